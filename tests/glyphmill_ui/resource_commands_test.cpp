// The resource commands of the main window against an emulated printer: listing, format,
// delete and test print, their confirmations, the selection rules and the context menu.
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTreeWidget>

#include "glyphmill/dialogs/window/main_window_rules.h"
#include "glyphmill/settings/text_catalogue.h"
#include "glyphmill/ui/resource_list_view.h"
#include "tests/glyphmill_ui/window_fixture.h"

using namespace glyphmill;
using namespace ui_tests;
using emulator::Memory;
using emulator::ObjectKind;

namespace {

// Upper bound for each waitUntil on the emulator. The printer carries out commands after
// runCommand returns, so effects are polled. If the condition has not held by then, waitUntil
// returns false and the expectation fails instead of the test hanging.
constexpr auto kWait = std::chrono::seconds(5);

// Each test starts with three files on the emulated printer and a shown, unreduced window. Tests
// rely on the listing order: row 0 is ARIAL.TTF in FLASH, row 1 is LOGO.GRF (the only graphic),
// and row 2 is MONO.TTF.
class ResourceCommandsTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // A port from the command line makes the window start complete. A stored port that is not
        // yet set up would leave it reduced, with the resource commands unreachable.
        useCommandLinePort();
        addFile("ARIAL.TTF", ObjectKind::TrueTypeFont);
        addFile("LOGO.GRF", ObjectKind::Graphic, "GRF");
        addFile("MONO.TTF", ObjectKind::TrueTypeFont);
        // The window is built after the files exist. Tests that stop the printer do so later,
        // against an already built window.
        window = std::make_unique<MainWindow>();
        window->show();
    }

    // Column 1 holds the file name; column 0 holds the memory, such as FLASH.
    QString nameAt(int row) const { return window->resources()->list()->topLevelItem(row)->text(1); }

    // The fixed starting point for tests that need rows. Its ASSERTs end only this helper, not the
    // calling test, so callers still run on after a failed listing and fail further down.
    void listFiles() {
        window->runCommand(kCommandShowResources);
        ASSERT_TRUE(prompts.messages.empty());
        ASSERT_EQ(window->resources()->model().rowCount(), 3u);
    }

    // Opens the list's context menu and hands its entries to inspect while it is open.
    void withContextMenu(const std::function<void(QMenu &)> &inspect) {
        // The timer is armed before the signal. The check right after the emit expects the menu to
        // have been seen already, so inspect has to run from inside the menu's own event loop. The
        // 20 ms gives the popup time to become the active popup.
        bool seen = false;
        QTimer::singleShot(20, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            seen = true;
            inspect(*menu);
            // Close the menu unless inspect has already closed it, for example by triggering an
            // entry, so that the emit can return.
            if (menu->isVisible()) menu->close();
        });
        // The signal is emitted directly rather than through a right-click, so the test does not
        // depend on the mouse position; (5, 5) is only the position handed on.
        emit window->resources()->list()->customContextMenuRequested(QPoint(5, 5));
        EXPECT_TRUE(seen);
    }

    // Entries are found by their control number, not by their text, because the text follows the
    // language file. It returns nullptr when no entry carries the number, which callers check
    // before use.
    static QAction *entry(QMenu &menu, int command) {
        for (QAction *action : menu.actions())
            if (qtcommon::ControlNumber(action) == command) return action;
        return nullptr;
    }

    std::unique_ptr<MainWindow> window;
};

TEST_F(ResourceCommandsTest, ShowResourcesListsTheFilesAndUncoversTheList) {
    ASSERT_TRUE(window->coverShown());
    // The first listing goes through the tool-bar button; the other tests use the menu command.
    window->runCommand(kButtonShowResources);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_FALSE(window->coverShown());
    ASSERT_EQ(window->resources()->model().rowCount(), 3u);
    const QTreeWidgetItem *first = window->resources()->list()->topLevelItem(0);
    EXPECT_EQ(first->text(0), QStringLiteral("FLASH"));
    EXPECT_EQ(first->text(1), QStringLiteral("ARIAL.TTF"));
    // The columns carry the English titles.
    EXPECT_EQ(window->resources()->list()->headerItem()->text(3), QStringLiteral("Size"));
}

// With nothing listening on the port, the listing fails. The window keeps its cover instead of
// showing an empty list.
TEST_F(ResourceCommandsTest, FailedListingKeepsTheCover) {
    printer->stop();
    window->runCommand(kCommandShowResources);
    EXPECT_EQ(prompts.messageNumbers(), std::vector<int>{messages::kListingFailed});
    EXPECT_TRUE(window->coverShown());
    // The detail says why: nothing listens on the printer's port any more.
    EXPECT_TRUE(prompts.messages.front().detail.contains(QStringLiteral("Connection refused")))
        << prompts.messages.front().detail.toStdString();
    // The line that names the cause is worded by the interface language's file.
    const std::pair<platform::UiLanguage, QString> leads[] = {{platform::UiLanguage::SimplifiedChinese, "原因："},
                                                              {platform::UiLanguage::TraditionalChinese, "原因："},
                                                              {platform::UiLanguage::English, "Cause: "}};
    // The same failure is repeated in each interface language. The fixed "cannot connect" after
    // the lead shows that only the lead line comes from the language file.
    for (const auto &[language, lead] : leads) {
        GlyphmillSession::current().setLanguage(language);
        prompts.messages.clear();
        window->runCommand(kCommandShowResources);
        ASSERT_EQ(prompts.messageNumbers(), std::vector<int>{messages::kListingFailed});
        EXPECT_TRUE(prompts.messages.front().detail.startsWith(lead + QStringLiteral("cannot connect")))
            << prompts.messages.front().detail.toStdString();
    }
    // Put the session back to English, which the other tests' expectations assume, such as the
    // "Size" column and "&Delete Files".
    GlyphmillSession::current().setLanguage(platform::UiLanguage::English);
}

TEST_F(ResourceCommandsTest, FormatAsksFirstAndEmptiesTheList) {
    listFiles();
    // A "no" to the question must leave both the printer's flash and the listed rows untouched.
    prompts.answerYes = false;
    window->runCommand(kButtonFormat);
    EXPECT_EQ(prompts.questions, std::vector<int>{messages::kAskFormat});
    EXPECT_EQ(printer->objects(Memory::Flash).size(), 3u);
    EXPECT_EQ(window->resources()->model().rowCount(), 3u);

    prompts.answerYes = true;
    // The menu command and the tool-bar button ask the same question. Only the "yes" run sends the
    // format, after which the list is emptied without a new listing.
    window->runCommand(kCommandFormat);
    EXPECT_TRUE(printer->waitUntil([&] { return printer->objects(Memory::Flash).empty(); }, kWait));
    EXPECT_EQ(window->resources()->model().rowCount(), 0u);
    EXPECT_TRUE(prompts.messages.empty());
}

// The list is kept when the format cannot reach the printer, because the rows may still be on it.
TEST_F(ResourceCommandsTest, FailedFormatKeepsTheList) {
    listFiles();
    printer->stop();
    window->runCommand(kCommandFormat);
    EXPECT_EQ(prompts.messageNumbers(), std::vector<int>{messages::kFormatFailed});
    EXPECT_EQ(window->resources()->model().rowCount(), 3u);
}

TEST_F(ResourceCommandsTest, DeleteRemovesTheSelectedRowsWithoutAskingThePrinterAgain) {
    listFiles();
    // With no row selected, Delete is disabled.
    window->updateCommandStates();
    EXPECT_FALSE(window->action(kCommandDelete)->isEnabled());

    // Rows 0 and 2 are ARIAL.TTF and MONO.TTF, so LOGO.GRF is the one left over.
    window->resources()->selectRows({0, 2});
    prompts.answerYes = false;
    window->runCommand(kCommandDelete);
    EXPECT_EQ(printer->objects(Memory::Flash).size(), 3u);

    prompts.answerYes = true;
    // The stream count is taken before the confirmed delete, so that exactly one new stream, the
    // delete itself, can be told apart from a delete followed by a refresh.
    const std::size_t streamsBefore = printer->receivedStreams().size();
    window->runCommand(kCommandDelete);
    // Both runs ask, the refused one and the confirmed one, so the question is recorded twice.
    EXPECT_EQ(prompts.questions, (std::vector<int>{messages::kAskDelete, messages::kAskDelete}));
    EXPECT_TRUE(printer->waitUntil([&] { return printer->objects(Memory::Flash).size() == 1; }, kWait));
    ASSERT_EQ(window->resources()->model().rowCount(), 1u);
    EXPECT_EQ(nameAt(0), QStringLiteral("LOGO.GRF"));
    // One connection: the delete command, no new listing.
    EXPECT_TRUE(printer->waitUntil([&] { return printer->receivedStreams().size() == streamsBefore + 1; }, kWait));
    EXPECT_TRUE(prompts.messages.empty());
}

// Row 1 alone is selected. A failed delete reports kDeleteFailed and keeps all three rows.
TEST_F(ResourceCommandsTest, FailedDeleteKeepsTheRows) {
    listFiles();
    window->resources()->selectRows({1});
    printer->stop();
    window->runCommand(kCommandDelete);
    EXPECT_EQ(prompts.messageNumbers(), std::vector<int>{messages::kDeleteFailed});
    EXPECT_EQ(window->resources()->model().rowCount(), 3u);
}

// Row 1 is LOGO.GRF. A graphic prints as it is, so the script with no steps fails if the test-text
// dialog opens.
TEST_F(ResourceCommandsTest, TestPrintOfAGraphicAsksNoText) {
    listFiles();
    window->resources()->selectRows({1});
    DialogScript script;  // no dialog may open
    window->runCommand(kCommandTestPrint);
    ASSERT_TRUE(printer->waitUntil([&] { return !printer->testPrints().empty(); }, kWait));
    EXPECT_EQ(printer->testPrints().front().object, "LOGO.GRF");
    EXPECT_TRUE(script.seen.empty());
    EXPECT_TRUE(prompts.messages.empty());
}

// A printer whose head is open takes the label but prints it only once it is closed: the
// window says so instead of keeping quiet as after a test print that goes out.
TEST_F(ResourceCommandsTest, TestPrintToAPrinterWithItsHeadOpenWarns) {
    listFiles();
    // The head-open state is set before the command, so the printer's answer to the test print
    // carries it.
    printer->setState({emulator::Condition::HeadOpen});
    window->resources()->selectRows({1});
    window->runCommand(kCommandTestPrint);
    ASSERT_TRUE(printer->waitUntil([&] { return !printer->testPrints().empty(); }, kWait));
    // The print is waited for first, so the warning is checked only after the printer has
    // answered.
    ASSERT_EQ(prompts.messageNumbers(), std::vector<int>{messages::kPrinterNotReady});
    EXPECT_TRUE(prompts.messages.front().detail.contains(QStringLiteral("Head Up")))
        << prompts.messages.front().detail.toStdString();
}

// A listing as long as one can be is not presented as all the printer holds.
TEST_F(ResourceCommandsTest, AFullListingSaysThePrinterMayHoldMore) {
    // 120 more graphics plus the fixture's 3 make 123 files. The listing stops at 100 rows, warns
    // with kListingFull, and still uncovers what it got.
    for (int i = 0; i < 120; ++i) addFile("G" + std::to_string(i) + ".GRF", ObjectKind::Graphic, "GRF");
    window->runCommand(kCommandShowResources);
    EXPECT_EQ(prompts.messageNumbers(), std::vector<int>{messages::kListingFull});
    EXPECT_FALSE(window->coverShown());
    EXPECT_EQ(window->resources()->model().rowCount(), 100u);
}

TEST_F(ResourceCommandsTest, TestPrintOfAFontPrintsTheTextOfTheCommonOptions) {
    listFiles();
    // Row 0 is ARIAL.TTF. A font needs a text to print, so the common options dialog opens first.
    window->resources()->selectRows({0});
    {
        DialogScript script;
        script.then(texts::common_options::kDialog, [](QDialog &dialog) { click(dialog, texts::kCancel); });
        window->runCommand(kCommandTestPrint);
    }
    // Cancel must send nothing. A short 300 ms bound is enough to see that no print arrives, and
    // it keeps the test quick, because this wait is meant to run out.
    EXPECT_FALSE(printer->waitUntil([&] { return !printer->testPrints().empty(); }, std::chrono::milliseconds(300)));

    {
        DialogScript script;
        script.then(texts::common_options::kDialog, [](QDialog &dialog) {
            auto *edit = qtcommon::ControlOf<QLineEdit>(&dialog, texts::common_options::kTestText);
            ASSERT_NE(edit, nullptr);
            // The edit offers the default test text. selectAll makes the typed text replace it
            // instead of being appended.
            EXPECT_EQ(edit->text(), QStringLiteral("I am test string!"));
            edit->selectAll();
            typeText(edit, "Label 42");
            click(dialog, texts::kOk);
        });
        window->runCommand(kCommandTestPrint);
    }
    ASSERT_TRUE(printer->waitUntil([&] { return !printer->testPrints().empty(); }, kWait));
    EXPECT_EQ(printer->testPrints().front().object, "ARIAL.TTF");
    // The printed text contains what was typed, so OK carried the edit's text into the print.
    EXPECT_NE(printer->testPrints().front().text.find("Label 42"), std::string::npos);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(ResourceCommandsTest, ContextMenuOffersWhatTheSelectionAllows) {
    listFiles();
    struct Case {
        std::vector<std::size_t> rows;
        bool canDelete, canPrint;
    };
    // Three cases: no rows disables both entries; one row (LOGO.GRF) allows both; two rows allow
    // delete but not test print, which takes exactly one row. The trace label, the selection size,
    // is distinct for each case.
    const Case cases[] = {{{}, false, false}, {{1}, true, true}, {{0, 2}, true, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rows.size());
        window->resources()->selectRows(c.rows);
        withContextMenu([&](QMenu &menu) {
            QAction *remove = entry(menu, kCommandDelete);
            QAction *print = entry(menu, kCommandTestPrint);
            ASSERT_TRUE(remove && print);
            EXPECT_EQ(remove->isEnabled(), c.canDelete);
            EXPECT_EQ(print->isEnabled(), c.canPrint);
            // Relabelled from the language file.
            EXPECT_EQ(remove->text(), QStringLiteral("&Delete Files"));
        });
    }

    // Its delete runs the same command as the menu's.
    window->resources()->selectRows({2});
    // Row 2 is MONO.TTF. Triggering the entry leads to the same single question and the same
    // removal as the menu command: two files left on the printer and two rows.
    withContextMenu([&](QMenu &menu) { entry(menu, kCommandDelete)->trigger(); });
    EXPECT_EQ(prompts.questions, std::vector<int>{messages::kAskDelete});
    EXPECT_TRUE(printer->waitUntil([&] { return printer->objects(Memory::Flash).size() == 2; }, kWait));
    EXPECT_EQ(window->resources()->model().rowCount(), 2u);
}

TEST_F(ResourceCommandsTest, SelectAllBoxSelectsEveryRowAndSurvivesARefresh) {
    listFiles();
    SelectAllHeader *header = window->resources()->header();
    // The click goes to the header's viewport at the centre of the box the header reports, the
    // spot where a user would click.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, header->boxRect().center());
    EXPECT_TRUE(header->isChecked());
    EXPECT_EQ(window->resources()->model().selectedCount(), 3u);

    // A fourth file is added and the list refreshed. The checked box must carry through the
    // refresh and also select the new row, giving 4 of 4 rather than the earlier 3.
    addFile("MORE.TTF", ObjectKind::TrueTypeFont);
    window->runCommand(kCommandShowResources);
    ASSERT_EQ(window->resources()->model().rowCount(), 4u);
    EXPECT_EQ(window->resources()->model().selectedCount(), 4u);
    for (int row = 0; row < 4; ++row) EXPECT_TRUE(window->resources()->list()->topLevelItem(row)->isSelected());

    // Taking one row out of the selection clears the box.
    window->resources()->list()->topLevelItem(2)->setSelected(false);
    // Deselecting any single row clears the box, so the box is checked only while every row is
    // selected.
    EXPECT_FALSE(header->isChecked());
}

}  // namespace
