// The main window's states and settings commands: the reduced start, the link settings from the
// menu and from the tool bar (and what a restart keeps of them), and the language switch.
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QTreeWidget>

#include "glyphmill/dialogs/window/main_window_rules.h"
#include "glyphmill/settings/language_file.h"
#include "glyphmill/settings/text_catalogue.h"
#include "glyphmill/startup/startup_sequence.h"
#include "glyphmill/ui/resource_list_view.h"
#include "platform/profile_store.h"
#include "tests/glyphmill_ui/window_fixture.h"

using namespace glyphmill;
using namespace ui_tests;

namespace {

namespace link_dialog = texts::link_dialog;

QStringList menuTitles(const MainWindow &window) {
    QStringList titles;
    for (const QAction *item : window.menuBar()->actions()) titles << item->text();
    return titles;
}

// What a second start of the program from the same program folder and Config.ini, without
// parameters, has: a session of its own and its start-up's result.
struct Restart {
    GlyphmillSession session;
    StartupResult result;
};

void restart(const fs::path &programFolder, const fs::path &configFile, Restart &again) {
    fs::copy_file(fs::path(GLYPHMILL_XML_DIR) / "Setting.xml", programFolder / "XML" / "Setting.xml",
                  fs::copy_options::overwrite_existing);
    StartupEnvironment environment;
    environment.programFolder = programFolder;
    environment.configFolder = configFile.parent_path();
    again.session.programFolder = programFolder;
    environment.bind = [&again](const std::string &language) { return again.session.bindModule(language); };
    again.result = RunStartupSequence(environment, again.session.link());
}

using MainWindowTest = WindowTest;

TEST_F(MainWindowTest, StartsReducedAndTheMenuLinkSettingsCompleteIt) {
    useStoredPort();
    MainWindow window;
    window.show();
    ASSERT_TRUE(window.isReduced());
    EXPECT_FALSE(window.toolBar()->isVisible());
    EXPECT_EQ(menuTitles(window), (QStringList{"&File", "&Communication"}));
    // The grey pane tells a first-time user where to go.
    EXPECT_TRUE(window.linkGuide()->isVisible());
    EXPECT_TRUE(window.linkGuide()->text().startsWith(QStringLiteral("No printer link is set up yet.")));

    {
        DialogScript script;
        script.then(link_dialog::kDialog, [](QDialog &dialog) { click(dialog, texts::kCancel); });
        window.runCommand(kCommandLinkSettings);
    }
    EXPECT_TRUE(window.isReduced());
    EXPECT_EQ(configText().find("[Communication]"), std::string::npos);

    {
        DialogScript script;
        script.then(link_dialog::kDialog, [](QDialog &dialog) { click(dialog, texts::kOk); });
        window.runCommand(kCommandLinkSettings);
    }
    ASSERT_FALSE(window.isReduced());
    EXPECT_EQ(menuTitles(window), (QStringList{"&File", "&Communication", "F&ont", "&Graphics", "&Tools", "&Help"}));
    EXPECT_TRUE(window.toolBar()->isVisible());
    EXPECT_FALSE(window.linkGuide()->isVisible());
    ASSERT_NE(window.action(kCommandShowResources), nullptr);
    EXPECT_EQ(window.action(kCommandShowResources)->text(), QStringLiteral("Show/&Refresh Resources"));
    // The Help menu has its separator after the language entry again.
    const QList<QAction *> help = window.menuBar()->actions().at(5)->menu()->actions();
    ASSERT_EQ(help.size(), 4);
    EXPECT_TRUE(help.at(1)->isSeparator());
    EXPECT_TRUE(prompts.messages.empty());

    // The restored menus work: the listing reaches the printer.
    window.runCommand(kCommandShowResources);
    EXPECT_FALSE(window.coverShown());
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(MainWindowTest, ReducedWindowHasNoBackDoorToItsToolBar) {
    useStoredPort();
    MainWindow window;
    window.show();
    ASSERT_TRUE(window.isReduced());
    // Qt's menu of bars (right-clicking the menu bar) is not offered at all.
    std::unique_ptr<QMenu> bars(window.createPopupMenu());
    EXPECT_EQ(bars, nullptr);
    EXPECT_FALSE(window.toolBar()->toggleViewAction()->isVisible());
    // Even a tool bar made visible by force runs nothing before the link is set up.
    window.toolBar()->show();
    for (int button : {kButtonLinkSettings, kButtonShowResources, kButtonFormat}) {
        ASSERT_NE(window.action(button), nullptr);
        EXPECT_FALSE(window.action(button)->isEnabled()) << button;
        DialogScript script;  // fails the test when any dialog opens
        window.runCommand(button);
        EXPECT_TRUE(script.seen.empty()) << button;
    }
    EXPECT_TRUE(window.isReduced());
    EXPECT_TRUE(prompts.questions.empty());
    EXPECT_TRUE(printer->receivedStreams().empty());
}

TEST_F(MainWindowTest, MenuLinkSettingsSurviveARestartAndToolBarOnesDoNot) {
    useCommandLinePort();
    GlyphmillSession &session = GlyphmillSession::current();
    const fs::path configFile = session.configFile;
    {
        MainWindow window;
        window.show();
        ASSERT_FALSE(window.isReduced());
        DialogScript script;
        // RAM, chosen in the dialog, becomes the printer choice; the port is the emulator's.
        script.then(link_dialog::kDialog, [](QDialog &dialog) {
            auto *memories = qtcommon::ControlOf<QComboBox>(&dialog, link_dialog::kMemoryList);
            ASSERT_NE(memories, nullptr);
            const int ram = memories->findText("RAM");
            ASSERT_GE(ram, 0);
            memories->setCurrentIndex(ram);
            emit memories->activated(ram);
            click(dialog, texts::kOk);
        });
        window.runCommand(kCommandLinkSettings);
    }
    EXPECT_EQ(printer_link::MemoryName(session.print.memory), "RAM");

    Restart again;
    restart(app(), configFile, again);
    ASSERT_TRUE(again.result.ok()) << again.result.failureMessage;
    EXPECT_EQ(printer_link::MemoryName(again.result.print.memory), "RAM");
    const printer_link::tagPORTINFO stored = again.session.link().port();
    EXPECT_EQ(stored.PortType, printer_link::kNetworkPrinter);
    // Addresses are not kept between runs, and nothing marks the start as named by parameters.
    EXPECT_EQ(stored.NetAddress[0], u'\0');
    EXPECT_EQ(again.session.link().netIPVersion(), -1);
    EXPECT_FALSE(again.session.link().startedWithParameters());

    // The tool-bar button changes the port of this run only: a serial port chosen there does
    // not reach Config.ini.
    useCommandLinePort();
    {
        MainWindow window;
        window.show();
        DialogScript script;
        script.then(link_dialog::kDialog, [](QDialog &dialog) {
            auto *families = qtcommon::ControlOf<QComboBox>(&dialog, link_dialog::kFamilyList);
            ASSERT_NE(families, nullptr);
            families->setCurrentIndex(0);
            emit families->activated(0);
            click(dialog, texts::kCancel);
        });
        window.runCommand(kButtonLinkSettings);
    }
    EXPECT_EQ(glyphmill::GlyphmillSession::current().link().port().PortType, printer_link::kNetworkPrinter);
    {
        platform::ProfileStore store(configFile);
        EXPECT_EQ(store.read("Communication", "PortType", ""), "7");
    }
}

TEST_F(MainWindowTest, ToolBarLinkSettingsKeepTheStoredPort) {
    useCommandLinePort();
    MainWindow window;
    window.show();
    ASSERT_FALSE(window.isReduced());
    EXPECT_TRUE(window.toolBar()->isVisible());
    EXPECT_EQ(window.action(kButtonLinkSettings)->toolTip(), QStringLiteral("Communication Settings"));

    DialogScript script;
    script.then(link_dialog::kDialog, [](QDialog &dialog) { click(dialog, texts::kOk); });
    window.runCommand(kButtonLinkSettings);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(configText().find("[Communication]"), std::string::npos);
    // The printer choice the dialog confirmed is stored either way.
    EXPECT_NE(configText().find("CmdType=KDXZ"), std::string::npos);
}

TEST_F(MainWindowTest, LinkSettingsRefuseAPortThatCannotBeOpened) {
    useStoredPort();
    printer->stop();
    MainWindow window;
    window.show();
    DialogScript script;
    // OK keeps the dialog open with message 707; Cancel then ends it.
    script.then(link_dialog::kDialog, [](QDialog &dialog) {
        click(dialog, texts::kOk);
        EXPECT_TRUE(dialog.isVisible());
        click(dialog, texts::kCancel);
    });
    window.runCommand(kCommandLinkSettings);
    EXPECT_TRUE(window.isReduced());
    EXPECT_EQ(prompts.messageNumbers(), std::vector<int>{messages::kPortCannotOpen});
    EXPECT_EQ(configText(), "");
}

TEST_F(MainWindowTest, CommandsFollowTheCommandLanguage) {
    useCommandLinePort();
    MainWindow window;
    window.show();
    window.updateCommandStates();
    EXPECT_TRUE(window.action(kCommandDataFileDownload)->isEnabled());
    EXPECT_TRUE(window.action(kCommandFontDownload)->isEnabled());
    EXPECT_TRUE(window.action(kCommandBitmapFont)->isEnabled());
    EXPECT_TRUE(window.action(kButtonBitmapFont)->isEnabled());
    EXPECT_TRUE(window.action(kCommandGraphicDownload)->isEnabled());

    useLanguage("KDXT");
    window.updateCommandStates();
    EXPECT_FALSE(window.action(kCommandDataFileDownload)->isEnabled());
    // A disabled command does nothing, however it is reached.
    window.runCommand(kCommandDataFileDownload);
    EXPECT_TRUE(prompts.files.empty());
}

// The language dialog relabels the menus, the tool tips and the list columns, and the next
// dialog opened speaks the new language; the choice is stored.
TEST_F(MainWindowTest, LanguageSwitchRelabelsTheWindow) {
    useCommandLinePort();
    MainWindow window;
    window.show();
    ASSERT_EQ(window.menuBar()->actions().at(0)->text(), QStringLiteral("&File"));

    struct Case {
        int position;
        const char *language;
        const char *linkMenu;
        const char *linkTip;
        const char *qtCancel;  // Qt's own buttons follow the interface language too
    };
    const Case cases[] = {
        {0, "SimpifiedChinese", "通讯(&C)", "通讯设置", "取消"},
        {1, "TraditionalChinese", "通訊(&C)", "通訊設置", "取消"},
        {2, "English", "&Communication", "Communication Settings", "Cancel"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        {
            DialogScript script;
            script.then(texts::language_dialog::kDialog, [&c](QDialog &dialog) {
                auto *list = qtcommon::ControlOf<QComboBox>(&dialog, texts::language_dialog::kList);
                ASSERT_NE(list, nullptr);
                ASSERT_EQ(list->count(), 3);
                list->setCurrentIndex(c.position);
                click(dialog, texts::kOk);
            });
            window.runCommand(kCommandLanguage);
        }
        EXPECT_EQ(window.menuBar()->actions().at(1)->text(), QString::fromUtf8(c.linkMenu));
        EXPECT_EQ(window.action(kButtonLinkSettings)->toolTip(), QString::fromUtf8(c.linkTip));
        EXPECT_NE(configText().find(std::string("CurLanguage=") + c.language), std::string::npos);
        const auto titles = SectionTexts(GlyphmillSession::current().languageFile, "ResList", 4);
        ASSERT_TRUE(titles);
        EXPECT_EQ(window.resources()->list()->headerItem()->text(1).toStdU16String(), titles->at(1));
        EXPECT_TRUE(window.linkGuide()->text().contains(QString::fromUtf8(c.linkTip)))
            << window.linkGuide()->text().toStdString();
        QDialogButtonBox buttons(QDialogButtonBox::Cancel);
        EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QString::fromUtf8(c.qtCancel));
    }
    EXPECT_TRUE(prompts.messages.empty());
}

}  // namespace
