// Font Download of bitmap font files from the menu, answered dialog by dialog as a user would:
// fonts saved for one language sent to the printer of another, raw glyph files, files sent as
// they are, the preview of a file, and every refusal, against emulated printers on loopback.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cstring>

#include "fonts/code_range.h"
#include "fonts/font_image.h"
#include "fonts/freetype_rasteriser.h"
#include "glyphmill/dialogs/window/main_window_rules.h"
#include "glyphmill/settings/text_catalogue.h"
#include "glyphmill/ui/dialogs/font_preview_dialog.h"
#include "modules/common/indexed_payload.h"
#include "printer/bitmap_font.h"
#include "printer/bitmap_font_file.h"
#include "printer/module_front.h"
#include "tests/glyphmill_ui/window_fixture.h"

using namespace glyphmill;
using namespace ui_tests;
using emulator::Memory;

namespace {

namespace font_type = texts::font_type_dialog;
namespace mode = texts::download_mode;
namespace properties = texts::bitmap_font_set;
namespace preview = texts::font_preview;

// Finds a control of type T by its number below a widget. When none is found, it records a failure
// that does not stop the test and names the number. It returns the pointer either way.
template <typename T>
T *control(QWidget *root, int number) {
    T *found = qtcommon::ControlOf<T>(root, number);
    EXPECT_NE(found, nullptr) << "no control " << number;
    return found;
}

// Answers the font-type dialog by choosing the entry whose text is "Bitmap Font" and pressing OK.
// The ASSERTs inside this void helper return only from the helper, so a missing list or entry
// leaves the dialog unanswered.
void chooseBitmapFont(QDialog &dialog) {
    auto *list = control<QComboBox>(&dialog, font_type::kList);
    ASSERT_NE(list, nullptr);
    const int index = list->findText(QStringLiteral("Bitmap Font"));
    ASSERT_GE(index, 0);
    list->setCurrentIndex(index);
    click(dialog, texts::kOk);
}

// Builds a dialog-script action for the download-mode dialog. The action checks the default radio,
// clicks the given radio and then presses OK.
DialogScript::Action chooseMode(int radio) {
    return [radio](QDialog &dialog) {
        // Sending the file as it is is chosen when the dialog opens.
        EXPECT_TRUE(control<QRadioButton>(&dialog, mode::kSendUnchanged)->isChecked());
        control<QRadioButton>(&dialog, radio)->click();
        click(dialog, texts::kOk);
    };
}

// Selects the whole name field first, so the typed name replaces the prefilled one instead of
// being appended to it.
void typeName(QDialog &dialog, const QString &name) {
    auto *edit = control<QLineEdit>(&dialog, properties::kName);
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    typeText(edit, name);
}

// Copies the bytes unchanged into a string, zero bytes included, so files and streams can be
// compared as strings.
std::string text(const std::vector<uint8_t> &bytes) { return std::string(bytes.begin(), bytes.end()); }

// A raw glyph file of 16 x 16 glyphs: glyph k has its top-left dot inked when k is a multiple
// of 3, and its last byte holds k's low byte, so that no two neighbours are alike.
std::string rawGlyphs(std::size_t glyphs) {
    // Each 16 x 16 glyph takes 32 bytes at one bit per dot, so glyph k fills bytes k*32 to
    // k*32+31. 0x80 is the top bit of the first byte, and rawGlyphs(256) is 8,192 bytes.
    std::string file(glyphs * 32, '\0');
    for (std::size_t k = 0; k < glyphs; ++k) {
        if (k % 3 == 0) file[k * 32] = char(0x80);
        file[k * 32 + 31] = char(k & 0xFF);
    }
    return file;
}

// A font as KDXZ saves it: code page 936 in Unicode, only the characters of `subset`, from
// WenQuanYi Micro Hei in a 24 x 24 cell.
std::vector<uint8_t> kdxzFont(const std::string &subset, const std::u16string &name) {
    // Takes the capabilities of the KDXZ module and prepares the font from an installed face. It
    // forces a 24 x 24 cell, renders the glyphs, and packs them into the stream KDXZ builds for
    // flash.
    const auto kdxz = test_printers::loadModule("KDXZ");
    const fonts::BitmapFontCapabilities prop = *printer::ModuleFront(*kdxz).fontCapabilities();
    printer::BitmapFontRequest request;
    request.group = 2;  // ANSI
    request.set = 2;    // code page 936
    request.encoding = fonts::CodeMode::Unicode;
    request.subset = subset;
    request.name = name;
    fonts::FontChoice choice;
    choice.family = "WenQuanYi Micro Hei";
    choice.points = 18;
    const auto face = fonts::OpenInstalledFont(choice);
    const auto font =
        printer::PrepareBitmapFont(request, prop, "KDXZ", fs::path(GLYPHMILL_XML_DIR) / "Setting.xml", *face);
    // The cell is set after PrepareBitmapFont, so the saved font carries 24 x 24. The properties
    // dialog later shows this as a fixed width of 24.
    font->setCell(24, 24);
    const auto glyphs = printer::RenderBitmapFont(*font, *face);
    return printer::BitmapFontStream(*kdxz, *font, glyphs.value(), printer::Memory::Flash).value();
}

// Returns the font image found inside a saved file, or an empty string when there is none. The
// tests compare a printer's stored object against this image rather than against the whole file.
std::string imageOf(const std::string &file) {
    const auto found = fonts::FindFontImage(std::span(reinterpret_cast<const uint8_t *>(file.data()), file.size()));
    return found ? std::string(found->begin(), found->end()) : std::string();
}

// A font image in MBCS of JIS X 0208 (6,879 characters) in an 8 x 8 cell, as the indexed
// payload builder writes one: a set larger than single-byte languages take.
std::string largeMbcsImage() {
    // A capability record built from fixed values; BuildCodeRange then gives the code range and
    // character count of the requested MBCS set.
    const fonts::BitmapFontCapabilities tableSetOne = fonts::BitmapFontCapabilities::FromRecord({2, 2, 1, 2, 0, 8});
    const CodeRange range =
        fonts::BuildCodeRange(6, 1, fonts::CodeMode::Mbcs, tableSetOne, fs::path(GLYPHMILL_XML_DIR) / "Setting.xml");
    FontSetting setting{};
    setting.encoding = 0;
    setting.fixedWidth = 1;
    setting.cellWidth = 8;
    setting.cellHeight = 8;
    setting.fontName = u"JIS";
    auto widths = std::make_unique<WidthTable>();
    widths->height = 8;
    widths->width = 8;
    // Every character gets width 8, so the width table matches the fixed 8 x 8 cell.
    for (int32_t i = 0; i < range.charCount; ++i) widths->widths[i] = 8;
    // 8 bytes a glyph, one byte per row of an 8 x 8 cell, with the same byte in every row. For
    // example, 6,879 characters make 55,032 bytes.
    const std::vector<uint8_t> glyphs(std::size_t(range.charCount) * 8, 0x3C);
    kdx::StreamBuilder stream;
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    // A failed append still returns whatever the stream holds.
    EXPECT_TRUE(kdx::AppendIndexedPayload(stream, range, setting, widths.get(), glyphs.data(), int32_t(glyphs.size())));
    return text(stream.contents());
}

// Fixture that starts from WindowTest with the command-line port and a shown main window. Tests
// switch to another emulated printer with usePrinter.
class BitmapFileDownloadTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        useCommandLinePort();
        window = std::make_unique<MainWindow>();
        window->show();
    }

    // Releases the running emulator before starting one for the new language. It then points the
    // port and the session's language at the new printer.
    void usePrinter(const std::string &language) {
        printer.reset();
        printer = test_printers::startPrinter(language);
        useCommandLinePort();
        useLanguage(language);
    }

    // Font → Font Download with the file chosen in the open-file dialog; the caller's script
    // answers the dialogs.
    void download(const fs::path &file) {
        // The open-file prompt answers with this path, so the command reads the file without a
        // real file dialog.
        prompts.fileToOpen = QString::fromStdString(file.string());
        window->runCommand(kCommandFontDownload);
    }

    std::unique_ptr<MainWindow> window;
};

// A font saved for KDXZ is rewrapped and sent to KDXT and KDXC. Each printer's flash must end up
// with exactly one bitmap font object, holding the same image as the saved file and carrying the
// typed name.
TEST_F(BitmapFileDownloadTest, FontSavedForKdxzGoesToKdxtAndKdxcWithItsPayload) {
    const std::string saved = text(kdxzFont("点阵字体下载ABC", u"HANZI"));
    const fs::path file = writeFile("hanzi.ZKZ", saved);
    for (const char *language : {"KDXT", "KDXC"}) {
        SCOPED_TRACE(language);
        usePrinter(language);
        // Clearing the recorded prompts keeps each language's checks to its own download.
        prompts.messages.clear();
        prompts.files.clear();
        DialogScript script;
        // The script answers the dialogs in the order they open: font type, then download mode,
        // then properties.
        script.then(font_type::kDialog, chooseBitmapFont)
            .then(mode::kDialog, chooseMode(mode::kRewrap))
            .then(properties::kDialog, [](QDialog &dialog) {
                EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Bitmap Font Properties"));
                // The saved font brings its encoding and cell; only its name and number are chosen.
                EXPECT_TRUE(control<QRadioButton>(&dialog, properties::kUnicode)->isChecked());
                EXPECT_FALSE(control<QRadioButton>(&dialog, properties::kUnicode)->isEnabled());
                EXPECT_FALSE(control<QRadioButton>(&dialog, properties::kMbcs)->isEnabled());
                EXPECT_FALSE(control<QComboBox>(&dialog, properties::kGroup)->isEnabled());
                EXPECT_FALSE(control<QComboBox>(&dialog, properties::kCharset)->isEnabled());
                EXPECT_EQ(control<QComboBox>(&dialog, properties::kWidth)->currentText(), QStringLiteral("24"));
                EXPECT_FALSE(control<QComboBox>(&dialog, properties::kWidth)->isEnabled());
                // The field is prefilled with FONT before the user types HANZI over it.
                EXPECT_EQ(control<QLineEdit>(&dialog, properties::kName)->text(), QStringLiteral("FONT"));
                EXPECT_FALSE(control<QComboBox>(&dialog, properties::kNumber)->isEnabled());
                typeName(dialog, QStringLiteral("HANZI"));
                click(dialog, texts::kOk);
            });
        download(file);

        // A single success message shows that no refusal or warning appeared along the way.
        ASSERT_EQ(prompts.messageNumbers(), std::vector<int>{messages::kBitmapFontSent});
        ASSERT_EQ(prompts.files.size(), 1u);
        EXPECT_EQ(prompts.files[0].title, QStringLiteral("打开点阵字体文件"));
        const auto stored = printer->objects(Memory::Flash);
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0].kind, emulator::ObjectKind::BitmapFont);
        EXPECT_TRUE(stored[0].data == imageOf(saved)) << stored[0].data.size() << " bytes";
        EXPECT_NE(stored[0].name.find("HANZI"), std::string::npos) << stored[0].name;
        // After a successful send, the session's download job holds no command bytes waiting to go
        // out.
        EXPECT_TRUE(glyphmill::GlyphmillSession::current().downloadJob.CommandBuffer.empty());
    }
}

// ISO 8859-1 at 16 x 16: 8,192 bytes of glyphs, for KDXZ in Unicode and for KDXA in MBCS under
// the number chosen for it.
TEST_F(BitmapFileDownloadTest, RawLatin1FileGoesToThePrinterWithItsGlyphsUnchanged) {
    struct Case {
        const char *language;
        int encoding;
        int otherEncoding;
        QString number;
        QString name;
    };
    // KDXZ takes Unicode and the number 0, with FONT as the name. KDXA takes MBCS, and after
    // number 7 is chosen its name reads A07.
    const Case cases[] = {
        {"KDXZ", properties::kUnicode, properties::kMbcs, "0", "FONT"},
        {"KDXA", properties::kMbcs, properties::kUnicode, "7", "A07"},
    };
    // 256 raw glyphs of 32 bytes make 8,192 bytes, one full 256-character set at 16 x 16.
    const std::string raw = rawGlyphs(256);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        usePrinter(c.language);
        prompts.messages.clear();
        DialogScript script;
        script.then(font_type::kDialog, chooseBitmapFont)
            .then(mode::kDialog, chooseMode(mode::kRewrap))
            .then(properties::kDialog, [&c](QDialog &dialog) {
                auto *encoding = control<QRadioButton>(&dialog, c.encoding);
                // For a raw file no encoding is checked at first, and the other encoding stays
                // disabled. Unlike for a saved font, the width shows 16 and stays editable.
                EXPECT_FALSE(encoding->isChecked());
                EXPECT_FALSE(control<QRadioButton>(&dialog, c.otherEncoding)->isChecked());
                EXPECT_FALSE(control<QRadioButton>(&dialog, c.otherEncoding)->isEnabled());
                EXPECT_FALSE(control<QComboBox>(&dialog, properties::kGroup)->isEnabled());
                EXPECT_EQ(control<QComboBox>(&dialog, properties::kWidth)->currentText(), QStringLiteral("16"));
                EXPECT_TRUE(control<QComboBox>(&dialog, properties::kWidth)->isEnabled());
                encoding->click();
                // An encoding opens the character sets.
                EXPECT_TRUE(control<QComboBox>(&dialog, properties::kGroup)->isEnabled());
                EXPECT_EQ(control<QComboBox>(&dialog, properties::kCharset)->currentText(),
                          QStringLiteral("ISO 8859-1 Latin-1"));
                auto *number = control<QComboBox>(&dialog, properties::kNumber);
                // The number list is changed only when it is enabled.
                if (number->isEnabled()) number->setCurrentIndex(number->findText(c.number));
                EXPECT_EQ(control<QLineEdit>(&dialog, properties::kName)->text(), c.name);
                click(dialog, texts::kOk);
            });
        download(writeFile("latin1.bin", raw));

        ASSERT_EQ(prompts.messageNumbers(), std::vector<int>{messages::kBitmapFontSent});
        const auto stored = printer->objects(Memory::Flash);
        ASSERT_EQ(stored.size(), 1u);
        // The stored object may start with other bytes, but it must end with the raw glyphs
        // exactly as in the file.
        EXPECT_TRUE(stored[0].data.ends_with(raw)) << stored[0].data.size() << " bytes";
        EXPECT_NE(stored[0].name.find(c.name.toStdString()), std::string::npos) << stored[0].name;
    }
}

// Send-unchanged passes the saved stream to the printer as read, and the printer stores the same
// image that the file holds. The property dialog never opens.
TEST_F(BitmapFileDownloadTest, SendUnchangedGivesThePrinterTheFileAsItIs) {
    const std::string saved = text(kdxzFont("ABC", u"ABC"));
    DialogScript script;
    script.then(font_type::kDialog, chooseBitmapFont).then(mode::kDialog, chooseMode(mode::kSendUnchanged));
    download(writeFile("abc.ZKZ", saved));

    ASSERT_EQ(prompts.messageNumbers(), std::vector<int>{messages::kBitmapFontSent});
    ASSERT_FALSE(printer->receivedStreams().empty());
    // A count of exactly 1 means the file went out whole, as one received stream.
    EXPECT_EQ(std::ranges::count(printer->receivedStreams(), saved), 1);
    const auto stored = printer->objects(Memory::Flash);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_TRUE(stored[0].data == imageOf(saved));
    // The property dialog never opened.
    EXPECT_EQ(std::find(script.seen.begin(), script.seen.end(), properties::kDialog), script.seen.end());
}

// A raw file of 600 glyphs can be previewed before any encoding is chosen. Cells follow file order
// at 256 a page, so there are 3 pages and page 3 starts at glyph 512.
TEST_F(BitmapFileDownloadTest, PreviewOfARawFileWithoutEncodingShowsItsGlyphsInFileOrder) {
    DialogScript script;
    script.then(font_type::kDialog, chooseBitmapFont)
        .then(mode::kDialog, chooseMode(mode::kRewrap))
        .then(properties::kDialog, [](QDialog &dialog) {
            DialogScript pages;
            pages.then(preview::kDialog, [](QDialog &shown) {
                auto *previewDialog = qobject_cast<FontPreviewDialog *>(&shown);
                ASSERT_NE(previewDialog, nullptr);
                const auto *pageNumber = control<QLabel>(&shown, preview::kPageNumber);
                EXPECT_EQ(pageNumber->text(), QStringLiteral("1 / 3"));  // 600 glyphs, 256 a page
                EXPECT_FALSE(control<QPushButton>(&shown, preview::kPrevious)->isEnabled());
                // 16 cells of 16 dots and 17 lines each way; cell i starts one dot inside its lines.
                const auto inked = [previewDialog](int cell) {
                    const QImage page = previewDialog->picture()->pixmap().toImage();
                    EXPECT_EQ(page.size(), QSize(273, 273));
                    // A cell is 16 dots plus one line, 17 pixels; 16 cells and 17 lines make 273.
                    // Cell 17 is checked at pixel (1 + 1*17, 1 + 1*17) = (18, 18).
                    return page.pixelColor(1 + cell % 16 * 17, 1 + cell / 16 * 17) == Qt::black;
                };
                EXPECT_TRUE(inked(0));  // glyph 0
                EXPECT_FALSE(inked(1));
                EXPECT_TRUE(inked(255));  // glyph 255
                click(shown, preview::kLast);
                EXPECT_EQ(pageNumber->text(), QStringLiteral("3 / 3"));
                EXPECT_FALSE(inked(0));   // glyph 512
                EXPECT_TRUE(inked(1));    // glyph 513
                EXPECT_FALSE(inked(88));  // past the last glyph, 599
                EXPECT_FALSE(control<QPushButton>(&shown, preview::kNext)->isEnabled());
                click(shown, texts::kOk);
            });
            // The preview opens from the properties dialog, and its OK returns to it. Cancel there
            // ends the download, so no message appears and nothing is sent.
            click(dialog, properties::kPreview);
            EXPECT_EQ(pages.seen, std::vector<int>{preview::kDialog});
            click(dialog, texts::kCancel);
        });
    download(writeFile("glyphs.bin", rawGlyphs(600)));

    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_TRUE(printer->receivedStreams().empty());
}

// Each refusal names its cause, leaves the dialog where it is for the user to choose again,
// and nothing reaches the printer; Cancel then frees the file.
TEST_F(BitmapFileDownloadTest, RefusalsSayWhyAndSendNothing) {
    struct Case {
        const char *what;
        const char *language;
        std::string file;
        int mode;
        std::function<void(QDialog &)> choose;  // on the property dialog, before OK
        int message;
        const char *cause;
    };
    const auto unicode = [](QDialog &dialog) { control<QRadioButton>(&dialog, properties::kUnicode)->click(); };
    // One readable MBCS image of the large set is built first and then damaged at a single byte.
    std::string damaged = largeMbcsImage();
    damaged[33] = char(0x7F);  // far more code ranges than the file holds
    // cause is text that must appear in the detail of the one message shown. Each empty file is
    // refused by a different message depending on the mode, though both details say "is empty".
    const Case cases[] = {
        {"an empty file sent as it is", "KDXZ", "", mode::kSendUnchanged, nullptr, messages::kFontFileEmpty, "is empty"},
        {"an empty file wrapped", "KDXZ", "", mode::kRewrap, nullptr, messages::kFontFileMissing, "is empty"},
        {"no whole number of glyphs", "KDXZ", std::string(3000, 'x'), mode::kRewrap, unicode,
         messages::kNoFontSetForPreview, "3000"},
        {"a glyph count other than the set's", "KDXZ", rawGlyphs(256), mode::kRewrap,
         [unicode](QDialog &dialog) {
             unicode(dialog);
             control<QComboBox>(&dialog, properties::kCharset)->setCurrentIndex(2);  // ISO 8859-3: 249
         },
         messages::kNoFontSetForPreview, "249"},
        {"no encoding", "KDXZ", rawGlyphs(256), mode::kRewrap, [](QDialog &) {}, messages::kEncodingRefused, "encoding"},
        {"a font image that cannot be read", "KDXZ", damaged, mode::kRewrap, nullptr, messages::kNoFontSetForPreview,
         "font image"},
        {"a large set for a single-byte language", "KDXE", largeMbcsImage(), mode::kRewrap, [](QDialog &) {},
         messages::kRangeRefused, "no character set of"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        usePrinter(c.language);
        prompts.messages.clear();
        DialogScript script;
        script.then(font_type::kDialog, chooseBitmapFont).then(mode::kDialog, chooseMode(c.mode));
        // Only cases with a choose step give the property dialog an answer. That answer presses
        // OK, expects the refusal, and then cancels.
        if (c.choose)
            script.then(properties::kDialog, [&](QDialog &dialog) {
                c.choose(dialog);
                click(dialog, texts::kOk);
                EXPECT_TRUE(dialog.isVisible());  // the user may choose again
                // Cancel after the refusal ends the download, so the checks below see its final
                // state.
                click(dialog, texts::kCancel);
            });
        download(writeFile("font.bin", c.file));

        // Exactly one message, the refusal, and it must be the one this case names.
        ASSERT_EQ(prompts.messageNumbers(), std::vector<int>{c.message});
        EXPECT_TRUE(prompts.messages[0].detail.contains(QString::fromUtf8(c.cause)))
            << prompts.messages[0].detail.toStdString();
        EXPECT_TRUE(printer->receivedStreams().empty());
        // Both buffers of the session's job must be empty after a refusal, so a refused file
        // leaves no data waiting for a later download.
        const printer::DownloadJob &job = glyphmill::GlyphmillSession::current().downloadJob;
        EXPECT_TRUE(job.SourceBuffer.empty() && job.CommandBuffer.empty());
    }
}

}  // namespace
