// Beaconry's language files applied without a window: every element kind of a section, the
// list modes, the language submenu's renaming rule, missing files and sections, and the three
// shipped files.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>

#include "beaconry/ui/command_numbers.h"
#include "beaconry/ui/language_sections.h"
#include "tests/link/support/temp_dir.h"

namespace {

using namespace beaconry;

// Records what a section does to a window and to a menu.
struct Recorder : platform::DialogTextTarget, ListTextTarget, MenuTextTarget {
    std::u16string caption;
    // Each map is keyed by control or command number and keeps only the last value written there,
    // so a repeated number shows just its final text.
    std::map<int, std::u16string> texts;
    std::map<int, std::vector<std::u16string>> lists;
    // Selections are recorded here but, unlike the other calls, add nothing to order, so the order
    // checks never include them.
    std::map<int, int> selections;
    std::map<int, std::vector<std::u16string>> headers;
    std::map<int, std::u16string> commands;
    // Texts sent by menu position instead of by command number; the language submenu rule writes
    // here.
    std::map<int, std::u16string> positions;
    std::vector<std::string> order;  // the kinds of element as they were applied

    void setCaption(const std::u16string &text) override {
        caption = text;
        order.push_back("title");
    }
    std::vector<int> controlNumbers() const override { return {}; }
    void setControlText(int control, const std::u16string &text) override {
        texts[control] = text;
        order.push_back("text");
    }
    void setComboEntries(int control, const std::vector<std::u16string> &entries) override {
        lists[control] = entries;
        order.push_back("list");
    }
    void selectEntry(int control, int position) override { selections[control] = position; }
    void setColumnHeaders(int control, const std::vector<std::u16string> &columns) override {
        headers[control] = columns;
        order.push_back("columns");
    }
    // Both menu calls push "menu", so the count in the submenu test covers command texts and
    // position texts together.
    void setCommandText(int command, const std::u16string &text) override {
        commands[command] = text;
        order.push_back("menu");
    }
    void setTextAt(int position, const std::u16string &text) override {
        positions[position] = text;
        order.push_back("menu");
    }

    // Hands the same recorder in as dialog, list and menu target, so one object sees every call a
    // section makes; the mode decides which combo entries survive and defaults to all of them.
    SectionTargets targets(ListMode mode = ListMode::All) { return {this, this, this, mode}; }
};

class LanguageSections : public ::testing::Test {
protected:
    // Every call rewrites the same language.xml in the test's temporary folder and puts a UTF-8
    // XML declaration first, so the content passed in starts at its first element.
    std::filesystem::path write(const std::string &content) {
        const std::filesystem::path path = folder_ / "language.xml";
        std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" << content;
        return path;
    }
    test_support::TempDir folder_;
};

TEST_F(LanguageSections, AppliesEveryKindOfElementInItsOrder) {
    // Other is a different section and must leave nothing behind; the entity &amp; arrives decoded
    // as a single ampersand.
    const platform::XmlTextFile file(write(R"xml(
<Other title="not this one"/>
<MainDlg title="Watch &amp; see">
  <ListCtrl ID="1000"><Column text="Printer"/><Column text="State"/></ListCtrl>
  <Commbox ID="1004" select="2"><Item text="A"/><Item text="B"/><Item text="C"/></Commbox>
  <Static ID="1003" text="Port #1:"/>
  <Button ID="1001" text="#OK"/>
  <Button ID="1002" text="Can#cel ##"/>
</MainDlg>)xml"));
    Recorder recorder;
    ASSERT_TRUE(ApplySection(file, "MainDlg", recorder.targets()));
    EXPECT_EQ(recorder.caption, u"Watch & see");
    EXPECT_EQ(recorder.texts[1001], u"&OK");
    // Each '#' in a Button becomes '&', so '##' gives '&&'.
    EXPECT_EQ(recorder.texts[1002], u"Can&cel &&");
    EXPECT_EQ(recorder.texts[1003], u"Port #1:");  // a Static keeps its "#"
    EXPECT_EQ(recorder.lists[1004], (std::vector<std::u16string>{u"A", u"B", u"C"}));
    EXPECT_EQ(recorder.selections[1004], 2);
    EXPECT_EQ(recorder.headers[1000], (std::vector<std::u16string>{u"Printer", u"State"}));
    // The file lists the ListCtrl first, yet the calls come as caption, then the three control
    // texts, then combo entries, then column headers: elements are applied by kind, not in
    // document order.
    EXPECT_EQ(recorder.order, (std::vector<std::string>{"title", "text", "text", "text", "list", "columns"}));
}

TEST_F(LanguageSections, ListModesCutTheEntries) {
    const platform::XmlTextFile file(write(R"xml(
<PortSetDlg><Commbox ID="1004"><Item text="COM"/><Item text="LPT"/><Item text="USB"/><Item text="NET"/></Commbox></PortSetDlg>
<Short><Commbox ID="1004"><Item text="COM"/><Item text="LPT"/></Commbox></Short>)xml"));
    struct Case {
        const char *section;
        int mode;
        std::vector<std::u16string> entries;
    };
    // Worked cases: mode 1 drops the fourth of four entries, mode 2 keeps only that one, and 7 has
    // no mode of its own and keeps all, like 0. In the two-entry Short section mode 2 finds no
    // fourth entry and yields none.
    const Case cases[] = {
        {"PortSetDlg", 0, {u"COM", u"LPT", u"USB", u"NET"}},
        {"PortSetDlg", 1, {u"COM", u"LPT", u"USB"}},
        {"PortSetDlg", 2, {u"NET"}},
        {"PortSetDlg", 7, {u"COM", u"LPT", u"USB", u"NET"}},
        {"Short", 1, {u"COM", u"LPT"}},
        {"Short", 2, {}},
    };
    for (const Case &c : cases) {
        Recorder recorder;
        ASSERT_TRUE(ApplySection(file, c.section, recorder.targets(ListModeOf(c.mode))));
        // An empty expectation also passes when nothing was written, because operator[] makes an
        // empty vector for a missing key.
        EXPECT_EQ(recorder.lists[1004], c.entries) << c.section << " mode " << c.mode;
    }
}

TEST_F(LanguageSections, AMenuTextNamingTheLanguageRenamesTheLanguageSubmenu) {
    const platform::XmlTextFile file(write(R"xml(
<MenuTask><PopupMenu>
  <Item ID="32791" text="#Show"/>
  <Item ID="32789" text="#English"/>
  <Item ID="32776" text="Interface #Language"/>
  <Item text="语言(#L)"/>
  <Item ID="1" text="語言"/>
  <Item ID="32779" text="E#xit"/>
</PopupMenu></MenuTask>)xml"));
    Recorder recorder;
    ASSERT_TRUE(ApplySection(file, "MenuTask", recorder.targets()));
    // IDs 32776 and 1 and the item without an ID are absent: their texts named the language and
    // went by position instead of by command, while the other three kept their IDs.
    EXPECT_EQ(recorder.commands, (std::map<int, std::u16string>{{32791, u"&Show"}, {32789, u"&English"}, {32779, u"E&xit"}}));
    // Each language text went to position 7, whatever its ID; the last one stays.
    EXPECT_EQ(recorder.positions, (std::map<int, std::u16string>{{numbers::kLanguageMenuPosition, u"語言"}}));
    // Six calls: three command texts plus three position texts, so each language item was applied
    // even though only the last one survives in the map.
    EXPECT_EQ(std::count(recorder.order.begin(), recorder.order.end(), "menu"), 6);
}

TEST_F(LanguageSections, AMissingFileOrSectionChangesNothing) {
    Recorder recorder;
    const platform::XmlTextFile missing(folder_ / "absent.xml");
    // A missing file, an unclosed element and a file without the requested section each return
    // false.
    EXPECT_FALSE(ApplySection(missing, "MainDlg", recorder.targets()));
    const platform::XmlTextFile broken(write("<MainDlg title=\"x\">"));
    EXPECT_FALSE(ApplySection(broken, "MainDlg", recorder.targets()));
    const platform::XmlTextFile other(write("<MenuList title=\"x\"/>"));
    EXPECT_FALSE(ApplySection(other, "MainDlg", recorder.targets()));
    // The one recorder collects across all three calls, so an empty order shows that none of them
    // touched a target.
    EXPECT_TRUE(recorder.order.empty());
    // A section without the element leaves that text alone.
    const platform::XmlTextFile bare(write("<MainDlg/>"));
    // An empty section counts as found and returns true, yet with no title attribute it does not
    // even set the caption.
    EXPECT_TRUE(ApplySection(bare, "MainDlg", recorder.targets()));
    EXPECT_TRUE(recorder.order.empty());
}

TEST(LanguageFiles, AreNamedAfterTheStoredLanguage) {
    // The Simplified Chinese file is spelled SimpleChinese, unlike the enum; each name goes under
    // the language subfolder of the given folder.
    EXPECT_EQ(LanguageFile("/app", platform::UiLanguage::SimplifiedChinese), "/app/language/SimpleChinese.xml");
    EXPECT_EQ(LanguageFile("/app", platform::UiLanguage::TraditionalChinese), "/app/language/TraditionalChinese.xml");
    EXPECT_EQ(LanguageFile("/app", platform::UiLanguage::English), "/app/language/English.xml");
}

// The shipped files: every section with the texts of every command and control, and the
// language submenu named in each.
TEST(LanguageFiles, TheShippedFilesAreComplete) {
    for (platform::UiLanguage language : platform::kUiLanguages) {
        // Reads from the source tree, so the check runs against the files that ship rather than
        // test copies.
        const std::filesystem::path path = LanguageFile(BEACONRY_SOURCE_DIR, language);
        const platform::XmlTextFile file(path);
        ASSERT_TRUE(file.loaded()) << path;
        for (const char *section : {"MainDlg", "MenuTask", "MenuList", "AboutDlg", "PortSetDlg", "COMDlg", "LPTDlg",
                                    "NETDlg", "ProcessDlg"})
            EXPECT_NE(file.section(section), nullptr) << path << ": " << section;
        Recorder task, list, main, port, serial, network;
        ASSERT_TRUE(ApplySection(file, "MenuTask", task.targets()));
        ASSERT_TRUE(ApplySection(file, "MenuList", list.targets()));
        ASSERT_TRUE(ApplySection(file, "MainDlg", main.targets()));
        // FourthOnly keeps just the fourth port entry, hence the single entry expected below.
        ASSERT_TRUE(ApplySection(file, "PortSetDlg", port.targets(ListMode::FourthOnly)));
        ASSERT_TRUE(ApplySection(file, "COMDlg", serial.targets()));
        ASSERT_TRUE(ApplySection(file, "NETDlg", network.targets()));
        for (int command : {numbers::kShowWindow, numbers::kAddPrinter, numbers::kStartMonitoring, numbers::kStopMonitoring,
                            numbers::kEnglish, numbers::kSimplifiedChinese, numbers::kTraditionalChinese, numbers::kExit})
            EXPECT_FALSE(task.commands[command].empty()) << path << ": " << command;
        EXPECT_FALSE(task.positions[numbers::kLanguageMenuPosition].empty()) << path;
        for (int command : {numbers::kAddPort, numbers::kChangePort, numbers::kDeletePort})
            EXPECT_FALSE(list.commands[command].empty()) << path << ": " << command;
        for (int control : {numbers::kMonitorMenu, numbers::kHelpMenu, numbers::kHelpContents, numbers::kAbout})
            EXPECT_FALSE(main.texts[control].empty()) << path << ": " << control;
        EXPECT_EQ(main.headers[numbers::kPrinterList].size(), 2u) << path;
        EXPECT_EQ(port.lists[1004].size(), 1u) << path;
        EXPECT_EQ(serial.lists[1010].size(), 5u) << path;  // parity: none, odd, even, mark, space
        EXPECT_EQ(serial.lists[1011].size(), 4u) << path;  // flow: DTR/DSR, RTS/CTS, XON/XOFF, none
        EXPECT_FALSE(network.texts[1171].empty()) << path;
    }
}

}  // namespace
