// Beaconry's language files: language/SimpleChinese.xml, TraditionalChinese.xml and
// English.xml in the program folder, one top-level element per window or menu ("MainDlg",
// "MenuTask", "MenuList", "AboutDlg", "PortSetDlg", "COMDlg", "LPTDlg", "NETDlg",
// "ProcessDlg"). Inside a section:
//   title="..."                      the window's caption
//   <Button ID="n" text="..."/>       a control's text, "#" written for "&"
//   <Static ID="n" text="..."/>       a control's text as it stands
//   <Commbox ID="n" select="k"> <Item text="..."/>... </Commbox>
//                                     a list's entries (cut by the list mode) and its selection
//   <PopupMenu> <Item ID="n" text="..."/>... </PopupMenu>
//                                     a menu entry's text by command number, "#" for "&"; a text
//                                     naming the language ("Language", "语言", "語言") goes to
//                                     the language submenu instead
//   <ListCtrl ID="n"> <Column text="..."/>... </ListCtrl>
//                                     a list's column headers
// A missing file, section or entry leaves the texts as they are.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialog_texts.h"
#include "platform/ui_language.h"
#include "platform/xml_text_file.h"

namespace beaconry {

// <programFolder>/language/<SimpleChinese|TraditionalChinese|English>.xml
std::filesystem::path LanguageFile(const std::filesystem::path &programFolder, platform::UiLanguage language);

// What a "Commbox" keeps of its entries: all, the first three (the port dialog's local
// families), or the fourth alone (the network).
enum class ListMode { All = 0, FirstThree = 1, FourthOnly = 2 };
ListMode ListModeOf(int mode);  // 1 and 2 as named, anything else All

// What a window offers besides its caption and control texts.
class ListTextTarget {
public:
    virtual ~ListTextTarget() = default;
    virtual void selectEntry(int control, int position) = 0;
    virtual void setColumnHeaders(int control, const std::vector<std::u16string> &headers) = 0;
};

// A menu whose entries are found by command number (in submenus too) or by position.
class MenuTextTarget {
public:
    virtual ~MenuTextTarget() = default;
    virtual void setCommandText(int command, const std::u16string &text) = 0;
    virtual void setTextAt(int position, const std::u16string &text) = 0;
};

struct SectionTargets {
    platform::DialogTextTarget *dialog = nullptr;
    ListTextTarget *lists = nullptr;
    MenuTextTarget *menu = nullptr;
    ListMode listMode = ListMode::All;
};

// Applies the section in the order caption, Button, Static, Commbox, PopupMenu, ListCtrl to the
// targets given. False (and nothing changed) when the file or the section is missing.
bool ApplySection(const platform::XmlTextFile &file, std::string_view section, const SectionTargets &targets);

// "#" becomes "&".
std::u16string MnemonicText(std::u16string text);
// Whether a menu text names the language submenu.
bool NamesLanguageMenu(const std::u16string &text);

}  // namespace beaconry
