// The bitmap-font generation dialog, its progress window and its preview, offscreen, with the
// installed fonts, the real language modules and emulated printers on loopback: what a user
// does with it, from the menu to the printer's memory or a saved file.
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <atomic>
#include <fstream>
#include <iterator>
#include <thread>

#include "fonts/freetype_rasteriser.h"
#include "glyphmill/dialogs/window/main_window_rules.h"
#include "glyphmill/settings/language_file.h"
#include "glyphmill/settings/phrases.h"
#include "glyphmill/settings/text_catalogue.h"
#include "glyphmill/ui/dialogs/font_generation_dialog.h"
#include "glyphmill/ui/dialogs/font_page.h"
#include "glyphmill/ui/dialogs/font_preview_dialog.h"
#include "glyphmill/ui/dialogs/save_page.h"
#include "qtcommon/qt_text.h"
#include "link/transactions/transactions.h"
#include "modules/host/language_module.h"
#include "printer/bitmap_font.h"
#include "printer/language_profile.h"
#include "printer/module_front.h"
#include "tests/glyphmill_ui/window_fixture.h"

using namespace glyphmill;
using namespace ui_tests;
using emulator::Memory;

namespace {

namespace generation = texts::font_generation;
namespace page1 = texts::font_page;
namespace page2 = texts::save_page;
namespace preview = texts::font_preview;

// The Chinese face used by the tests below; none of them skips when it is not installed.
constexpr char kChineseFace[] = "WenQuanYi Micro Hei";

// Reads a whole file in binary; a file that cannot be opened gives an empty string, because its
// stream iterators yield nothing.
std::string readBytes(const fs::path &file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Looks up a control by its number and reports a missing one with that number. It uses EXPECT
// because ASSERT cannot be used in a function that returns a value, so null comes back instead.
template <typename T>
T *control(QWidget *root, int number) {
    T *found = qtcommon::ControlOf<T>(root, number);
    EXPECT_NE(found, nullptr) << "no control " << number;
    return found;
}

// findText needs an exact match; -1 fails here and returns before the index is set.
void choose(QComboBox *list, const QString &entry) {
    ASSERT_NE(list, nullptr);
    const int index = list->findText(entry);
    ASSERT_GE(index, 0) << entry.toStdString() << " is not listed";
    list->setCurrentIndex(index);
}

// The text goes in as keys through the combo's line edit, so any validator on it sees every
// character.
void typeOver(QComboBox *list, const QString &text) {
    ASSERT_NE(list, nullptr);
    list->lineEdit()->selectAll();
    typeText(list->lineEdit(), text);
}

// The choices of a font as the dialog's pages are set to them.
struct FontChoices {
    QString face = "DejaVu Sans";
    QString size = "18";  // 24 dots at 96 dots per inch
    int group = 0;        // ISO 8859
    int set = 0;
    QString width = "24";
    QString height = "24";
};

// The character-set index is set after the group, so it indexes the list as that group leaves it.
// The cell sizes are typed over on the save page.
void setPages(FontGenerationDialog &dialog, const FontChoices &choices) {
    QWidget *font = dialog.fontPage();
    choose(control<QComboBox>(font, page1::kFace), choices.face);
    choose(control<QComboBox>(font, page1::kSize), choices.size);
    control<QComboBox>(font, page1::kGroup)->setCurrentIndex(choices.group);
    control<QComboBox>(font, page1::kCharset)->setCurrentIndex(choices.set);
    QWidget *save = dialog.savePage();
    typeOver(control<QComboBox>(save, page2::kWidth), choices.width);
    typeOver(control<QComboBox>(save, page2::kHeight), choices.height);
}

// The font the bitmap-font pipeline prepares for those choices, apart from any dialog.
struct PipelineFont {
    // Module and face are kept beside the prepared font because pipelineStream still needs the
    // face to render and the module to build the stream after pipelineFont has returned.
    std::unique_ptr<kdx::LanguageModule> module;
    std::unique_ptr<fonts::GlyphRasteriser> face;
    std::unique_ptr<printer::PreparedBitmapFont> font;
};

// Builds the font the same way the dialog should, so that the tests can compare the dialog's
// output with it byte for byte.
PipelineFont pipelineFont(const std::string &language, const FontChoices &choices, int dotsPerInch,
                          const std::u16string &name, uint16_t fontId = 0) {
    PipelineFont made;
    made.module = test_printers::loadModule(language);
    // The capabilities decide the default encoding written into the request below.
    const fonts::BitmapFontCapabilities prop = *printer::ModuleFront(*made.module).fontCapabilities();
    printer::BitmapFontRequest request;
    request.group = choices.group;
    request.set = choices.set;
    request.encoding = prop.defaultEncoding();
    request.name = name;
    request.fontId = fontId;
    fonts::FontChoice choice;
    choice.family = choices.face.toStdString();
    // The size string is read as points, for example "18" as 18.0, drawn at the given dots per
    // inch.
    choice.points = choices.size.toDouble();
    choice.dotsPerInch = dotsPerInch;
    made.face = fonts::OpenInstalledFont(choice);
    made.font =
        printer::PrepareBitmapFont(request, prop, language, fs::path(GLYPHMILL_XML_DIR) / "Setting.xml", *made.face);
    // The cell comes from the typed strings, so "24" and "24" give a 24 by 24 cell.
    made.font->setCell(choices.width.toInt(), choices.height.toInt());
    return made;
}

// The stream the bitmap-font pipeline builds for those choices, apart from any dialog.
std::string pipelineStream(const std::string &language, const FontChoices &choices, int dotsPerInch,
                           const std::u16string &name, uint16_t fontId = 0) {
    // Renders every glyph of the prepared font and builds the stream for Flash.
    const PipelineFont made = pipelineFont(language, choices, dotsPerInch, name, fontId);
    const auto glyphs = printer::RenderBitmapFont(*made.font, *made.face);
    const auto stream = printer::BitmapFontStream(*made.module, *made.font, *glyphs, printer::Memory::Flash);
    EXPECT_TRUE(stream.has_value()) << stream.cause();
    // A failed build is reported by the EXPECT above, and an empty string is returned so the
    // comparisons fail too.
    return stream ? std::string(stream->begin(), stream->end()) : std::string();
}

// A real face whose drawing holds at its 100th glyph until the gate opens, so that a test can
// press Cancel while the glyphs are being drawn.
class GatedFace : public fonts::GlyphRasteriser {
public:
    // Forwards everything to the wrapped face; only draw() adds the hold.
    GatedFace(std::unique_ptr<fonts::GlyphRasteriser> face, std::shared_ptr<std::atomic<bool>> gate)
        : face_(std::move(face)), gate_(std::move(gate)) {}
    // Metrics and advances pass straight through, so only the timing of drawing differs from the
    // real face.
    fonts::TextMetrics metrics() const override { return face_->metrics(); }
    int advance(char32_t character) override { return face_->advance(character); }
    fonts::DrawnGlyph draw(char32_t character, fonts::CellBitmap &cell) override {
        // drawn_ reaches 100 only once per face, so only that call is held; every other call goes
        // straight through.
        if (++drawn_ == 100)
            while (!*gate_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return face_->draw(character, cell);
    }

private:
    std::unique_ptr<fonts::GlyphRasteriser> face_;
    std::shared_ptr<std::atomic<bool>> gate_;
    int drawn_ = 0;
};

// Dialog tests on the emulated printer, either through the menu or with the dialog built directly.
class FontGenerationTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        useCommandLinePort();
    }

    // The dialog as the menu command opens it, over the bound language; shown, not modal, so
    // that the test can press its buttons and answer the dialogs they open.
    std::unique_ptr<FontGenerationDialog> openDialog(RasteriserFactory faces = fonts::OpenInstalledFont) {
        // Builds the model and context from the session as the menu command would, but at a fixed
        // 96 dots per inch. That is why the tests that use openDialog pass 96 to pipelineStream.
        GlyphmillSession &session = GlyphmillSession::current();
        const fonts::BitmapFontCapabilities prop = *printer::ModuleFront(*session.module()).fontCapabilities();
        model = std::make_unique<FontGenerationModel>(prop, session.print.cmdType,
                                                      session.programFolder / "XML" / "Setting.xml",
                                                      fonts::InstalledFamilies(), true, 96);
        // The context ties the dialog to the session's printer link, module, language, memory,
        // download job and link status, so a download lands on the emulated printer and in the
        // session's job.
        DownloadContext context;
        context.printer = session.link().printer();
        context.module = session.module();
        context.language = session.print.cmdType;
        context.memory = session.print.memory;
        context.job = &session.downloadJob;
        context.status = &session.linkStatus();
        // The tab captions are passed in here as "Font" and "Save", while the menu-built dialog
        // takes "Save Properties" from the language file.
        auto dialog = std::make_unique<FontGenerationDialog>(*model, context, std::move(faces),
                                                             std::vector<std::u16string>{u"Font", u"Save"});
        // show() returns at once, unlike a modal run, so the test keeps control.
        dialog->show();
        return dialog;
    }

    // A missing or disabled button ends the test. click() runs the action straight away, and any
    // live DialogScript answers the dialogs it opens.
    void press(FontGenerationDialog &dialog, int button) {
        auto *found = control<QPushButton>(&dialog, button);
        ASSERT_TRUE(found && found->isEnabled());
        found->click();
    }

    // Runs the menu command; `use` acts on the dialog it opens and closes it.
    void runFromMenu(const std::function<void(FontGenerationDialog &)> &use) {
        // The window is local, so each call gets a fresh window built over the current language.
        MainWindow window;
        window.show();
        DialogScript script;
        script.then(generation::kDialog, [&](QDialog &shown) {
            auto *dialog = qobject_cast<FontGenerationDialog *>(&shown);
            ASSERT_NE(dialog, nullptr);
            use(*dialog);
            // Closing the dialog from the script lets runCommand return.
            dialog->close();
        });
        window.runCommand(kCommandBitmapFont);
        // The window's logical dots per inch, read after the command; the KDXA test builds its
        // expected stream with it.
        dotsPerInch = window.logicalDpiY();
    }

    // The sorted names in the test folder, taken before and after an action to show that nothing
    // was written.
    std::vector<std::string> fileNames() const {
        std::vector<std::string> names;
        for (const auto &entry : fs::directory_iterator(root_)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Held by the fixture so the model lives for the whole test; each openDialog replaces it.
    std::unique_ptr<FontGenerationModel> model;
    int dotsPerInch = 96;
};

// The state each language should give the two pages, in the order they are checked.
struct LanguageState {
    const char *language;
    int groups;
    bool mbcsChecked, mbcsEnabled, unicodeEnabled;
    bool pitchEnabled, intervalEnabled;
    QString name;
    bool nameEnabled, numberEnabled, subsetEnabled;
};

TEST_F(FontGenerationTest, MenuOpensTheDialogWithTheLanguagesChoices) {
    // KDXA takes its name from the font number, so its name field is disabled, its number list
    // enabled and its proposed name "A00".
    const LanguageState states[] = {
        {"KDXZ", 10, false, false, true, true, false, "FONT", true, false, true},
        {"KDXA", 11, true, true, false, false, true, "A00", false, true, false},
        {"KDXE", 10, true, true, false, true, true, "a", true, false, false},
    };
    for (const LanguageState &state : states) {
        SCOPED_TRACE(state.language);
        // Sets the language before the menu command, so the window built in runFromMenu opens the
        // dialog over it.
        useLanguage(state.language);
        runFromMenu([&](FontGenerationDialog &dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Create and Download Bitmap Font"));
            EXPECT_EQ(dialog.tabs()->tabText(0), QStringLiteral("Font"));
            EXPECT_EQ(dialog.tabs()->tabText(1), QStringLiteral("Save Properties"));
            QWidget *font = dialog.fontPage();
            EXPECT_EQ(control<QComboBox>(font, page1::kGroup)->count(), state.groups);
            EXPECT_EQ(control<QComboBox>(font, page1::kStyle)->itemText(3), QStringLiteral("Bold Italic"));
            EXPECT_EQ(control<QComboBox>(font, page1::kSize)->count(), 16);  // no Chinese size names in English
            EXPECT_EQ(control<QComboBox>(font, page1::kSize)->currentText(), QStringLiteral("12"));
            EXPECT_EQ(control<QComboBox>(font, page1::kCharset)->currentText(), QStringLiteral("ISO 8859-1 Latin-1"));
            // The sample picture is drawn when the dialog opens, without any action.
            EXPECT_FALSE(control<QLabel>(font, page1::kSample)->pixmap().isNull());

            QWidget *save = dialog.savePage();
            EXPECT_EQ(control<QRadioButton>(save, page2::kMbcs)->isChecked(), state.mbcsChecked);
            EXPECT_EQ(control<QRadioButton>(save, page2::kMbcs)->isEnabled(), state.mbcsEnabled);
            EXPECT_EQ(control<QRadioButton>(save, page2::kUnicode)->isEnabled(), state.unicodeEnabled);
            EXPECT_TRUE(control<QCheckBox>(save, page2::kFixedPitch)->isChecked());
            EXPECT_EQ(control<QCheckBox>(save, page2::kFixedPitch)->isEnabled(), state.pitchEnabled);
            EXPECT_EQ(control<QLineEdit>(save, page2::kStart)->isEnabled(), state.intervalEnabled);
            EXPECT_EQ(control<QLineEdit>(save, page2::kStart)->text(), QStringLiteral("20"));
            EXPECT_EQ(control<QComboBox>(save, page2::kWidth)->currentText(), QStringLiteral("16"));
            EXPECT_EQ(control<QLineEdit>(save, page2::kName)->text(), state.name);
            EXPECT_EQ(control<QLineEdit>(save, page2::kName)->isEnabled(), state.nameEnabled);
            EXPECT_EQ(control<QComboBox>(save, page2::kNumber)->isEnabled(), state.numberEnabled);
            auto *subset = control<QCheckBox>(save, page2::kSubset);
            EXPECT_EQ(subset->isEnabled(), state.subsetEnabled);
            // A language that takes whole sets only says so beside the greyed-out choice.
            EXPECT_EQ(control<QLabel>(save, page2::kSubsetUnavailable)->isVisibleTo(save), !state.subsetEnabled);
            EXPECT_EQ(subset->toolTip().contains(QStringLiteral("whole character sets")), !state.subsetEnabled);

            // Enter and Esc leave the dialog open.
            for (const int key : {Qt::Key_Escape, Qt::Key_Return}) {
                // The key is sent straight to the dialog, and the dialog must still be visible
                // after both Escape and Return.
                QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
                QApplication::sendEvent(&dialog, &press);
                EXPECT_TRUE(dialog.isVisible()) << key;
            }
        });
        // No language brings a message box when the dialog opens.
        EXPECT_TRUE(prompts.messages.empty());
    }
}

TEST_F(FontGenerationTest, KdxaNewcomerMakesAChineseFontAndLooksAtItsPages) {
    // A KDXA printer replaces the default one, the port is pointed at it, then the language is
    // bound.
    printer.reset();
    printer = test_printers::startPrinter("KDXA");
    useCommandLinePort();
    useLanguage("KDXA");
    const FontChoices chinese{kChineseFace, "18", 10, 0, "24", "24"};  // "Asia": GB2312
    runFromMenu([&](FontGenerationDialog &dialog) {
        setPages(dialog, chinese);
        QWidget *save = dialog.savePage();
        // Choosing number 7 renames the font A07, and the expected stream below is built with name
        // A07 and id 7.
        choose(control<QComboBox>(save, page2::kNumber), "7");
        EXPECT_EQ(control<QLineEdit>(save, page2::kName)->text(), QStringLiteral("A07"));
        {
            // The block ends the preview script before Download is pressed.
            DialogScript pages;
            pages.then(preview::kDialog, [](QDialog &shown) {
                auto *previewDialog = qobject_cast<FontPreviewDialog *>(&shown);
                ASSERT_NE(previewDialog, nullptr);
                // 16 cells of 24 dots and 17 lines each way, unscaled.
                EXPECT_EQ(previewDialog->picture()->pixmap().size(), QSize(401, 401));
                EXPECT_FALSE(control<QPushButton>(&shown, preview::kFirst)->isEnabled());
                EXPECT_FALSE(control<QPushButton>(&shown, preview::kPrevious)->isEnabled());
                click(shown, preview::kNext);
                // Next moves from page 1 to page 2 of 72.
                EXPECT_EQ(control<QLabel>(&shown, preview::kPageNumber)->text(), QStringLiteral("2 / 72"));
                // From B0 to F7 inclusive is 0xF7 − 0xB0 + 1 = 72 lead bytes, so 72 pages.
                click(shown, preview::kLast);  // one page per lead byte, B0 to F7
                EXPECT_EQ(control<QLabel>(&shown, preview::kPageNumber)->text(), QStringLiteral("72 / 72"));
                EXPECT_FALSE(control<QPushButton>(&shown, preview::kNext)->isEnabled());
                EXPECT_FALSE(control<QPushButton>(&shown, preview::kLast)->isEnabled());
                EXPECT_TRUE(control<QPushButton>(&shown, preview::kFirst)->isEnabled());
                click(shown, texts::kOk);
            });
            press(dialog, generation::kPreview);
        }
        press(dialog, generation::kDownload);
    });
    ASSERT_EQ(prompts.messageNumbers(), std::vector<int>{messages::kBitmapFontSent});
    // Built at the window's own dots per inch, as the menu's dialog draws.
    const std::string expected = pipelineStream("KDXA", chinese, dotsPerInch, u"A07", 7);
    ASSERT_FALSE(printer->receivedStreams().empty());
    // The printer receives queries as well, and the font stream must be among them exactly once.
    EXPECT_EQ(std::ranges::count(printer->receivedStreams(), expected), 1);
    EXPECT_EQ(printer->objects(Memory::Flash).size(), 1u);
    EXPECT_TRUE(glyphmill::GlyphmillSession::current().downloadJob.CommandBuffer.empty());
}

TEST_F(FontGenerationTest, KdxzChineseFontDownloadedSavedAndSentAgainIsTheSameStream) {
    const FontChoices chinese{kChineseFace, "18", 2, 2, "24", "24"};  // "ANSI": code page 936, in Unicode
    // Built directly, at 96 dots per inch, on the fixture's KDXZ printer.
    auto dialog = openDialog();
    setPages(*dialog, chinese);
    {
        DialogScript pages;
        pages.then(preview::kDialog, [](QDialog &shown) {
            EXPECT_TRUE(control<QPushButton>(&shown, preview::kNext)->isEnabled());
            // The label reads "n / m"; section(' ', 2) takes its third space-separated field, so
            // "1 / 90" gives "90".
            const QString count = control<QLabel>(&shown, preview::kPageNumber)->text().section(' ', 2);
            EXPECT_GT(count.toInt(), 80);  // 256 characters a page
            click(shown, texts::kOk);
        });
        press(*dialog, generation::kPreview);
    }
    press(*dialog, generation::kDownload);
    ASSERT_EQ(prompts.messageNumbers(), std::vector<int>{messages::kBitmapFontSent});
    // 96 matches the model that openDialog builds; "FONT" is the name KDXZ proposes.
    const std::string expected = pipelineStream("KDXZ", chinese, 96, u"FONT");
    const std::vector<std::string> received = printer->receivedStreams();
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(std::ranges::count(received, expected), 1) << "the font among the queries that confirm it";
    ASSERT_EQ(printer->objects(Memory::Flash).size(), 1u);

    // Saving on the same dialog after the download adds one more message to the list.
    const fs::path file = root_ / "chinese.ZKZ";
    prompts.filesToSave = {QString::fromStdString(file.string())};
    press(*dialog, generation::kSave);
    ASSERT_EQ(prompts.messageNumbers(), (std::vector<int>{messages::kBitmapFontSent, messages::kFontFileSaved}));
    ASSERT_EQ(prompts.saves.size(), 1u);
    EXPECT_EQ(prompts.saves[0].title, QStringLiteral("保存点阵字体文件"));
    EXPECT_EQ(prompts.saves[0].filter, QStringLiteral("KDXZ Font (*.ZKZ)"));
    // The proposed file name is made of the language, the encoding, the character set and the
    // filter's extension.
    EXPECT_EQ(prompts.saves[0].proposedName, QStringLiteral("KDXZ_Unicode_Code page 936 (GBK).ZKZ"));
    const std::string saved = readBytes(file);
    // Compared with == so a mismatch reports only the size, not the bytes.
    EXPECT_TRUE(saved == expected) << saved.size() << " bytes";

    // The saved file sent unchanged gives the printer the same bytes.
    const platform::Outcome sent = printer_link::SendTransaction(
        glyphmill::GlyphmillSession::current().link().port(), reinterpret_cast<const uint8_t *>(saved.data()), saved.size());
    // The saved bytes are sent over the session's port directly, without the dialog.
    ASSERT_TRUE(sent) << sent.cause();
    // Waits up to ten seconds for exactly one more stream than the printer had before.
    ASSERT_TRUE(printer->waitUntil([&] { return printer->receivedStreams().size() == received.size() + 1; },
                                   std::chrono::seconds(10)));
    EXPECT_TRUE(printer->receivedStreams().back() == expected);
}

// The other languages of the same font command family take the same Chinese font.
TEST_F(FontGenerationTest, KdxtAndKdxcTakeTheChineseFontToo) {
    // Group 2 and set 2, the same Chinese choices as the KDXZ test above.
    const FontChoices chinese{kChineseFace, "18", 2, 2, "24", "24"};
    for (const char *language : {"KDXT", "KDXC"}) {
        SCOPED_TRACE(language);
        // Messages are cleared for each pass, since each pass expects only its own.
        prompts.messages.clear();
        printer.reset();
        // Each language gets its own printer, with the port pointed at it before the language is
        // bound.
        printer = test_printers::startPrinter(language);
        useCommandLinePort();
        useLanguage(language);
        auto dialog = openDialog();
        setPages(*dialog, chinese);
        press(*dialog, generation::kDownload);
        ASSERT_EQ(prompts.messageNumbers(), std::vector<int>{messages::kBitmapFontSent});
        ASSERT_FALSE(printer->receivedStreams().empty());
        // Each language's stream must match that language's pipeline stream exactly once.
        EXPECT_EQ(std::ranges::count(printer->receivedStreams(), pipelineStream(language, chinese, 96, u"FONT")), 1);
        EXPECT_EQ(printer->objects(Memory::Flash).size(), 1u);
    }
}

TEST_F(FontGenerationTest, CancelWhileDrawingSendsAndWritesNothing) {
    auto gate = std::make_shared<std::atomic<bool>>(false);
    // Every face the dialog opens is wrapped in a GatedFace that shares the one gate.
    auto dialog = openDialog([gate](const fonts::FontChoice &choice) {
        return std::make_unique<GatedFace>(fonts::OpenInstalledFont(choice), gate);
    });
    // The folder's contents are taken before anything is pressed, so the last check can prove that
    // nothing was created.
    const std::vector<std::string> before = fileNames();
    // The drawing window is captioned by what the glyphs are drawn for.
    const fs::path file = GlyphmillSession::current().languageFile;
    // The caption for saving comes from the language file's "Dlg151" section; .value() throws if
    // that section is absent.
    const QString saving = qtcommon::QtText(SectionTexts(file, "Dlg151", 1).value().front());
    const QString downloading = qtcommon::QtText(LookupPhrase(file, Phrase::DownloadDrawing));
    ASSERT_FALSE(downloading.isEmpty());
    // The two captions must differ, or the caption check could not tell Save from Download.
    ASSERT_NE(saving, downloading);
    QString caption;
    // Checks that the Cancel button carries its own number and records the caption. Only then does
    // it open the gate, so the drawing is still held at its 100th glyph when Cancel is pressed.
    const auto cancelDrawing = [gate, &caption](QDialog &shown) {
        EXPECT_EQ(qtcommon::ControlNumber(qtcommon::ControlOf<QPushButton>(&shown, texts::kCancel)), texts::kCancel);
        caption = shown.windowTitle();
        click(shown, texts::kCancel);
        *gate = true;
    };
    // Save first, then Download, on the same dialog.
    for (const auto &[action, expectedCaption] : {std::pair{generation::kSave, saving}, std::pair{generation::kDownload, downloading}}) {
        SCOPED_TRACE(action);
        *gate = false;
        // A save path is supplied for both passes, and the final file check shows that it is never
        // written.
        prompts.filesToSave = {QString::fromStdString((root_ / "font.ZKZ").string())};
        DialogScript script;
        script.then(texts::render_progress::kDialog, cancelDrawing);
        press(*dialog, action);
        EXPECT_EQ(caption, expectedCaption);
    }
    // A cancelled drawing brings no message, either for saving or for downloading.
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(fileNames(), before);  // no font, no half-written file
    EXPECT_TRUE(printer->receivedStreams().empty());
    EXPECT_TRUE(glyphmill::GlyphmillSession::current().downloadJob.CommandBuffer.empty());
    EXPECT_TRUE(printer->objects(Memory::Flash).empty());
}

// A path in a folder that does not exist fails, and the save prompt comes back for the second
// path.
TEST_F(FontGenerationTest, FileThatCannotBeCreatedKeepsTheSaveDialogOpen) {
    auto dialog = openDialog();
    const FontChoices latin{"DejaVu Sans", "12", 0, 0, "16", "16"};
    setPages(*dialog, latin);
    const fs::path good = root_ / "latin.ZKZ";
    prompts.filesToSave = {QString::fromStdString((root_ / "missing" / "latin.ZKZ").string()),
                           QString::fromStdString(good.string())};
    press(*dialog, generation::kSave);
    ASSERT_EQ(prompts.messageNumbers(), (std::vector<int>{messages::kCannotCreateFile, messages::kFontFileSaved}));
    // The success message uses the information icon.
    EXPECT_EQ(prompts.messages[1].icon, MessageIcon::Information);
    // What was saved is the same as the pipeline's stream for those choices.
    EXPECT_TRUE(readBytes(good) == pipelineStream("KDXZ", latin, 96, u"FONT"));
}

TEST_F(FontGenerationTest, FailuresShowTheirMessageWithTheCause) {
    // One failure: how it is set up, which button brings it, which message it shows and a part of
    // its cause.
    struct Case {
        const char *what;
        std::function<void()> arrange;
        int action;
        int message;
        const char *cause;
    };
    // Cases run in order on one fixture, so the silent fault is set on the small printer from the
    // first case, and the last case saves to a file without the printer.
    const Case cases[] = {
        {"printer memory too small",
         [&] {
             printer.reset();
             // A printer started with 1024 as its second argument replaces the default.
             printer = test_printers::startPrinter("KDXZ", 1024);
             useCommandLinePort();
         },
         generation::kDownload, messages::kNotEnoughPrinterMemory, "bytes free"},
        {"printer silent",
         [&] {
             printer->setFault(emulator::Fault::parse("no-answer"));
             // A 200 ms reply wait makes the unanswered query fail quickly.
             glyphmill::GlyphmillSession::current().link().setReplyWait(std::chrono::milliseconds(200));
         },
         generation::kDownload, messages::kOutOfMemory, "free-memory query"},
        {"module builds nothing",  // KDXC printers keep fonts in FLASH only
         [&] {
             useLanguage("KDXC");
             // Flash is the only memory KDXC keeps fonts in, so asking for RAM leaves the module
             // nothing to build.
             GlyphmillSession::current().print.memory = printer_link::Memory::Ram;
             prompts.filesToSave = {QString::fromStdString((root_ / "font.ZKC").string())};
         },
         generation::kSave, messages::kFontSaveFailed, ""},
    };
    // The detail must not be empty. An empty cause, as in the last case, matches any detail, so
    // only that first check applies to it.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        prompts.messages.clear();
        c.arrange();
        auto dialog = openDialog();
        press(*dialog, c.action);
        ASSERT_EQ(prompts.messageNumbers(), std::vector<int>{c.message});
        EXPECT_FALSE(prompts.messages[0].detail.isEmpty());
        EXPECT_TRUE(prompts.messages[0].detail.contains(QString::fromUtf8(c.cause)))
            << prompts.messages[0].detail.toStdString();
        EXPECT_TRUE(printer->objects(Memory::Flash).empty());
        // No case leaves the .ZKC file behind, even the one that was asked to save it.
        EXPECT_FALSE(fs::exists(root_ / "font.ZKC"));
    }
}

TEST_F(FontGenerationTest, TabMovesTheFocusAsTheDialogSays) {
    auto dialog = openDialog();
    // Made active so that focusWidget follows the Tab presses below.
    dialog->activateWindow();
    // The key is sent to the given widget directly, so each press starts from a known control.
    const auto tab = [](QWidget *from) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(from, &press);
    };
    // Tab from the character-set list goes to Preview, and Tab from Download wraps round to the
    // face list.
    tab(dialog->fontPage()->charsetList());
    EXPECT_EQ(dialog->focusWidget(), qtcommon::ControlOf<QPushButton>(dialog.get(), generation::kPreview));
    tab(qtcommon::ControlOf<QPushButton>(dialog.get(), generation::kDownload));
    EXPECT_EQ(dialog->focusWidget(), qtcommon::ControlOf<QComboBox>(dialog->fontPage(), page1::kFace));
    // On the save page, Tab from Download goes to the Unicode choice, and from the name field back
    // to Preview.
    dialog->tabs()->setCurrentWidget(dialog->savePage());
    tab(qtcommon::ControlOf<QPushButton>(dialog.get(), generation::kDownload));
    EXPECT_EQ(dialog->focusWidget(), qtcommon::ControlOf<QRadioButton>(dialog->savePage(), page2::kUnicode));
    tab(dialog->savePage()->nameEdit());
    EXPECT_EQ(dialog->focusWidget(), qtcommon::ControlOf<QPushButton>(dialog.get(), generation::kPreview));
}

TEST_F(FontGenerationTest, CellFieldsKeepWhatIsTypedAndNothingElse) {
    auto dialog = openDialog();
    auto *width = control<QComboBox>(dialog->savePage(), page2::kWidth);
    auto *height = control<QComboBox>(dialog->savePage(), page2::kHeight);
    // The fields keep only digits: "2x5" becomes "25".
    typeOver(width, "20");
    typeOver(height, "2x5");
    EXPECT_EQ(width->currentText(), QStringLiteral("20"));
    EXPECT_EQ(height->currentText(), QStringLiteral("25"));
    // An action reads the fields through their 1 to 200 rule and shows what it took.
    typeOver(width, "250");
    // The preview is answered with OK only so that the action runs.
    DialogScript script;
    script.then(preview::kDialog, [](QDialog &shown) { click(shown, texts::kOk); });
    press(*dialog, generation::kPreview);
    EXPECT_EQ(width->currentText(), QStringLiteral("16"));
    EXPECT_EQ(height->currentText(), QStringLiteral("25"));
}

// A size too large for the cell: after the save and after the download the line under the pages
// counts the glyphs the cell cut, as many as the pipeline cuts; for a few accented letters it
// offers what holds them, and the size that fits takes the line away. No message box comes of it.
TEST_F(FontGenerationTest, GlyphsTheCellCutsAreCountedUnderThePages) {
    // 24 points in a 16 × 16 cell cuts some glyphs.
    const FontChoices large{"DejaVu Sans", "24", 0, 0, "16", "16"};
    // RenderBitmapFont fills fit with the glyphs it cut; the count then forms the expected line.
    fonts::GlyphFit fit;
    {
        // The block drops the pipeline's font, face and module before the dialog is opened.
        const PipelineFont made = pipelineFont("KDXZ", large, 96, u"FONT");
        ASSERT_TRUE(printer::RenderBitmapFont(*made.font, *made.face, {}, &fit));
    }
    ASSERT_FALSE(fit.cut.empty());
    const QString counted = QStringLiteral("Glyphs cut by the 16 x 16 cell: %1.").arg(fit.cut.size());

    auto dialog = openDialog();
    // The line under the pages is hidden until an action has something to say.
    EXPECT_FALSE(dialog->fitLine()->isVisibleTo(dialog.get()));
    setPages(*dialog, large);
    prompts.filesToSave = {QString::fromStdString((root_ / "large.ZKZ").string())};
    press(*dialog, generation::kSave);
    EXPECT_EQ(prompts.messageNumbers(), std::vector<int>{messages::kFontFileSaved});
    EXPECT_TRUE(dialog->fitLine()->isVisibleTo(dialog.get()));
    const QString saidAfterSave = dialog->fitLine()->text();
    // startsWith, because the line may go on after the count.
    EXPECT_TRUE(saidAfterSave.startsWith(counted)) << saidAfterSave.toStdString();
    EXPECT_FALSE(saidAfterSave.contains(QStringLiteral("Characters not in the face")));

    press(*dialog, generation::kDownload);
    EXPECT_EQ(prompts.messageNumbers(), (std::vector<int>{messages::kFontFileSaved, messages::kBitmapFontSent}));
    // The download draws the same glyphs, so the line reads as it did after the save.
    EXPECT_EQ(dialog->fitLine()->text(), saidAfterSave);
    EXPECT_EQ(printer->objects(Memory::Flash).size(), 1u);

    // The accents of capitals and the cedilla at 18 points: a smaller size holds them.
    const fs::path subset = root_ / "accents.txt";
    std::ofstream(subset, std::ios::binary) << "\xc3\x80\xc3\x89\xc3\x87\xc3\xa7\xc3\x85";  // ÀÉÇçÅ
    // Subset mode is turned on, and the accents file is chosen through the open prompt.
    control<QCheckBox>(dialog->savePage(), page2::kSubset)->setChecked(true);
    prompts.fileToOpen = QString::fromStdString(subset.string());
    control<QPushButton>(dialog->savePage(), page2::kSubsetChoose)->click();
    // At 18 points some accented glyphs are still cut, and the line offers a size that holds them
    // all.
    choose(control<QComboBox>(dialog->fontPage(), page1::kSize), "18");
    prompts.filesToSave = {QString::fromStdString((root_ / "accents.ZKZ").string())};
    press(*dialog, generation::kSave);
    const QString accents = dialog->fitLine()->text();
    EXPECT_TRUE(accents.startsWith(QStringLiteral("Glyphs cut by the 16 x 16 cell: "))) << accents.toStdString();
    EXPECT_TRUE(accents.contains(QStringLiteral(". A size of "))) << accents.toStdString();
    EXPECT_TRUE(accents.endsWith(QStringLiteral(" holds every glyph."))) << accents.toStdString();

    // At 12 points every glyph fits, so the line is emptied and hidden.
    choose(control<QComboBox>(dialog->fontPage(), page1::kSize), "12");
    prompts.filesToSave = {QString::fromStdString((root_ / "accents.ZKZ").string())};
    press(*dialog, generation::kSave);
    EXPECT_FALSE(dialog->fitLine()->isVisibleTo(dialog.get())) << dialog->fitLine()->text().toStdString();
    EXPECT_TRUE(dialog->fitLine()->text().isEmpty());
    // Messages pile up over the test: two saves, the download, then one more save.
    EXPECT_EQ(prompts.messageNumbers(), (std::vector<int>{messages::kFontFileSaved, messages::kBitmapFontSent,
                                                          messages::kFontFileSaved, messages::kFontFileSaved}));
}

// A character the face lacks is counted too, in the interface language of the session.
TEST_F(FontGenerationTest, CharactersTheFaceLacksAreCountedUnderThePages) {
    const fs::path subset = root_ / "subset.txt";
    std::ofstream(subset, std::ios::binary) << "AB\xe4\xb8\xad";  // A, B and a Chinese character
    auto dialog = openDialog();
    setPages(*dialog, FontChoices{"DejaVu Sans", "8", 2, 2, "16", "16"});  // GBK, which holds all three
    QWidget *save = dialog->savePage();
    control<QCheckBox>(save, page2::kSubset)->setChecked(true);
    prompts.fileToOpen = QString::fromStdString(subset.string());
    control<QPushButton>(save, page2::kSubsetChoose)->click();
    prompts.filesToSave = {QString::fromStdString((root_ / "subset.ZKZ").string())};
    press(*dialog, generation::kSave);
    EXPECT_EQ(prompts.messageNumbers(), std::vector<int>{messages::kFontFileSaved});
    // Of A, B and the Chinese character, only one is counted as missing from the face.
    EXPECT_EQ(dialog->fitLine()->text(),
              QStringLiteral("Characters not in the face, shown as its empty box: 1. Choose a face that has them."));
}

// The save page's name field drops a refused comma as it is typed.
TEST_F(FontGenerationTest, NameRefusesWhatAPrintersNameFieldCannotCarry) {
    auto dialog = openDialog();
    QLineEdit *name = dialog->savePage()->nameEdit();
    name->clear();
    typeText(name, QStringLiteral("AB,C"));
    QCoreApplication::processEvents();
    EXPECT_EQ(name->text(), QStringLiteral("ABC"));  // the "," was refused, the keys after it were not
    // One refusal message for one refused character.
    ASSERT_EQ(prompts.messageNumbers(), std::vector<int>{messages::kNameCharacterRefused});
}

TEST_F(FontGenerationTest, LanguageFileWithoutTabCaptionsOpensNothing) {
    // The English language file in the test's program folder is rewritten.
    const fs::path english = app() / "XML" / "English.xml";
    std::string text = readBytes(english);
    const std::size_t from = text.find("<Tab>");
    const std::size_t to = text.find("</Tab>");
    ASSERT_TRUE(from != std::string::npos && to != std::string::npos);
    // "</Tab>" is 6 characters, so the erase runs from the opening tag to the end of the closing
    // one; only the first block is removed.
    text.erase(from, to + 6 - from);
    std::ofstream(english, std::ios::binary | std::ios::trunc) << text;
    MainWindow window;
    window.show();
    DialogScript script;  // nothing is expected to open
    window.runCommand(kCommandBitmapFont);
    // No dialog opens at all, and only the missing-texts message is shown.
    EXPECT_TRUE(script.seen.empty());
    ASSERT_EQ(prompts.messageNumbers(), std::vector<int>{messages::kMissingTexts});
}

TEST_F(FontGenerationTest, BrokenCharacterSetListsAreSaid) {
    // Setting.xml is replaced by a file with no character-set lists.
    std::ofstream(app() / "XML" / "Setting.xml") << "<ComType><Type>1</Type></ComType>\n";
    runFromMenu([](FontGenerationDialog &dialog) {
        // The dialog still opens, with an empty character-set list.
        EXPECT_EQ(control<QComboBox>(dialog.fontPage(), page1::kCharset)->count(), 0);
    });
    ASSERT_EQ(prompts.messageNumbers(), std::vector<int>{messages::kBadSettings});
    // The detail names the ISO lists that could not be read.
    EXPECT_TRUE(prompts.messages[0].detail.contains(QStringLiteral("ISO"))) << prompts.messages[0].detail.toStdString();
}

}  // namespace
