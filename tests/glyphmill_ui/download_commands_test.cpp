// The TrueType and data-file downloads from the menu, answered dialog by dialog as a user would,
// with real files and an emulated printer on loopback.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "glyphmill/dialogs/window/main_window_rules.h"
#include "glyphmill/settings/text_catalogue.h"
#include <QTreeWidget>

#include "glyphmill/ui/resource_list_view.h"
#include "tests/glyphmill_ui/window_fixture.h"

using namespace glyphmill;
using namespace ui_tests;
using emulator::Memory;

namespace {

// kWait is declared here, but none of the tests in this file read it.
constexpr auto kWait = std::chrono::seconds(10);

namespace name_dialog = texts::name_dialog;
namespace font_type = texts::font_type_dialog;

// Answers the font-type dialog. It checks that TrueType is the first entry, then presses OK
// without changing the selection, so the download goes on with whichever entry the dialog already
// has current.
void acceptTrueType(QDialog &dialog) {
    auto *list = qtcommon::ControlOf<QComboBox>(&dialog, font_type::kList);
    // ASSERT_* in a void helper only returns from the helper, so on failure OK is never pressed
    // and the dialog is left open for the test to fail on.
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->itemText(0), QStringLiteral("True Type Font"));
    click(dialog, texts::kOk);
}

// Types a name over the proposed one.
DialogScript::Action typeName(const QString &name) {
    // The name is captured by value because the action runs later, when the script meets the name
    // dialog, after typeName has returned.
    return [name](QDialog &dialog) {
        auto *edit = qtcommon::ControlOf<QLineEdit>(&dialog, name_dialog::kName);
        ASSERT_NE(edit, nullptr);
        // Selecting everything first makes the typed keys replace the proposed name rather than
        // add to it.
        edit->selectAll();
        typeText(edit, name);
        click(dialog, texts::kOk);
    };
}

// Each test gets a fresh main window over the emulated printer. The session is pointed at the
// loopback port before the window is made.
class DownloadCommandsTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        useCommandLinePort();
        window = std::make_unique<MainWindow>();
        window->show();
    }

    // Owned by the fixture, so the window lives until the test ends and every command in a test
    // runs on the same window.
    std::unique_ptr<MainWindow> window;
};

// Runs the whole TrueType path: font type, name, agreement, transfer, then the closing message.
TEST_F(DownloadCommandsTest, TrueTypeFontGoesThroughEveryDialogToThePrinter) {
    const std::string font = InstalledFontBytes();
    // InstalledFontBytes gives an empty string when no font is found, and the test is skipped
    // rather than failed.
    if (font.empty()) GTEST_SKIP() << "no TrueType font installed";
    // The file title "Sans Serif" is 10 bytes; cut to 8 it becomes "Sans Ser", the space counting
    // as a byte, which the name dialog is expected to propose.
    prompts.fileToOpen = QString::fromStdString(writeFile("Sans Serif.ttf", font).string());

    // Each then() pairs a dialog number with the action that answers it; script.seen records the
    // dialog numbers as they open.
    DialogScript script;
    script.then(font_type::kDialog, acceptTrueType)
        .then(name_dialog::kDialog,
              [](QDialog &dialog) {
                  auto *edit = qtcommon::ControlOf<QLineEdit>(&dialog, name_dialog::kName);
                  ASSERT_NE(edit, nullptr);
                  // The file title, cut to the 8 bytes a name may hold.
                  EXPECT_EQ(edit->text(), QStringLiteral("Sans Ser"));
                  EXPECT_EQ(qtcommon::ControlOf<QLabel>(&dialog, name_dialog::kCaption)->text(),
                            QStringLiteral("Font name (at most 8 bytes):"));
                  click(dialog, texts::kOk);
              })
        .then(texts::agreement_dialog::kDialog, [](QDialog &dialog) { click(dialog, texts::kOk); });
    // runCommand returns only after the whole chain of dialogs has been answered, so the checks
    // below see the finished download.
    window->runCommand(kCommandFontDownload);

    // messageNumbers lists every message box shown during the command, so exactly one message
    // means no error was shown along the way.
    EXPECT_EQ(prompts.messageNumbers(), std::vector<int>{messages::kTrueTypeSent});
    ASSERT_EQ(prompts.files.size(), 1u);
    EXPECT_EQ(prompts.files.front().title, QStringLiteral("打开矢量字体文件"));
    // objects(Memory::Flash) lists what the emulated printer stored; the font bytes must arrive
    // unchanged.
    const auto stored = printer->objects(Memory::Flash);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.front().data, font);
    // find is used rather than equality, so the stored name only has to contain the typed name.
    EXPECT_NE(stored.front().name.find("Sans Ser"), std::string::npos);
    // The transfer dialog opened between the agreement and the message.
    EXPECT_NE(std::find(script.seen.begin(), script.seen.end(), texts::transfer_dialog::kDialog), script.seen.end());
    // The session's download job is left with an empty command buffer once the send has finished.
    EXPECT_TRUE(glyphmill::GlyphmillSession::current().downloadJob.CommandBuffer.empty());
}

// Cancel on the agreement must stop the download before anything is sent.
TEST_F(DownloadCommandsTest, DecliningTheAgreementSendsNothing) {
    const std::string font = InstalledFontBytes();
    if (font.empty()) GTEST_SKIP() << "no TrueType font installed";
    prompts.fileToOpen = QString::fromStdString(writeFile("font.ttf", font).string());

    DialogScript script;
    script.then(font_type::kDialog, acceptTrueType)
        .then(name_dialog::kDialog, typeName("MYFONT"))
        .then(texts::agreement_dialog::kDialog, [](QDialog &dialog) { click(dialog, texts::kCancel); });
    window->runCommand(kCommandFontDownload);

    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_TRUE(printer->objects(Memory::Flash).empty());
    // No stream at all reached the emulated printer, not even a query.
    EXPECT_TRUE(printer->receivedStreams().empty());
}

// A zero-byte file is the unreadable case: the file prompt succeeds, but reading it ends the
// command.
TEST_F(DownloadCommandsTest, UnreadableFileEndsAtMessage105) {
    prompts.fileToOpen = QString::fromStdString(writeFile("empty.ttf", "").string());
    DialogScript script;
    script.then(font_type::kDialog, acceptTrueType);
    window->runCommand(kCommandFontDownload);
    // Only the unreadable-file message is shown, and script.seen below holds nothing after the
    // font-type dialog.
    EXPECT_EQ(prompts.messageNumbers(), std::vector<int>{messages::kFileUnreadable});
    // The name dialog never opened, and nothing reached the printer.
    EXPECT_EQ(script.seen, std::vector<int>{font_type::kDialog});
    EXPECT_TRUE(printer->receivedStreams().empty());
}

// A text file with a .ttf name is read and then refused as a font, and the cause is shown as the
// message detail.
TEST_F(DownloadCommandsTest, FileThatIsNoFontEndsAtMessage108WithItsCause) {
    prompts.fileToOpen = QString::fromStdString(writeFile("notes.ttf", "shopping list\n").string());
    DialogScript script;
    script.then(font_type::kDialog, acceptTrueType);
    window->runCommand(kCommandFontDownload);
    ASSERT_EQ(prompts.messageNumbers(), std::vector<int>{messages::kNotAFontFile});
    EXPECT_TRUE(prompts.messages.front().detail.contains(QStringLiteral("not a TrueType or OpenType font")));
    // The refusal comes before the name dialog would open.
    EXPECT_EQ(script.seen, std::vector<int>{font_type::kDialog});
    EXPECT_TRUE(printer->receivedStreams().empty());
}

// The name field drops a refused character as it is typed and says which one.
TEST_F(DownloadCommandsTest, CharactersANameCannotHoldAreRefusedAndNamed) {
    const std::string font = InstalledFontBytes();
    if (font.empty()) GTEST_SKIP() << "no TrueType font installed";
    prompts.fileToOpen = QString::fromStdString(writeFile("font.ttf", font).string());
    DialogScript script;
    script.then(font_type::kDialog, acceptTrueType)
        .then(name_dialog::kDialog,
              [](QDialog &dialog) {
                  auto *edit = qtcommon::ControlOf<QLineEdit>(&dialog, name_dialog::kName);
                  ASSERT_NE(edit, nullptr);
                  edit->clear();
                  typeText(edit, QStringLiteral("AB,CD"));
                  // Lets any events posted by the typing be handled, including the refusal
                  // message, before the text is read.
                  QCoreApplication::processEvents();
                  // From "AB,CD" the comma is dropped and the keys after it are kept, giving
                  // "ABCD".
                  EXPECT_EQ(edit->text(), QStringLiteral("ABCD"));
                  // Cancel ends the download here, so the refusal is the only message and nothing
                  // reaches the printer.
                  click(dialog, texts::kCancel);
              });
    window->runCommand(kCommandFontDownload);
    ASSERT_EQ(prompts.messageNumbers(), std::vector<int>{messages::kNameCharacterRefused});
    // The detail names the refused character in quotes.
    EXPECT_TRUE(prompts.messages.front().detail.contains(QStringLiteral("\",\"")));
    EXPECT_TRUE(printer->receivedStreams().empty());
}

TEST_F(DownloadCommandsTest, LinkFailureShowsItsCauseBelowTheMessage) {
    const std::string font = InstalledFontBytes();
    if (font.empty()) GTEST_SKIP() << "no TrueType font installed";
    prompts.fileToOpen = QString::fromStdString(writeFile("font.ttf", font).string());
    // The "no-answer" fault makes the emulated printer stay silent.
    printer->setFault(emulator::Fault::parse("no-answer"));
    // A 200 ms reply wait makes the unanswered query fail quickly instead of waiting the link's
    // usual time.
    glyphmill::GlyphmillSession::current().link().setReplyWait(std::chrono::milliseconds(200));
    DialogScript script;
    script.then(font_type::kDialog, acceptTrueType)
        .then(name_dialog::kDialog, typeName("MYFONT"))
        .then(texts::agreement_dialog::kDialog, [](QDialog &dialog) { click(dialog, texts::kOk); });
    window->runCommand(kCommandFontDownload);
    ASSERT_EQ(prompts.messageNumbers(), std::vector<int>{messages::kDownloadFailed});
    // The cause shows that the download asks the printer for free memory before sending, and that
    // this is where it stopped.
    EXPECT_TRUE(prompts.messages.front().detail.contains(QStringLiteral("did not answer the free-memory query")))
        << prompts.messages.front().detail.toStdString();
}

// fileToOpen is left empty, so the open-file prompt reads as cancelled.
TEST_F(DownloadCommandsTest, CancelledOpenFileEndsQuietly) {
    DialogScript script;
    script.then(font_type::kDialog, acceptTrueType);
    window->runCommand(kCommandFontDownload);  // fileToOpen is empty: the user cancelled
    EXPECT_TRUE(prompts.messages.empty());
    // The prompt was shown once, and no message follows its cancellation.
    EXPECT_EQ(prompts.files.size(), 1u);
}

// "4142\r\n4344\r\n" is sent as "41424344" with the line ends dropped, and the printer decodes the
// hex pairs 41 42 43 44 into "ABCD".
TEST_F(DownloadCommandsTest, DataFileIsSentWithoutLineEnds) {
    prompts.fileToOpen = QString::fromStdString(writeFile("codes.txt", "4142\r\n4344\r\n").string());
    DialogScript script;
    // A data file has no font-type dialog, so the name dialog is the first one the script answers.
    script.then(name_dialog::kDialog, typeName("CODES"));
    window->runCommand(kCommandDataFileDownload);

    EXPECT_EQ(prompts.messageNumbers(), std::vector<int>{messages::kDataFileSent});
    ASSERT_EQ(prompts.files.size(), 1u);
    EXPECT_EQ(prompts.files.front().title, QStringLiteral("打开编码文件"));
    // The typed name CODES is stored with .DAT added.
    const auto stored = printer->object(Memory::Flash, "CODES.DAT");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->data, "ABCD");  // the printer keeps the hex text decoded
    // No agreement is asked for a data file.
    EXPECT_EQ(std::find(script.seen.begin(), script.seen.end(), texts::agreement_dialog::kDialog), script.seen.end());
}

// A data file the printer may not store as it is goes only when the user agrees; a No sends
// nothing, a Yes sends it and the printer's listing decides what is said.
TEST_F(DownloadCommandsTest, DataFileThatIsNoHexTextIsAskedAbout) {
    // The same file is tried with No, then with Yes, on one window and one printer.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        // prompts carries over between passes, so it is cleared for each answer.
        prompts.questions.clear();
        prompts.messages.clear();
        prompts.answerYes = yes;
        // "hello" is not hex text, which is what brings up the question.
        prompts.fileToOpen = QString::fromStdString(writeFile("notes.txt", "hello\r\n").string());
        DialogScript script;
        // Only a Yes reaches the name dialog; after a No nothing else opens.
        if (yes) script.then(name_dialog::kDialog, typeName("NOTES"));
        window->runCommand(kCommandDataFileDownload);
        // The question is asked once on each pass, whatever the answer.
        EXPECT_EQ(prompts.questions, std::vector<int>{messages::kAskSendDataFile});
        if (!yes) {
            EXPECT_TRUE(prompts.messages.empty());
            EXPECT_TRUE(printer->receivedStreams().empty());
            continue;
        }
        // The printer refuses the file: the download failed, and is never called downloaded.
        EXPECT_EQ(prompts.messageNumbers(), std::vector<int>{messages::kDownloadFailed});
        EXPECT_TRUE(prompts.messages.front().detail.contains(QStringLiteral("does not list NOTES")))
            << prompts.messages.front().detail.toStdString();
    }
}

// The list on show keeps up with what a download adds.
TEST_F(DownloadCommandsTest, TheListOnShowRefreshesAfterADownload) {
    // The resource list is put on show first, empty, so the test can see it grow without being
    // asked again.
    window->runCommand(kCommandShowResources);
    ASSERT_FALSE(window->coverShown());
    ASSERT_EQ(window->resources()->model().rowCount(), 0u);
    prompts.fileToOpen = QString::fromStdString(writeFile("codes.txt", "4142\r\n").string());
    DialogScript script;
    script.then(name_dialog::kDialog, typeName("CODES"));
    window->runCommand(kCommandDataFileDownload);
    EXPECT_EQ(prompts.messageNumbers(), std::vector<int>{messages::kDataFileSent});
    ASSERT_EQ(window->resources()->model().rowCount(), 1u);
    // Column 1 of the list's first row holds the stored name with its .DAT suffix.
    EXPECT_EQ(window->resources()->list()->topLevelItem(0)->text(1), QStringLiteral("CODES.DAT"));
}

// A file bigger than the printer can take is refused before anything is stored.
TEST_F(DownloadCommandsTest, DataFileTooLargeForThePrinterIsNotSent) {
    printer.reset();
    // The printer is replaced by one started with 16 as its second argument, and the session is
    // pointed at its port again, while the window stays the same.
    printer = test_printers::startPrinter("KDXZ", 16);
    useCommandLinePort();
    // 64 'A' characters with no line ends.
    prompts.fileToOpen = QString::fromStdString(writeFile("big.txt", std::string(64, 'A')).string());
    DialogScript script;
    // OK accepts the name the dialog proposes.
    script.then(name_dialog::kDialog, [](QDialog &dialog) { click(dialog, texts::kOk); });
    window->runCommand(kCommandDataFileDownload);
    EXPECT_EQ(prompts.messageNumbers(), std::vector<int>{messages::kNotEnoughPrinterMemory});
    EXPECT_TRUE(printer->objects(Memory::Flash).empty());
}

// Cancel on the name dialog ends the data-file download quietly.
TEST_F(DownloadCommandsTest, CancelledNameDialogSendsNothing) {
    prompts.fileToOpen = QString::fromStdString(writeFile("codes.txt", "4142").string());
    DialogScript script;
    script.then(name_dialog::kDialog, [](QDialog &dialog) { click(dialog, texts::kCancel); });
    window->runCommand(kCommandDataFileDownload);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_TRUE(printer->receivedStreams().empty());
    // The job's source buffer is emptied even though nothing was sent.
    EXPECT_TRUE(glyphmill::GlyphmillSession::current().downloadJob.SourceBuffer.empty());
}

// Languages without TrueType downloads list only bitmap fonts.
TEST_F(DownloadCommandsTest, FontTypeListFollowsTheCommandLanguage) {
    // One command language and the font types its dialog should list, in order.
    struct Case {
        const char *language;
        QStringList entries;
    };
    const Case cases[] = {
        {"KDXT", {"True Type Font", "Bitmap Font"}},
        {"KDXC", {"True Type Font", "Bitmap Font"}},
        {"KDXA", {"Bitmap Font"}},
        {"KDXE", {"Bitmap Font"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        // Switches the session's command language before the menu command is run.
        useLanguage(c.language);
        DialogScript script;
        script.then(font_type::kDialog, [&c](QDialog &dialog) {
            auto *list = qtcommon::ControlOf<QComboBox>(&dialog, font_type::kList);
            ASSERT_NE(list, nullptr);
            QStringList entries;
            for (int i = 0; i < list->count(); ++i) entries << list->itemText(i);
            EXPECT_EQ(entries, c.entries);
            // OK is enabled even where bitmap fonts are the only entry.
            EXPECT_TRUE(qtcommon::ControlOf<QPushButton>(&dialog, texts::kOk)->isEnabled());
            // Cancel ends the command before any file prompt.
            click(dialog, texts::kCancel);
        });
        window->runCommand(kCommandFontDownload);
        // prompts.files is never cleared in this loop, so its staying empty shows that no pass
        // reached an open-file prompt.
        EXPECT_TRUE(prompts.files.empty());
    }
}

}  // namespace
