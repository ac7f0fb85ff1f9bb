// Command enabling, tool tips and the help page of the main window.
#include <gtest/gtest.h>

#include "glyphmill/dialogs/window/main_window_rules.h"

namespace {

using namespace glyphmill;

// Each row pairs a command with a printer language and a count of selected resources. Data-file
// download depends on the language: it is enabled for KDXZ and refused for KDXT. Delete needs at
// least one selected row. Test print needs exactly one, so one row enables it and two rows refuse
// it. The other commands are enabled with nothing selected.
TEST(CommandRules, EnablingByLanguageAndSelection) {
    struct Case {
        int command;
        std::string language;
        std::size_t selected;
        bool enabled;
    };
    const Case cases[] = {
        {kCommandDataFileDownload, "KDXZ", 0, true},
        {kCommandDataFileDownload, "KDXT", 0, false},
        {kCommandDelete, "KDXZ", 0, false},
        {kCommandDelete, "KDXZ", 2, true},
        {kCommandTestPrint, "KDXZ", 1, true},
        {kCommandTestPrint, "KDXZ", 2, false},
        {kCommandFontDownload, "KDXA", 0, true},
        {kCommandShowResources, "KDXE", 0, true},
        {kCommandBitmapFont, "KDXZ", 0, true},
        {kButtonBitmapFont, "KDXA", 0, true},
        {kCommandGraphicDownload, "KDXZ", 0, true},
        {kCommandGraphicDownload, "KDXE", 0, true},
    };
    // The command, language and count are streamed into the failure message so that a failing row
    // can be told apart from the others.
    for (const Case &c : cases)
        EXPECT_EQ(CommandEnabled(c.command, CommandState{c.language, c.selected}), c.enabled)
            << c.command << " " << c.language << " " << c.selected;
}

// The rules of the reduced window win over language and selection: KDXZ with one row selected
// would enable delete and test print in the full window, yet here both are refused.
TEST(CommandRules, ReducedWindowRunsOnlyItsTwoMenusAndHelp) {
    const int allowed[] = {kCommandExit, kCommandLinkSettings, kCommandHelp};
    const int refused[] = {kButtonLinkSettings, kButtonShowResources, kButtonFormat, kCommandShowResources,
                           kCommandFormat, kCommandFontDownload, kCommandDataFileDownload, kCommandLanguage,
                           kCommandCommonOptions, kCommandDelete, kCommandTestPrint, kCommandBitmapFont,
                           kButtonBitmapFont, kCommandGraphicDownload};
    // The third field set to true is what marks the window as reduced.
    const CommandState reduced{"KDXZ", 1, true};
    for (int command : allowed) EXPECT_TRUE(CommandEnabled(command, reduced)) << command;
    for (int command : refused) EXPECT_FALSE(CommandEnabled(command, reduced)) << command;
}

// The reduced window's menus are the table's File and Communication; the others are re-created
// from the language file with their commands and separators.
TEST(MenuLayout, ReducedWindowKeepsFileAndCommunication) {
    // Each menu is identified by the command of its first entry, and the split by inReducedWindow
    // keeps the table's order in both lists.
    std::vector<int> kept, restored;
    for (const MenuDefinition &menu : MainMenus())
        (menu.inReducedWindow ? kept : restored).push_back(menu.entries.front().command);
    EXPECT_EQ(kept, (std::vector<int>{kCommandExit, kCommandLinkSettings}));
    EXPECT_EQ(restored, (std::vector<int>{kCommandBitmapFont, kCommandGraphicDownload, kCommandShowResources,
                                          kCommandLanguage}));
    ASSERT_EQ(RestoredMenus().size(), 4u);
    // A command of 0 stands for a separator here, so the second entry of the last restored menu
    // must not be a command.
    EXPECT_EQ(RestoredMenus().back().entries.at(1).command, 0) << "Help keeps its separator after Language";
}

// The same button gets its text in the interface language chosen by the call. The id 158 gets an
// empty string rather than failing.
TEST(CommandRules, ToolTipsByInterfaceLanguage) {
    EXPECT_EQ(ToolTipText(kButtonLinkSettings, platform::UiLanguage::SimplifiedChinese), u"通讯设置");
    EXPECT_EQ(ToolTipText(kButtonShowResources, platform::UiLanguage::TraditionalChinese), u"顯示/刷新內部資源");
    EXPECT_EQ(ToolTipText(kButtonFormat, platform::UiLanguage::English), u"Format Device");
    EXPECT_EQ(ToolTipText(kButtonBitmapFont, platform::UiLanguage::English), u"Create Bitmap Font");
    EXPECT_EQ(ToolTipText(158, platform::UiLanguage::English), u"");
}

// Only the file name is compared for English, so the directory the help page is found in is left
// open.
TEST(CommandRules, ChineseHelpForBothChineseLanguages) {
    EXPECT_EQ(HelpFile(platform::UiLanguage::SimplifiedChinese), HelpFile(platform::UiLanguage::TraditionalChinese));
    EXPECT_NE(HelpFile(platform::UiLanguage::SimplifiedChinese), HelpFile(platform::UiLanguage::English));
    EXPECT_EQ(HelpFile(platform::UiLanguage::English).filename(), "Glyphmill_EN.html");
}

}  // namespace
