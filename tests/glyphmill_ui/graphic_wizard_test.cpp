// The graphic wizard as widgets, offscreen: its pages bound to their rules (typed and pasted
// text, the checks when the focus leaves a field and at Next and Finish), the language file's
// texts, previews that scroll no further than the picture, and command 32814 from the main
// window through the wizard to an emulated printer.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QWizard>

#include "glyphmill/dialogs/graphics/graphic_workflow.h"
#include "glyphmill/dialogs/window/main_window_rules.h"
#include "glyphmill/settings/language_file.h"
#include "glyphmill/settings/text_catalogue.h"
#include "glyphmill/ui/dialogs/graphic_rotation_page.h"
#include "glyphmill/ui/dialogs/graphic_size_page.h"
#include "glyphmill/ui/dialogs/graphic_storage_page.h"
#include "glyphmill/ui/dialogs/graphic_wizard_dialog.h"
#include "glyphmill/ui/dialogs/picture_preview.h"
#include "images/image_geometry.h"
#include "images/mono_png.h"
#include "tests/glyphmill_ui/window_fixture.h"
#include "tests/support/graphic_patterns.h"

using namespace glyphmill;
using namespace ui_tests;

namespace {

namespace rotation = texts::graphic_rotation;
namespace size_page = texts::graphic_size;
namespace storage = texts::graphic_storage;

// Drives the graphic wizard dialog offscreen with GoogleTest and a window fixture whose prompts
// recorder collects message numbers. GraphicWizardTest builds a GraphicWizard over a generated
// picture, with a GraphicContext pointing at the fixture's own job and link status, and shows it
// in a GraphicWizardDialog titled from the session's language file. open() must run before any
// page control is looked up. Tests then type, paste, move the focus and press Next, Back or
// Finish, comparing field texts, preview sizes and recorded messages, and clearing the recorder
// between phases. GraphicCommandTest starts the download command from a MainWindow and lets a
// DialogScript answer the wizard. It then checks what the emulated printer stored and which
// streams it received.
template <typename T>
T *control(QWidget *page, int number) {
    // Failure is reported with EXPECT rather than ASSERT, because GoogleTest's ASSERT macros can
    // only be used in functions returning void.
    T *found = qtcommon::ControlOf<T>(page, number);
    EXPECT_NE(found, nullptr) << "no control " << number;
    return found;
}

// One run of the wizard over a picture, shown and active, its messages recorded.
class GraphicWizardTest : public WindowTest {
protected:
    // The context points at this fixture's job and status, so a test can inspect job.CommandBuffer
    // after Finish. The module may be null, which the storage page reports as having no formats.
    void open(const images::PixelImage &picture, const kdx::LanguageModule *module) {
        GlyphmillSession &session = GlyphmillSession::current();
        context.download.module = module;
        context.download.language = "KDXZ";
        context.download.languageFile = session.languageFile;
        context.download.job = &job;
        context.download.status = &status;
        context.programFolder = KDX_TEST_APP_DIR;
        // "LOGO" is the default storage name, which the name field restores when it is left or
        // finished empty.
        wizard = std::make_unique<GraphicWizard>(context, picture, u"LOGO");
        const auto titles = SectionTexts(session.languageFile, "Wizard", 3);
        const auto buttons = SectionTexts(session.languageFile, "WizardButton", 4);
        // The titles and button texts read here are what TakesItsTextsFromTheLanguageFile
        // compares, page by page and button by button.
        dialog = std::make_unique<GraphicWizardDialog>(*wizard, *titles, buttons);
        dialog->show();
        dialog->activateWindow();
        // ASSERT stops the test here if the window never becomes active, since leave() relies on
        // focus changes within the dialog.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }

    void open(int width = 200, int height = 100) {
        // The default is a 200 by 100 pattern in grey, with the session's own language module.
        open(test_graphics::GreyOf(test_graphics::Pattern(width, height)), session().module());
    }

    static GlyphmillSession &session() { return GlyphmillSession::current(); }

    // Moves the focus from a field to another widget, as a click or Tab does.
    static void leave(QWidget *field, QWidget *to) {
        field->setFocus();
        // Processing events after each focus change delivers the focus-in before the focus-out.
        // Without this, a check tied to leaving the field might not have run before the test reads
        // the result.
        QApplication::processEvents();
        to->setFocus();
        QApplication::processEvents();
    }

    // Both fields are looked up anew on each call through the size page, so they are valid only
    // once open() has built the dialog.
    QLineEdit *width() const { return control<QLineEdit>(dialog->sizePage(), size_page::kWidth); }
    QLineEdit *height() const { return control<QLineEdit>(dialog->sizePage(), size_page::kHeight); }

    // Members are destroyed in reverse order, so the dialog and wizard go before the context, and
    // the context before the job and status it points at.
    printer::DownloadJob job;
    printer::LinkStatus status;
    GraphicContext context;
    std::unique_ptr<GraphicWizard> wizard;
    std::unique_ptr<GraphicWizardDialog> dialog;
};

TEST_F(GraphicWizardTest, TakesItsTextsFromTheLanguageFile) {
    open();
    EXPECT_EQ(dialog->rotationPage()->title(), QStringLiteral("Rotation"));
    EXPECT_EQ(dialog->sizePage()->title(), QStringLiteral("Image Size"));
    EXPECT_EQ(dialog->storagePage()->title(), QStringLiteral("Storage Properties"));
    EXPECT_EQ(dialog->buttonText(QWizard::NextButton), QStringLiteral("&Next >"));
    EXPECT_EQ(dialog->buttonText(QWizard::CancelButton), QStringLiteral("Cancel"));
    EXPECT_EQ(control<QRadioButton>(dialog->rotationPage(), rotation::kQuarter)->text(), QStringLiteral("90 degrees"));
    EXPECT_EQ(control<QComboBox>(dialog->sizePage(), size_page::kHeightUnit)->itemText(1), QStringLiteral("Percent"));
    EXPECT_EQ(control<QComboBox>(dialog->storagePage(), storage::kMethod)->itemText(2), QStringLiteral("Dithering"));
    EXPECT_FALSE(dialog->button(QWizard::BackButton)->isVisible()) << "the first page offers Next alone";
}

// A 200 by 100 picture turned a quarter shows as 100 by 200. Switching to three quarters and back
// must leave rotated equal to one clockwise turn of the source.
TEST_F(GraphicWizardTest, EachAngleTurnsThePreviewAndTheSizePageShowsTheTurnedSize) {
    open(200, 100);
    control<QRadioButton>(dialog->rotationPage(), rotation::kQuarter)->click();
    EXPECT_EQ(dialog->rotationPage()->preview()->shown().size(), QSize(100, 200));
    control<QRadioButton>(dialog->rotationPage(), rotation::kThreeQuarters)->click();
    control<QRadioButton>(dialog->rotationPage(), rotation::kQuarter)->click();
    EXPECT_EQ(wizard->pictures().rotated,
              images::RotateClockwise(wizard->pictures().source, images::QuarterTurns::One));
    dialog->next();
    // The size page starts from the turned size, so width and height swap against the source.
    EXPECT_EQ(width()->text(), QStringLiteral("100"));
    EXPECT_EQ(height()->text(), QStringLiteral("200"));
}

TEST_F(GraphicWizardTest, SizeFieldsHoldTypedAndPastedTextToDigitsWithTheRatioKept) {
    open(200, 100);
    dialog->next();
    width()->setFocus();
    width()->selectAll();
    // With the whole text selected, the letters are dropped and "50" remains. The 200:100 ratio
    // then sets the height to 25.
    typeText(width(), QStringLiteral("x5a0"));
    EXPECT_EQ(width()->text(), QStringLiteral("50"));
    EXPECT_EQ(height()->text(), QStringLiteral("25")) << "the ratio lock";
    width()->clear();
    typeText(width(), QStringLiteral("0"));
    EXPECT_EQ(width()->text(), QString()) << "no leading zero";
    // Trace of the paste: the non-digits go, giving "001234567890". Dropping the leading zeros
    // gives "1234567890", and keeping seven digits gives "1234567".
    QApplication::clipboard()->setText(QStringLiteral("0012ab34567890"));
    width()->paste();
    EXPECT_EQ(width()->text(), QStringLiteral("1234567")) << "digits only, no leading zero, seven at most";

    auto *unit = control<QComboBox>(dialog->sizePage(), size_page::kHeightUnit);
    width()->selectAll();
    typeText(width(), QStringLiteral("200"));
    // Index 1 is the Percent unit. 200 of 200 pixels and 100 of 100 pixels both read 100, and the
    // width's unit follows the height's.
    unit->setCurrentIndex(1);
    EXPECT_EQ(width()->text(), QStringLiteral("100"));
    EXPECT_EQ(height()->text(), QStringLiteral("100"));
    EXPECT_EQ(control<QComboBox>(dialog->sizePage(), size_page::kWidthUnit)->currentIndex(), 1);
    unit->setCurrentIndex(0);
    EXPECT_EQ(width()->text(), QStringLiteral("200"));
}

TEST_F(GraphicWizardTest, ASizeOutsideTheRangeIsResetWhenTheFocusLeavesAndKeepsNextOnThePage) {
    // The ratio lock starts checked; unchecking it lets the width change without moving the
    // height.
    open(640, 480);
    dialog->next();
    auto *keep = control<QCheckBox>(dialog->sizePage(), size_page::kKeepRatio);
    keep->click();
    ASSERT_FALSE(keep->isChecked());
    width()->setFocus();
    width()->selectAll();
    typeText(width(), QStringLiteral("10000"));
    // Moving between the two fields checks nothing yet.
    leave(width(), height());
    EXPECT_TRUE(prompts.messages.empty());
    // Leaving the pair of size fields for another control checks the size. The reset puts back the
    // picture's own size, 640 by 480.
    leave(height(), keep);
    EXPECT_EQ(prompts.messageNumbers(), std::vector<int>{messages::kImageSizeReset});
    EXPECT_EQ(width()->text(), QStringLiteral("640"));
    EXPECT_EQ(height()->text(), QStringLiteral("480"));

    // Next checks too, when no focus change did: the page stays.
    prompts.messages.clear();
    height()->setFocus();
    // Clearing the height while the focus stays in it means no focus-out check runs, so only Next
    // can catch the empty field.
    height()->clear();
    dialog->next();
    EXPECT_EQ(prompts.messageNumbers(), std::vector<int>{messages::kImageSizeReset});
    EXPECT_EQ(dialog->currentPage(), dialog->sizePage());

    prompts.messages.clear();
    width()->selectAll();
    typeText(width(), QStringLiteral("64"));
    // Apply with the ratio unlocked changes only the width, so the preview becomes 64 by 480 with
    // no message.
    control<QPushButton>(dialog->sizePage(), size_page::kApply)->click();
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(dialog->sizePage()->preview()->shown().size(), QSize(64, 480));
    dialog->next();
    EXPECT_EQ(dialog->currentPage(), dialog->storagePage());
    EXPECT_EQ(dialog->storagePage()->preview()->shown().size(), QSize(64, 480));
    // Back keeps the size page as it was.
    dialog->back();
    EXPECT_EQ(width()->text(), QStringLiteral("64"));
}

TEST_F(GraphicWizardTest, StoragePageOffersTheModulesFormatsAndTheMethodsRules) {
    open();
    dialog->next();
    dialog->next();
    QWidget *page = dialog->storagePage();
    auto *formats = control<QComboBox>(page, storage::kFormat);
    // The three formats come from the session's module, with BMP first and PNG last.
    ASSERT_EQ(formats->count(), 3);
    EXPECT_EQ(formats->itemText(0), QStringLiteral("BMP"));
    EXPECT_EQ(formats->itemText(2), QStringLiteral("PNG"));
    auto *method = control<QComboBox>(page, storage::kMethod);
    auto *threshold = control<QLineEdit>(page, storage::kThreshold);
    auto *apply = control<QPushButton>(page, storage::kApply);
    EXPECT_FALSE(threshold->isEnabled());
    EXPECT_FALSE(apply->isEnabled());
    // Method 0 leaves the threshold and Apply disabled. Method 1 enables both, with 128 as the
    // default threshold.
    method->setCurrentIndex(1);
    EXPECT_TRUE(threshold->isEnabled());
    EXPECT_TRUE(apply->isEnabled());
    EXPECT_EQ(threshold->text(), QStringLiteral("128"));
    threshold->setFocus();
    threshold->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("3x00"));
    // "3x00" pastes as "300" with the letter dropped. Leaving the field then refuses 300 and
    // restores 128.
    threshold->paste();
    EXPECT_EQ(threshold->text(), QStringLiteral("300"));
    leave(threshold, method);
    EXPECT_EQ(prompts.messageNumbers(), std::vector<int>{messages::kThresholdRestored});
    EXPECT_EQ(threshold->text(), QStringLiteral("128"));
    // Method 2 clears the threshold and disables it again.
    method->setCurrentIndex(2);
    EXPECT_EQ(threshold->text(), QString());
    EXPECT_FALSE(threshold->isEnabled());
}

TEST_F(GraphicWizardTest, TheNameFieldHoldsPastedTextToEightBytesAndRestoresTheDefault) {
    // The code page variable holds for this test's scope only. In code page 1252 each 'N' is one
    // byte, so eight bytes are eight letters.
    const ScopedEnv codePage("KDX_CODEPAGE", "1252");
    open();
    dialog->next();
    dialog->next();
    QWidget *page = dialog->storagePage();
    auto *name = control<QLineEdit>(page, storage::kName);
    EXPECT_EQ(name->text(), QStringLiteral("LOGO"));
    name->setFocus();
    name->selectAll();
    QApplication::clipboard()->setText(QString(60, QLatin1Char('N')));
    name->paste();
    EXPECT_EQ(name->text(), QStringLiteral("NNNNNNNN"));
    // Typing at the eight-byte limit changes nothing.
    typeText(name, QStringLiteral("X"));
    EXPECT_EQ(name->text(), QStringLiteral("NNNNNNNN"));
    name->clear();
    // Leaving an empty name restores "LOGO" and records one message.
    leave(name, control<QComboBox>(page, storage::kMethod));
    EXPECT_EQ(prompts.messageNumbers(), std::vector<int>{messages::kImageNameRestored});
    EXPECT_EQ(name->text(), QStringLiteral("LOGO"));

    // An empty name at Finish is restored too, and the wizard stays for the user to see it.
    prompts.messages.clear();
    name->setFocus();
    name->clear();
    // Finish with an empty name restores the default and keeps the wizard open, and nothing is
    // queued in the job.
    dialog->button(QWizard::FinishButton)->click();
    EXPECT_EQ(prompts.messageNumbers(), std::vector<int>{messages::kImageNameRestored});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(job.CommandBuffer.empty());
}

TEST_F(GraphicWizardTest, WithoutAModuleTheStoragePageSays106AndFinishSays604) {
    // With no module, reaching the storage page records kNoGraphicFormats and leaves the format
    // list empty. Finish then adds kGraphicFailed and closes the wizard, with no stream made
    // ready.
    open(test_graphics::GreyOf(test_graphics::Pattern(16, 16)), nullptr);
    dialog->next();
    dialog->next();
    EXPECT_EQ(prompts.messageNumbers(), std::vector<int>{messages::kNoGraphicFormats});
    EXPECT_EQ(control<QComboBox>(dialog->storagePage(), storage::kFormat)->count(), 0);
    dialog->button(QWizard::FinishButton)->click();
    EXPECT_EQ(prompts.messageNumbers(), (std::vector<int>{messages::kNoGraphicFormats, messages::kGraphicFailed}));
    EXPECT_FALSE(dialog->isVisible()) << "the wizard closes after 604";
    EXPECT_FALSE(wizard->streamReady());
}

TEST_F(GraphicWizardTest, PreviewsScrollNoFurtherThanThePicture) {
    open(1500, 900);
    PicturePreview *preview = dialog->rotationPage()->preview();
    // Pending events are processed first so the preview has been laid out before its viewport size
    // is read.
    QApplication::processEvents();
    QScrollBar *across = preview->horizontalScrollBar();
    QScrollBar *down = preview->verticalScrollBar();
    // The scroll range is the picture size less the visible part, so scrolling stops at the
    // picture's edge.
    EXPECT_EQ(across->maximum(), 1500 - preview->viewport()->width());
    EXPECT_EQ(down->maximum(), 900 - preview->viewport()->height());
    // QScrollBar clamps a value beyond its maximum, so this shows the maximum itself is the limit.
    across->setValue(100000);
    EXPECT_EQ(across->value(), across->maximum());
    // A picture smaller than the frame does not scroll at all.
    control<QRadioButton>(dialog->rotationPage(), rotation::kZero)->click();
    dialog->next();
    width()->setFocus();
    width()->selectAll();
    typeText(width(), QStringLiteral("10"));
    control<QPushButton>(dialog->sizePage(), size_page::kApply)->click();
    QApplication::processEvents();
    EXPECT_EQ(dialog->sizePage()->preview()->horizontalScrollBar()->maximum(), 0);
}

// Command 32814 from the main window, answered page by page as a user would.
class GraphicCommandTest : public WindowTest {
protected:
    void SetUp() override {
        // The base SetUp runs first, because the steps below use its folders.
        WindowTest::SetUp();
        // The compression plug-in is the program folder's, as installed.
        fs::create_symlink(fs::path(KDX_TEST_APP_DIR) / "Datacompress.so", app() / "Datacompress.so");
        useCommandLinePort();
        window = std::make_unique<MainWindow>();
        window->show();
        const fs::path file = root_ / "logo.png";
        // The 30 by 20 picture is written as a mono PNG, and the open prompt is set to return that
        // file.
        images::WriteMonoPng(file, meant);
        prompts.fileToOpen = QString::fromStdString(file.string());
    }

    const images::MonoImage meant = test_graphics::Pattern(30, 20);
    std::unique_ptr<MainWindow> window;
};

TEST_F(GraphicCommandTest, GoesThroughTheWizardToThePrinter) {
    DialogScript script;
    // The handler is keyed to the rotation dialog's number and drives all three pages, because the
    // wizard is a single dialog.
    script.then(rotation::kDialog, [](QDialog &dialog) {
        auto &wizard = static_cast<QWizard &>(dialog);
        qtcommon::ControlOf<QRadioButton>(&wizard, rotation::kQuarter)->click();
        wizard.next();
        wizard.next();
        // Index 1 sits between BMP and PNG in the format list.
        qtcommon::ControlOf<QComboBox>(&wizard, storage::kFormat)->setCurrentIndex(1);  // GRF
        wizard.button(QWizard::FinishButton)->click();
    });
    window->runCommand(kCommandGraphicDownload);

    EXPECT_EQ(prompts.messageNumbers(), std::vector<int>{messages::kGraphicSent});
    ASSERT_EQ(prompts.files.size(), 1u);
    EXPECT_EQ(prompts.files[0].title, QStringLiteral("打开图形文件"));
    EXPECT_TRUE(prompts.files[0].filter.startsWith(QStringLiteral("All Image Files (")));
    // One object lands in flash, named from the default "LOGO" plus the chosen format's extension.
    const auto stored = printer->objects(emulator::Memory::Flash);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].name, "LOGO.GRF");
    // Turned a quarter clockwise: 20 dots wide, whole bytes as GRF rows are.
    images::MonoImage turned = images::MonoImage::blank(20, 30);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            if (meant.ink(x, y)) turned.setInk(19 - y, x);
    EXPECT_EQ(stored[0].picture, test_graphics::PrinterPicture(turned, 24));
    // The session's command buffer is empty again once the stream has been sent.
    EXPECT_TRUE(GlyphmillSession::current().downloadJob.CommandBuffer.empty());
}

TEST_F(GraphicCommandTest, CancelOnAnyPageAfterASuccessfulRunSendsNothing) {
    {
        DialogScript script;
        script.then(rotation::kDialog, [](QDialog &dialog) {
            auto &wizard = static_cast<QWizard &>(dialog);
            wizard.next();
            wizard.next();
            wizard.button(QWizard::FinishButton)->click();
        });
        window->runCommand(kCommandGraphicDownload);
    }
    ASSERT_EQ(prompts.messageNumbers(), std::vector<int>{messages::kGraphicSent});
    const std::size_t streams = printer->receivedStreams().size();
    // page is the number of Next presses before Cancel, so Cancel is pressed on each of the three
    // pages.
    for (int page = 0; page < 3; ++page) {
        DialogScript script;
        script.then(rotation::kDialog, [page](QDialog &dialog) {
            auto &wizard = static_cast<QWizard &>(dialog);
            for (int next = 0; next < page; ++next) wizard.next();
            wizard.button(QWizard::CancelButton)->click();
        });
        window->runCommand(kCommandGraphicDownload);
    }
    EXPECT_EQ(printer->receivedStreams().size(), streams) << "nothing sent after Cancel";
    // Cancel records no message, so the only message is the first run's kGraphicSent.
    EXPECT_EQ(prompts.messageNumbers(), std::vector<int>{messages::kGraphicSent});
}

TEST_F(GraphicCommandTest, AFileThatIsNoPictureStopsTheCommand) {
    // The file has a picture's extension but text contents. The command stops with kNotAPicture
    // before any wizard opens, so the script sees no dialog.
    prompts.fileToOpen = QString::fromStdString(writeFile("notes.png", "no picture here").string());
    DialogScript script;  // no wizard opens
    window->runCommand(kCommandGraphicDownload);
    EXPECT_EQ(prompts.messageNumbers(), std::vector<int>{messages::kNotAPicture});
    EXPECT_TRUE(script.seen.empty());
    EXPECT_TRUE(printer->receivedStreams().empty());
}

}  // namespace
