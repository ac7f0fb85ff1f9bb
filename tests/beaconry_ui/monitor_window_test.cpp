// Beaconry's window offscreen, against emulated printers on loopback: its texts from the
// language files (and the built-in texts where a file or section is missing), the language
// choice and Config.ini, the list menu's enabling, pausing, adding, changing and deleting
// printers (also through the real port dialog), help, the about box, and how it ends.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <fstream>

#include "beaconry/ui/about_dialog.h"
#include "beaconry/ui/command_numbers.h"
#include "beaconry/ui/monitor_window.h"
#include "beaconry/ui/window_rules.h"
#include "link/dialogs/field_text.h"
#include "link/dialogs/qt/select_printer_dialog.h"
#include "platform/profile_store.h"
#include "tests/beaconry/beaconry_fixtures.h"

namespace {

using namespace beaconry;
using namespace std::chrono_literals;
using platform::UiLanguage;

// Expected row text for a KDXZ printer: an 82-character status of all '0' characters, with
// character 5 set to '1' for "paper-out" and left '0' for any other state, decoded in the given UI
// language. The tests compare rows against this rather than against literal translations.
std::string kdxzText(const std::string &state, UiLanguage language) {
    return printer::FindLanguage("KDXZ")->decodeStatus(std::string(82, '0').replace(5, 1, state == "paper-out" ? "1" : "0"), language)->text;
}

class MonitorWindowTest : public ::testing::Test {
protected:
    // Copies the three shipped language files into the app folder, so each test may delete or
    // rewrite them without touching the source tree.
    MonitorWindowTest() {
        std::filesystem::create_directories(app() / "language");
        for (const char *file : {"English.xml", "SimpleChinese.xml", "TraditionalChinese.xml"})
            std::filesystem::copy_file(std::filesystem::path(BEACONRY_SOURCE_DIR) / "language" / file, app() / "language" / file);
    }
    // The window's model is detached before the monitor stops; tests that replace the window
    // themselves detach it the same way first.
    ~MonitorWindowTest() override {
        if (window_) window_->model().detach();
        monitor_.stop();
    }

    std::filesystem::path app() const { return folder_ / "app"; }
    std::filesystem::path config() const { return folder_ / "config"; }
    // Writes CurLanguage in the Language section of config/Config.ini, creating the folder first;
    // the window reads it when it opens.
    void storeLanguage(const std::string &value) {
        std::filesystem::create_directories(config());
        platform::ProfileStore(config() / "Config.ini").write("Language", "CurLanguage", value);
    }
    // Defaults to system language id 0x0409 and no command line; a second call replaces the window
    // opened before.
    MonitorWindow &open(int systemLanguageId = 0x0409, const std::string &commandLine = {}) {
        window_ = std::make_unique<MonitorWindow>(monitor_, WindowSetup{app(), config(), systemLanguageId, commandLine});
        window_->show();
        return *window_;
    }
    QString text(int command) const { return window_->action(command)->text(); }
    QString header(int column) const { return window_->model().headerData(column, Qt::Horizontal).toString(); }
    // Answers the port dialog with a network printer of the emulator's port.
    void answerWithNetwork(int tcpPort, int instructionType = 2) {
        window_->setPrinterDialog([=](QWidget *, const printer_link::SelectPrinterInputs &) {
            printer_link::SelectPrinterResult result{true, DefaultPort(), instructionType};
            result.port.PortType = printer_link::kNetworkPrinter;
            printer_link::StoreFieldString(result.port.NetAddress, "127.0.0.1");
            result.port.NetPort = tcpPort;
            return result;
        });
    }
    // Rows change as monitoring polls the emulators, so this waits up to 4000 ms for the row to
    // exist and carry the text, and returns false on timeout.
    bool rowSays(int row, const std::string &text) {
        return QTest::qWaitFor([&] { return window_->model().rowCount() > row && window_->model().rowAt(row).text == text; }, 4000);
    }
    void select(std::initializer_list<int> rows) {
        // Clearing first makes an empty list mean no selection; each listed row is then selected
        // as a whole.
        window_->list()->clearSelection();
        for (int row : rows)
            window_->list()->selectionModel()->select(window_->model().index(row, 0),
                                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    test_support::TempDir folder_;
    Monitor monitor_{[] {
        MonitorOptions options;
        options.discovery = false;  // rows of the spooler come from the tests
        return options;
    }()};
    std::unique_ptr<MonitorWindow> window_;
};

TEST_F(MonitorWindowTest, OpensInTheStoredLanguageAndSwitchesAtOnce) {
    storeLanguage("English");
    // The stored English wins over system id 0x0804, which gives Simplified Chinese on a first
    // start.
    MonitorWindow &window = open(0x0804);
    EXPECT_EQ(window.language(), UiLanguage::English);
    EXPECT_EQ(window.windowTitle(), "Beaconry");
    EXPECT_EQ(header(0), "Printer");
    EXPECT_EQ(text(numbers::kShowWindow), "&Display Main Window");
    EXPECT_EQ(text(numbers::kChangePort), "&Modify Port Settings");
    EXPECT_EQ(window.menuBar()->actions().at(0)->text(), "&Monitor");
    EXPECT_EQ(window.menuBar()->actions().at(1)->text(), "&Help");
    EXPECT_EQ(text(numbers::kAbout), "&About Beaconry...");
    EXPECT_EQ(window.languageMenu()->title(), "&Language");
    EXPECT_TRUE(window.action(numbers::kEnglish)->isChecked());

    // One trigger rewrites Config.ini, retranslates the header, actions and submenu title, moves
    // the check mark and passes the language to the monitor's roster, all before it returns.
    window.action(numbers::kTraditionalChinese)->trigger();
    EXPECT_EQ(window.language(), UiLanguage::TraditionalChinese);
    EXPECT_EQ(platform::ProfileStore(config() / "Config.ini").find("Language", "CurLanguage"), "TraditionalChinese");
    EXPECT_EQ(header(0), "列印機");
    EXPECT_EQ(text(numbers::kShowWindow), "顯示主視窗(&D)");
    EXPECT_EQ(window.languageMenu()->title(), "語言(&L)");
    EXPECT_TRUE(window.action(numbers::kTraditionalChinese)->isChecked());
    EXPECT_FALSE(window.action(numbers::kEnglish)->isChecked());
    EXPECT_EQ(monitor_.roster().language(), UiLanguage::TraditionalChinese);
}

TEST_F(MonitorWindowTest, AFirstStartFollowsTheSystemsLanguageAndStoresIt) {
    const std::pair<int, UiLanguage> cases[] = {{0x0C04, UiLanguage::TraditionalChinese},
                                                {0x0804, UiLanguage::SimplifiedChinese},
                                                {0x0409, UiLanguage::English}};
    for (const auto &[id, language] : cases) {
        // Removing the config folder makes each open a first start with nothing stored.
        std::filesystem::remove_all(config());
        MonitorWindow &window = open(id);
        EXPECT_EQ(window.language(), language) << id;
        EXPECT_TRUE(window.action(LanguageCommand(language))->isChecked());
        EXPECT_TRUE(platform::ProfileStore(config() / "Config.ini").find("Language", "CurLanguage")) << id;
        // Detached and destroyed before the next open, as the fixture's destructor does.
        window_->model().detach();
        window_.reset();
    }
    // Values that name no language of Beaconry's (Glyphmill's spelling among them) are English.
    for (const char *value : {"SimpifiedChinese", "Chinese", ""}) {
        // Each stored value names no language and yields English, even with system id 0x0804, so a
        // stored but unknown value does not fall back to the system's language.
        storeLanguage(value);
        EXPECT_EQ(open(0x0804).language(), UiLanguage::English) << value;
        window_->model().detach();
        window_.reset();
    }
}

TEST_F(MonitorWindowTest, AMissingFileOrSectionLeavesTheBuiltInTexts) {
    storeLanguage("English");
    // With English.xml removed the window keeps its built-in texts, which are the Simplified
    // Chinese ones checked below.
    std::filesystem::remove(app() / "language" / "English.xml");
    MonitorWindow &window = open();
    EXPECT_EQ(header(0), "打印机");
    EXPECT_EQ(header(1), "状态");
    EXPECT_EQ(text(numbers::kShowWindow), "显示主窗口(&D)");
    EXPECT_EQ(window.languageMenu()->title(), "语言(&L)");
    // A file with the window's section alone: the window speaks it, the menus stay built in.
    std::ofstream(app() / "language" / "English.xml")
        << R"(<MainDlg title="Watcher"><ListCtrl ID="1000"><Column text="Printer"/><Column text="State"/></ListCtrl></MainDlg>)";
    // open read the file while it was missing; switching away and back makes the window read the
    // rewritten English.xml.
    window.action(numbers::kSimplifiedChinese)->trigger();
    EXPECT_EQ(text(numbers::kShowWindow), "显示主窗口(&D)");
    window.action(numbers::kEnglish)->trigger();
    // Title and header come from the MainDlg section; the file has no MenuTask or MenuList
    // section, so the menus get built-in texts.
    EXPECT_EQ(window.windowTitle(), "Watcher");
    EXPECT_EQ(header(0), "Printer");
    // Not the Chinese of the language before: the built-in texts.
    EXPECT_EQ(text(numbers::kAddPort), "添加新端口(&A)");
}

TEST_F(MonitorWindowTest, AMenuTextNamingTheLanguageRenamesTheSubmenuWhichKeepsWorking) {
    storeLanguage("English");
    std::ofstream(app() / "language" / "English.xml")
        << R"(<MenuTask><PopupMenu><Item ID="32776" text="Interface #Language"/><Item ID="32779" text="#Quit"/></PopupMenu></MenuTask>)";
    MonitorWindow &window = open();
    // The action at the language menu position carries the renamed text but still opens the same
    // submenu with its three language entries.
    QAction *atSeven = window.trayMenu()->actions().at(numbers::kLanguageMenuPosition);
    EXPECT_EQ(atSeven->text(), "Interface &Language");
    ASSERT_EQ(atSeven->menu(), window.languageMenu());
    EXPECT_EQ(window.languageMenu()->actions().size(), 3);
    EXPECT_EQ(text(numbers::kAddPrinter), "添加打印机(&A)");  // its ID named another entry: left alone
    EXPECT_EQ(text(numbers::kExit), "&Quit");
    // Entry 1 of the submenu is Simplified Chinese, so the renamed submenu still switches
    // languages.
    window.languageMenu()->actions().at(1)->trigger();
    EXPECT_EQ(window.language(), UiLanguage::SimplifiedChinese);
}

TEST_F(MonitorWindowTest, ChangeAndDeleteAreEnabledForSelectedRowsOfTheUser) {
    storeLanguage("English");
    MonitorWindow &window = open(0x0409, "KDXZ,NET,127.0.0.1,9");
    monitor_.roster().applyDiscovery(std::vector<SpoolerQueue>{{"Shop", "MXR-KDXZ Test", ""}});
    window.model().takeEventsNow();
    ASSERT_EQ(window.model().rowCount(), 2);
    ASSERT_EQ(window.model().rowAt(0).kind, RowKind::Installed);
    struct Case {
        std::initializer_list<int> rows;
        bool enabled;
    };
    // Worked cases: nothing selected disables both commands, the user row alone enables them, and
    // any selection that includes the installed row 0 disables them; adding stays enabled
    // throughout.
    for (const Case &c : {Case{{}, false}, Case{{1}, true}, Case{{0}, false}, Case{{0, 1}, false}}) {
        select(c.rows);
        EXPECT_TRUE(window.action(numbers::kAddPort)->isEnabled());
        EXPECT_EQ(window.action(numbers::kChangePort)->isEnabled(), c.enabled) << c.rows.size();
        EXPECT_EQ(window.action(numbers::kDeletePort)->isEnabled(), c.enabled) << c.rows.size();
    }
    // Change on an installed printer does nothing, and delete leaves it.
    bool asked = false;
    window.setPrinterDialog([&](QWidget *, const printer_link::SelectPrinterInputs &) {
        asked = true;
        return printer_link::SelectPrinterResult{};
    });
    select({0});
    // Called directly, not through the disabled action, so the command itself must refuse an
    // installed row without opening the dialog.
    window.changePort();
    EXPECT_FALSE(asked);
    select({0, 1});
    // Deleting both selected rows removes only the user printer.
    window.deletePorts();
    ASSERT_EQ(window.model().rowCount(), 1);
    EXPECT_EQ(window.model().rowAt(0).printer, "Shop");
}

TEST_F(MonitorWindowTest, TwoEmulatedPrintersChangeTheirRowsInEachLanguage) {
    storeLanguage("English");
    auto first = beaconry_test::startPrinter("KDXZ");
    auto second = beaconry_test::startPrinter("KDXZ", "paper-out");
    // The first printer comes from the command line and the second through addPrinter with the
    // stubbed dialog, so the second lands in row 1.
    MonitorWindow &window = open(0x0409, "KDXZ,NET,127.0.0.1," + std::to_string(first->port()));
    answerWithNetwork(second->port());
    window.addPrinter();
    ASSERT_EQ(window.model().rowCount(), 2);
    EXPECT_EQ(window.model().rowAt(1).printer, "Net Printer, 127.0.0.1;" + std::to_string(second->port()));
    ASSERT_TRUE(rowSays(0, "No Error"));
    ASSERT_TRUE(rowSays(1, "Paper Out"));
    EXPECT_EQ(window.model().rowAt(1).icon, 0);
    bool paperOut = false;
    // Each pass switches language and then flips the first printer: paper-out in Simplified
    // Chinese, ready in Traditional Chinese, paper-out again in English, so both rows must follow
    // a changed state and a changed language.
    for (UiLanguage language : {UiLanguage::SimplifiedChinese, UiLanguage::TraditionalChinese, UiLanguage::English}) {
        window.action(LanguageCommand(language))->trigger();
        paperOut = !paperOut;
        first->setState(emulator::PrinterState::parse(paperOut ? "paper-out" : "ready"));
        EXPECT_TRUE(rowSays(0, kdxzText(paperOut ? "paper-out" : "ready", language))) << int(language);
        EXPECT_TRUE(rowSays(1, kdxzText("paper-out", language))) << int(language);
    }
}

TEST_F(MonitorWindowTest, PausingAsksNothingAndResumingBringsTheStatesBack) {
    storeLanguage("English");
    auto printer = beaconry_test::startPrinter("KDXZ");
    MonitorWindow &window = open(0x0409, "KDXZ,NET,127.0.0.1," + std::to_string(printer->port()));
    ASSERT_TRUE(rowSays(0, "No Error"));
    // While monitoring runs only stop is enabled; after stopping the pair swaps.
    EXPECT_FALSE(window.action(numbers::kStartMonitoring)->isEnabled());
    EXPECT_TRUE(window.action(numbers::kStopMonitoring)->isEnabled());
    window.action(numbers::kStopMonitoring)->trigger();
    EXPECT_TRUE(window.action(numbers::kStartMonitoring)->isEnabled());
    EXPECT_FALSE(window.action(numbers::kStopMonitoring)->isEnabled());
    // A paused row shows "Pause monitor." with icon 1 instead of the printer's state.
    ASSERT_TRUE(rowSays(0, "Pause monitor."));
    EXPECT_EQ(window.model().rowAt(0).icon, 1);
    window.action(numbers::kStartMonitoring)->trigger();
    EXPECT_FALSE(window.action(numbers::kStartMonitoring)->isEnabled());
    EXPECT_TRUE(rowSays(0, "No Error"));
}

TEST_F(MonitorWindowTest, AddingThroughTheRealPortDialogThenChangingAndDeleting) {
    storeLanguage("English");
    auto printer = beaconry_test::startPrinter("KDXT");
    MonitorWindow &window = open();
    // The real dialog, answered as a user would once it shows.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<printer_link::SelectPrinterDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Select Printer");
        EXPECT_EQ(dialog->families()->count(), 4);  // no local port yet: every family
        dialog->model().chooseFamily(3);
        dialog->model().network().typeAddress("127.0.0.1");
        dialog->model().network().setPortText(std::to_string(printer->port()));
        // Language button 3 gives instruction type 3, which the row reports as KDXT; changeInputs
        // below sees the same 3.
        QTest::mouseClick(dialog->languageButton(3), Qt::LeftButton);
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    });
    window.addPrinter();
    ASSERT_EQ(window.model().rowCount(), 1);
    EXPECT_EQ(window.model().rowAt(0).language, "KDXT");
    EXPECT_TRUE(rowSays(0, "No Error"));

    // Changing the row to another TCP port: the dialog starts from the row's own settings.
    auto other = beaconry_test::startPrinter("KDXT", "paper-out");
    printer_link::SelectPrinterInputs seen;
    window.setPrinterDialog([&](QWidget *, const printer_link::SelectPrinterInputs &inputs) {
        seen = inputs;
        // Accepts the inputs as given but moves the TCP port to the second emulator.
        printer_link::SelectPrinterResult result{true, inputs.port, inputs.instructionType};
        result.port.NetPort = other->port();
        return result;
    });
    select({0});
    window.changePort();
    // A network row is changed with NetworkOnly and starts from its own port and instruction type.
    EXPECT_EQ(seen.mode, printer_link::SelectPrinterMode::NetworkOnly);
    EXPECT_EQ(seen.port.NetPort, printer->port());
    EXPECT_EQ(seen.instructionType, 3);
    // "Out of paper" is KDXT's own text; the KDXZ rows above read "Paper Out".
    EXPECT_TRUE(rowSays(0, "Out of paper"));
    EXPECT_EQ(window.model().rowAt(0).printer, "Net Printer, 127.0.0.1;" + std::to_string(other->port()));

    // A choice that names no port is refused with its cause; nothing is added.
    answerWithNetwork(0);
    // Port 0 is refused and the window shows a modal message with the cause; closing it lets
    // addPrinter return.
    QTimer::singleShot(0, [] {
        QWidget *box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        box->close();
    });
    window.addPrinter();
    EXPECT_EQ(window.model().rowCount(), 1);

    select({0});
    window.deletePorts();
    EXPECT_EQ(window.model().rowCount(), 0);
}

TEST_F(MonitorWindowTest, ACommandLineThatNamesNoPrinterAddsNothing) {
    storeLanguage("English");
    MonitorWindow &window = open(0x0409, "KDXE,DRIVER,MyPrinter");
    // The refused DRIVER kind is named in the problem text, and no row is added.
    EXPECT_NE(window.commandLineProblem().find("DRIVER"), std::string::npos);
    EXPECT_EQ(window.model().rowCount(), 0);
}

TEST_F(MonitorWindowTest, WithoutANotificationAreaMinimisingKeepsTheWindow) {
    storeLanguage("English");
    MonitorWindow &window = open();
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());  // offscreen has none
    EXPECT_FALSE(window.trayInUse());
    window.showMinimized();
    // The short wait lets the minimise take effect before visibility is checked.
    QTest::qWait(50);
    EXPECT_TRUE(window.isVisible());
    // The notification-area menu's commands are in the window's own menus.
    const QList<QAction *> own = window.menuBar()->actions();
    ASSERT_EQ(own.size(), 2);
    // The first of the two menu bar menus holds the notification-area commands and the language
    // submenu.
    QList<QAction *> reachable = own[0]->menu()->actions();
    for (int command : {numbers::kAddPrinter, numbers::kStartMonitoring, numbers::kStopMonitoring, numbers::kExit})
        EXPECT_TRUE(reachable.contains(window.action(command))) << command;
    EXPECT_TRUE(reachable.contains(window.languageMenu()->menuAction()));
}

TEST_F(MonitorWindowTest, EscapeAndExitEndTheProgramEnterDoesNot) {
    storeLanguage("English");
    MonitorWindow &window = open();
    QSignalSpy ending(&window, &MonitorWindow::exitRequested);
    // Return on the window and Enter on the list both leave it open and request no exit.
    QTest::keyClick(&window, Qt::Key_Return);
    QTest::keyClick(window.list(), Qt::Key_Enter);
    EXPECT_EQ(ending.count(), 0);
    EXPECT_TRUE(window.isVisible());
    // Escape on the list requests exit once and hides the window.
    QTest::keyClick(window.list(), Qt::Key_Escape);
    EXPECT_EQ(ending.count(), 1);
    EXPECT_FALSE(window.isVisible());
    // Shown again so Exit is triggered on a visible window; it requests exit a second time.
    window.show();
    window.action(numbers::kExit)->trigger();
    EXPECT_EQ(ending.count(), 2);
}

TEST_F(MonitorWindowTest, HelpOpensTheGuideOfTheLanguage) {
    storeLanguage("SimpleChinese");
    MonitorWindow &window = open();
    std::vector<std::filesystem::path> opened;
    // The opener records each page instead of opening it and reports success.
    window.setHelpOpener([&](const std::filesystem::path &page) {
        opened.push_back(page);
        return true;
    });
    window.action(numbers::kHelpContents)->trigger();
    EXPECT_TRUE(opened.empty());  // no guide in this program folder: nothing opens
    std::filesystem::create_directories(app() / "Guide");
    for (const char *page : {"Guide_CN.html", "Guide_EN.html"})
        std::filesystem::copy_file(std::filesystem::path(BEACONRY_SOURCE_DIR) / "Guide" / page, app() / "Guide" / page);
    // Bound to the platform's standard help key.
    EXPECT_EQ(window.action(numbers::kHelpContents)->shortcut(), QKeySequence(QKeySequence::HelpContents));
    window.action(numbers::kHelpContents)->trigger();
    // The stored SimpleChinese opens Guide_CN; after switching to English the same command opens
    // Guide_EN.
    window.action(numbers::kEnglish)->trigger();
    window.action(numbers::kHelpContents)->trigger();
    EXPECT_EQ(opened, (std::vector<std::filesystem::path>{app() / "Guide" / "Guide_CN.html", app() / "Guide" / "Guide_EN.html"}));
}

TEST_F(MonitorWindowTest, TheAboutBoxSpeaksTheLanguageAndNamesTheVersion) {
    struct Case {
        const char *file;
        QString caption, text;
    };
    // absent.xml does not exist, so the dialog falls back to built-in texts that equal the
    // Simplified Chinese file's; PROJECT_VERSION is joined in as a string literal.
    for (const Case &c : {Case{"English.xml", "About Beaconry", "Beaconry, version " PROJECT_VERSION},
                          Case{"SimpleChinese.xml", "关于 Beaconry", "Beaconry，" PROJECT_VERSION " 版"},
                          Case{"absent.xml", "关于 Beaconry", "Beaconry，" PROJECT_VERSION " 版"}}) {
        AboutDialog about(app() / "language" / c.file, QIcon());
        EXPECT_EQ(about.windowTitle(), c.caption);
        EXPECT_EQ(about.text()->text(), c.text);
    }
}

}  // namespace
