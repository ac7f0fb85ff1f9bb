// The window's rules that need no window: the list menu's and the monitoring commands'
// enabling, the language entries, help pages, the second start's text, the about text.
#include <gtest/gtest.h>

#include "beaconry/ui/command_numbers.h"
#include "beaconry/ui/window_rules.h"

namespace {

using namespace beaconry;
using platform::UiLanguage;

// Add is always enabled. Change and remove need at least one selected row and no Installed row
// among them, so an empty selection disables both.
TEST(WindowRules, ChangeAndDeleteNeedSelectedRowsThatAreNoInstalledPrinters) {
    struct Case {
        std::vector<RowKind> selected;
        bool editable;
    };
    const Case cases[] = {
        {{}, false},
        {{RowKind::Network}, true},
        {{RowKind::Local, RowKind::Network}, true},
        {{RowKind::Installed}, false},
        {{RowKind::Installed, RowKind::Network}, false},
        {{RowKind::Network, RowKind::Network, RowKind::Installed}, false},
    };
    for (const Case &c : cases) {
        const ListMenuState state = ListMenuFor(c.selected);
        EXPECT_TRUE(state.add);
        // The selection size in the message tells which case failed.
        EXPECT_EQ(state.change, c.editable) << c.selected.size();
        EXPECT_EQ(state.remove, c.editable) << c.selected.size();
    }
}

// Whatever the argument, exactly one of start and stop is enabled: false enables only stop, true
// only start.
TEST(WindowRules, StartAndStopMonitoringAreOpposite) {
    EXPECT_FALSE(MonitoringMenuFor(false).start);
    EXPECT_TRUE(MonitoringMenuFor(false).stop);
    EXPECT_TRUE(MonitoringMenuFor(true).start);
    EXPECT_FALSE(MonitoringMenuFor(true).stop);
}

TEST(WindowRules, EachLanguageHasItsEntry) {
    const std::pair<UiLanguage, int> entries[] = {{UiLanguage::SimplifiedChinese, numbers::kSimplifiedChinese},
                                                  {UiLanguage::TraditionalChinese, numbers::kTraditionalChinese},
                                                  {UiLanguage::English, numbers::kEnglish}};
    // Each language and its command number map to each other in both directions.
    for (const auto &[language, command] : entries) {
        EXPECT_EQ(LanguageCommand(language), command);
        EXPECT_EQ(LanguageOfCommand(command), language);
    }
    // A command that names no language, such as Exit, gives nullopt.
    EXPECT_EQ(LanguageOfCommand(numbers::kExit), std::nullopt);
}

TEST(WindowRules, HelpIsTheGuideOfTheLanguage) {
    // Both Chinese languages share the CN guide; English gets the EN guide, under the Guide folder
    // of the given directory.
    EXPECT_EQ(HelpPage("/app", UiLanguage::SimplifiedChinese), "/app/Guide/Guide_CN.html");
    EXPECT_EQ(HelpPage("/app", UiLanguage::TraditionalChinese), "/app/Guide/Guide_CN.html");
    EXPECT_EQ(HelpPage("/app", UiLanguage::English), "/app/Guide/Guide_EN.html");
}

TEST(WindowRules, ASecondStartSpeaksTheSystemsLanguage) {
    const std::pair<int, std::string_view> cases[] = {
        {0x0404, "另一個“Beaconry”程序已經在運行！"}, {0x0C04, "另一個“Beaconry”程序已經在運行！"},
        {0x1004, "另一個“Beaconry”程序已經在運行！"}, {0x0804, "另一个“Beaconry”程序已经在运行！"},
        {0x0409, "Another \"Beaconry\" is running!"},  {0, "Another \"Beaconry\" is running!"},
    };
    // Three ids get the traditional-script text, 0x0804 gets the simplified one, and 0x0409 and
    // the unknown 0 get the English fallback.
    for (const auto &[id, text] : cases) EXPECT_EQ(AnotherInstanceText(id), text) << id;
}

TEST(WindowRules, TheAboutTextNamesTheVersion) {
    // %1 takes the version; a text without %1 comes back unchanged.
    EXPECT_EQ(WithVersion(u"Beaconry，%1 版", "0.1.0"), u"Beaconry，0.1.0 版");
    EXPECT_EQ(WithVersion(u"Beaconry 1.0", "0.1.0"), u"Beaconry 1.0");
}

TEST(WindowRules, MessagesInTheInterfaceLanguage) {
    EXPECT_EQ(MessageText(602, UiLanguage::English), "No network printer was found.");
    EXPECT_EQ(MessageText(602, UiLanguage::SimplifiedChinese), "没有找到网络打印机。");
    EXPECT_EQ(MessageText(602, UiLanguage::TraditionalChinese), "沒有找到網路印表機。");
    // A number with no text falls back to "Message " followed by the number.
    EXPECT_EQ(MessageText(707, UiLanguage::English), "Message 707");
}

}  // namespace
