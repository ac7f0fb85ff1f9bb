// Beaconry's language-file sections applied to Qt windows and menus: controls found by their
// numbers (qtcommon/numbered.h), menu entries by the command numbers of their actions, the
// printer list's column headers through its model.
#pragma once

#include <QMenu>
#include <QWidget>
#include <filesystem>
#include <string_view>

#include "beaconry/ui/language_sections.h"
#include "qtcommon/widget_texts.h"

namespace beaconry {

class WindowTexts : public qtcommon::WidgetTextTarget, public ListTextTarget {
public:
    explicit WindowTexts(QWidget *window) : WidgetTextTarget(window), window_(window) {}

    // Besides the dialog's controls: its numbered menus (their titles) and actions.
    void setControlText(int control, const std::u16string &text) override;
    void selectEntry(int control, int position) override;
    void setColumnHeaders(int control, const std::vector<std::u16string> &headers) override;

private:
    QWidget *window_;
};

class MenuTexts : public MenuTextTarget {
public:
    explicit MenuTexts(QMenu *menu) : menu_(menu) {}

    void setCommandText(int command, const std::u16string &text) override;
    void setTextAt(int position, const std::u16string &text) override;

private:
    QMenu *menu_;
};

// Applies one section of the language file to a window or a menu (either may be null); false
// when the file or the section is missing.
bool ApplyWindowSection(const std::filesystem::path &languageFile, std::string_view section, QWidget *window,
                        QMenu *menu = nullptr, ListMode listMode = ListMode::All);

// The action below root whose command number is command, in submenus too; null if none.
QAction *CommandAction(const QObject *root, int command);

}  // namespace beaconry
