// The property dialog of a bitmap font file without widgets: its opening values by language and
// by kind of file, what each choice enables, the corrections it reads its fields with, and what
// Preview and OK do with raw glyph files and fonts saved for KDXZ, through the real modules.
#include "glyphmill/dialogs/fonts/bitmap_font_set_model.h"

#include <gtest/gtest.h>

#include <cstring>

#include "fonts/font_image.h"
#include "glyphmill/settings/text_catalogue.h"
#include "modules/host/language_module.h"
#include "printer/bitmap_font.h"
#include "printer/bitmap_font_preview.h"
#include "printer/module_front.h"
#include "tests/glyphmill/font_dialog_support.h"

namespace {

using namespace glyphmill;
using namespace font_dialog_tests;
using fonts::CodeMode;
using printer::WrapError;

// Each call loads a fresh instance of the language module from KDX_TEST_APP_DIR, owned by the
// returned pointer.
std::unique_ptr<kdx::LanguageModule> loadModule(const std::string &language) {
    return std::make_unique<kdx::LanguageModule>(KDX_TEST_APP_DIR, language);
}

// A raw glyph file of `glyphs` 16 x 16 glyphs, each filled with its own number's low byte.
std::vector<uint8_t> rawGlyphs(std::size_t glyphs) {
    // 32 bytes per glyph, that is 16 rows of two bytes. Each glyph is filled with k & 0xFF, so the
    // first 256 glyphs differ and glyph 256 repeats glyph 0.
    std::vector<uint8_t> file(glyphs * 32);
    for (std::size_t k = 0; k < glyphs; ++k) std::memset(&file[k * 32], int(k & 0xFF), 32);
    return file;
}

// ISO 8859-1 in Unicode at a 24 x 20 cell, as KDXZ saves it, drawn with a fake face.
std::vector<uint8_t> kdxzSavedFont() {
    // Goes through the steps of a KDXZ save: prepare the font for the Unicode capabilities, set
    // the cell, render with the fake face, then stream it for flash memory. Both .value() calls
    // assume their step produced a result.
    const auto kdxz = loadModule("KDXZ");
    fonts::FakeRasteriser face(12, 4, 9);
    printer::BitmapFontRequest request;
    request.encoding = CodeMode::Unicode;
    request.name = u"LATIN";
    const auto font = printer::PrepareBitmapFont(request, kUnicodeLanguage, "KDXZ", ShippedSettings(), face);
    // The cell is set after preparation, so 24 x 20 replaces whatever size PrepareBitmapFont
    // chose.
    font->setCell(24, 20);
    const auto glyphs = printer::RenderBitmapFont(*font, face);
    return printer::BitmapFontStream(*kdxz, *font, glyphs.value(), printer::Memory::Flash).value();
}

// Copies the font image found inside a file, or returns an empty vector when none is found. Two
// files without an image would therefore compare equal here.
std::vector<uint8_t> imageOf(const std::vector<uint8_t> &saved) {
    const auto found = fonts::FindFontImage(saved);
    return found ? std::vector<uint8_t>(found->begin(), found->end()) : std::vector<uint8_t>();
}

// Every model in these tests reads the shipped settings. The file is moved into the model.
BitmapFontSetModel open(std::vector<uint8_t> file, const fonts::BitmapFontCapabilities &prop, const std::string &language) {
    return BitmapFontSetModel(std::move(file), prop, language, ShippedSettings());
}

// Turns a WrapError into its message number and returns 0 when the action throws nothing, so an
// expected refusal that does not happen shows up as 0. Any other exception passes through.
int refusalOf(const std::function<void()> &action) {
    try {
        action();
    } catch (const WrapError &error) {
        return error.message();
    }
    return 0;
}

// For each language: which encoding buttons are enabled, how many charset groups are listed (11
// for KDXA, 10 elsewhere), the name the fields start with, and whether the name or the number can
// be edited.
TEST(BitmapFontSet, RawGlyphFileOpensWithoutEncodingByLanguage) {
    struct Case {
        const char *language;
        fonts::BitmapFontCapabilities prop;
        bool mbcs, unicode;
        std::size_t groups;
        std::u16string name;
        bool nameEnabled, numberEnabled;
    };
    const Case cases[] = {
        {"KDXZ", kUnicodeLanguage, false, true, 10, u"FONT", true, false},
        {"KDXA", kKdxa, true, false, 11, u"A00", false, true},
        {"KDXE", kKdxe, true, false, 10, u"a", true, false},
        {"KDXZ", fonts::BitmapFontCapabilities::FromRecord({2, 2, 1, 2, 0, 8}), true, true, 10, u"FONT", true, false},  // both encodings
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        // A raw glyph file has no font image, so it opens in the BitmapFont workflow with no
        // encoding, closed set lists, an editable cell and the 16 x 16 default.
        const BitmapFontSetModel model = open(rawGlyphs(256), c.prop, c.language);
        EXPECT_FALSE(model.isImage());
        EXPECT_EQ(model.workflowTag(), printer::Workflow::BitmapFont);
        EXPECT_EQ(model.encoding(), std::nullopt);
        EXPECT_EQ(model.encodingEnabled(CodeMode::Mbcs), c.mbcs);
        EXPECT_EQ(model.encodingEnabled(CodeMode::Unicode), c.unicode);
        EXPECT_FALSE(model.charsetsEnabled());
        EXPECT_EQ(model.charsets().groups().size(), c.groups);
        EXPECT_EQ(model.charsets().group(), 0);
        EXPECT_EQ(model.charsets().charset(), 0);
        EXPECT_TRUE(model.cellEnabled());
        EXPECT_EQ(model.fields().widthText(), u"16");
        EXPECT_EQ(model.fields().heightText(), u"16");
        EXPECT_EQ(model.fields().name(), c.name);
        EXPECT_EQ(model.fields().nameEnabled(), c.nameEnabled);
        EXPECT_EQ(model.fields().numberEnabled(), c.numberEnabled);
    }
}

// Choosing an encoding the language refuses leaves the encoding unset and the set lists closed.
// Only an accepted choice enables them.
TEST(BitmapFontSet, ChoosingAnEncodingOpensTheSetListsOfARawFile) {
    BitmapFontSetModel model = open(rawGlyphs(256), kUnicodeLanguage, "KDXZ");
    model.selectEncoding(CodeMode::Mbcs);  // KDXZ takes Unicode only
    EXPECT_EQ(model.encoding(), std::nullopt);
    EXPECT_FALSE(model.charsetsEnabled());
    model.selectEncoding(CodeMode::Unicode);
    EXPECT_EQ(model.encoding(), CodeMode::Unicode);
    EXPECT_TRUE(model.charsetsEnabled());
    model.charsets().selectCharset(4);
    // Selecting a new group resets the set index to 0 even though set 4 was chosen before.
    model.charsets().selectGroup(kAnsi);  // a new group lists its sets from the first
    EXPECT_EQ(model.charsets().charset(), 0);
    EXPECT_EQ(model.charsets().charsets()[2], "Code page 936 (GBK)");
}

// A KDXZ font opened under KDXT takes its encoding and cell from the image. Both encoding buttons
// are disabled, selectEncoding(Mbcs) is ignored, the cell fields show 24 x 20, and the workflow
// becomes FontMake.
TEST(BitmapFontSet, SavedFontOpensWithItsOwnEncodingAndCell) {
    BitmapFontSetModel model = open(kdxzSavedFont(), kUnicodeLanguage, "KDXT");
    EXPECT_TRUE(model.isImage());
    EXPECT_EQ(model.workflowTag(), printer::Workflow::FontMake);
    EXPECT_EQ(model.encoding(), CodeMode::Unicode);
    EXPECT_FALSE(model.encodingEnabled(CodeMode::Unicode));
    EXPECT_FALSE(model.encodingEnabled(CodeMode::Mbcs));
    model.selectEncoding(CodeMode::Mbcs);
    EXPECT_EQ(model.encoding(), CodeMode::Unicode);
    EXPECT_FALSE(model.charsetsEnabled());
    EXPECT_FALSE(model.cellEnabled());
    EXPECT_EQ(model.fields().widthText(), u"24");
    EXPECT_EQ(model.fields().heightText(), u"20");
    EXPECT_EQ(model.fields().name(), u"FONT");  // the dialog's name, not the saved one
}

TEST(BitmapFontSet, FontImageThatCannotBeReadIsRefusedWith100) {
    std::vector<uint8_t> saved = kdxzSavedFont();
    // The image is the tail of the saved file, so its offset is the file size minus the image
    // size. The test then overwrites the four bytes at image offset 32, in host byte order, with
    // its huge range count.
    const std::size_t image = saved.size() - imageOf(saved).size();
    const uint32_t ranges = 1000000;  // far more ranges than the file holds
    std::memcpy(&saved[image + 32], &ranges, 4);
    // The refusal comes while the model is being built, not at Preview. It carries the preview-set
    // message number, and its text names the font image.
    try {
        open(saved, kUnicodeLanguage, "KDXT");
        ADD_FAILURE() << "a damaged font image was opened";
    } catch (const WrapError &error) {
        EXPECT_EQ(error.message(), messages::kNoFontSetForPreview);
        EXPECT_NE(std::string(error.what()).find("font image"), std::string::npos) << error.what();
    }
}

// "250" exceeds the 200-dot limit, so the width falls back to 16 and the field is rewritten to
// show "16". From "1x2" only the digits are kept, giving a height of 12. The empty name becomes
// "FONT".
TEST(BitmapFontSet, ApplyReadsTheFieldsWithTheirCorrections) {
    BitmapFontSetModel kdxz = open(rawGlyphs(256), kUnicodeLanguage, "KDXZ");
    kdxz.selectEncoding(CodeMode::Unicode);
    kdxz.charsets().selectCharset(2);
    kdxz.fields().editWidth(u"250");
    kdxz.fields().editHeight(u"1x2");  // only digits are typed
    kdxz.fields().editName(u"");
    printer::WrapChoices choices = kdxz.apply();
    EXPECT_EQ(choices.encoding, CodeMode::Unicode);
    EXPECT_EQ(choices.group, 0);
    EXPECT_EQ(choices.set, 2);
    EXPECT_EQ(choices.cellWidth, 16);
    EXPECT_EQ(choices.cellHeight, 12);
    EXPECT_EQ(choices.name, u"FONT");
    EXPECT_EQ(kdxz.fields().widthText(), u"16");

    // For KDXA the name follows the number. Number 7 shows "A07", and a name typed later is
    // replaced at apply. No encoding was chosen, so choices carry none. Number 120 is above 99, so
    // fontId becomes 0 and the fields are reset to "0" and "A00".
    BitmapFontSetModel kdxa = open(rawGlyphs(256), kKdxa, "KDXA");
    kdxa.fields().editNumber(u"7");
    EXPECT_EQ(kdxa.fields().name(), u"A07");
    kdxa.fields().editName(u"MINE");  // KDXA names follow the number
    choices = kdxa.apply();
    EXPECT_EQ(choices.name, u"A07");
    EXPECT_EQ(choices.fontId, 7);
    EXPECT_EQ(choices.encoding, std::nullopt);
    kdxa.fields().editNumber(u"120");
    EXPECT_EQ(kdxa.apply().fontId, 0);
    EXPECT_EQ(kdxa.fields().numberText(), u"0");
    EXPECT_EQ(kdxa.fields().name(), u"A00");
}

TEST(BitmapFontSet, PreviewOfARawFileWithoutEncodingIsItsGlyphsInFileOrder) {
    // 600 glyphs without an encoding are read in file order, one character per glyph, and paged as
    // 256, 256 and 88. Once Unicode is selected, read checks the file against set 0 of group 0 and
    // refuses it.
    BitmapFontSetModel model = open(rawGlyphs(600), kUnicodeLanguage, "KDXZ");
    const auto font = model.read();
    EXPECT_EQ(font->mode(), CodeMode::FileOrder);
    EXPECT_EQ(font->range().charCount, 600);
    const auto pages = printer::PreviewPages(*font);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[2].firstIndex, 512);
    EXPECT_EQ(pages[2].count, 88);
    // With an encoding, the set must have as many characters as the file has glyphs.
    model.selectEncoding(CodeMode::Unicode);
    EXPECT_EQ(refusalOf([&] { model.read(); }), messages::kNoFontSetForPreview);
}

// Every refusal of OK, in the order the steps run: the file read with the choices, the
// language's capability check, the module.
TEST(BitmapFontSet, OkRefusesWithTheMessageOfTheFirstStepThatFails) {
    // Each case sets up a file, capabilities and choices so that the first failing step is a known
    // one. 3000 bytes is not a whole number of 32-byte glyphs, since 3000 / 32 = 93.75. Set 2 has
    // a count other than 256. In the KDXA case the saved font brings Unicode by itself, with no
    // encoding selected, and it is refused as an encoding.
    struct Case {
        const char *what;
        const char *language;
        fonts::BitmapFontCapabilities prop;
        std::vector<uint8_t> file;
        std::optional<CodeMode> encoding;
        int set;
        printer::Memory memory;
        int message;
    };
    const Case cases[] = {
        {"no whole number of glyphs", "KDXZ", kUnicodeLanguage, std::vector<uint8_t>(3000, 0x55), CodeMode::Unicode, 0,
         printer::Memory::Flash, messages::kNoFontSetForPreview},
        {"a glyph count other than the set's", "KDXZ", kUnicodeLanguage, rawGlyphs(256), CodeMode::Unicode, 2,
         printer::Memory::Flash, messages::kNoFontSetForPreview},
        {"no encoding chosen", "KDXZ", kUnicodeLanguage, rawGlyphs(256), std::nullopt, 0, printer::Memory::Flash,
         messages::kEncodingRefused},
        {"a language of proportional fonts only", "KDXZ", fonts::BitmapFontCapabilities::FromRecord({1, 2, 1, 0, 0, 8}), rawGlyphs(256),
         CodeMode::Unicode, 0, printer::Memory::Flash, messages::kPitchRefused},
        {"a language of large sets only", "KDXZ", fonts::BitmapFontCapabilities::FromRecord({1, 1, 1, 2, 0, 8}), rawGlyphs(256), CodeMode::Unicode, 0,
         printer::Memory::Flash, messages::kRangeRefused},
        {"a saved Unicode font for an MBCS language", "KDXA", kKdxa, kdxzSavedFont(), std::nullopt, 0,
         printer::Memory::Flash, messages::kEncodingRefused},
        {"a module that refuses the memory", "KDXC", kUnicodeLanguage, rawGlyphs(256), CodeMode::Unicode, 0,
         printer::Memory::Ram, messages::kFontFileEmpty},
    };
    // Each case loads its own module. The encoding is selected only when the case names one.
    // selectCharset runs even when no encoding is set.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const auto module = loadModule(c.language);
        BitmapFontSetModel model = open(c.file, c.prop, c.language);
        if (c.encoding) model.selectEncoding(*c.encoding);
        model.charsets().selectCharset(c.set);
        EXPECT_EQ(refusalOf([&] { model.wrap(*module, c.memory); }), c.message);
    }
}

// The raw glyph bytes must appear unchanged as the last 8,192 bytes of the image, after a header.
// Read back, the image reports Unicode and 256 characters, and the typed name appears somewhere in
// the command bytes.
TEST(BitmapFontSet, RawLatin1FileIsWrappedForKdxzWithItsGlyphsUnchanged) {
    const auto kdxz = loadModule("KDXZ");
    const std::vector<uint8_t> file = rawGlyphs(256);  // 8,192 bytes
    // The capabilities come from the loaded module itself rather than from a test constant.
    BitmapFontSetModel model = open(file, *printer::ModuleFront(*kdxz).fontCapabilities(), "KDXZ");
    model.selectEncoding(CodeMode::Unicode);
    model.fields().editName(u"RAW");
    const std::vector<uint8_t> command = model.wrap(*kdxz, printer::Memory::Flash);
    const std::vector<uint8_t> image = imageOf(command);
    ASSERT_GT(image.size(), file.size());
    EXPECT_TRUE(std::equal(file.begin(), file.end(), image.end() - std::ptrdiff_t(file.size())));
    const fonts::FontImage read = fonts::FontImage::Read(image);
    EXPECT_EQ(read.mode(), CodeMode::Unicode);
    EXPECT_EQ(read.range().charCount, 256);
    EXPECT_NE(std::string(command.begin(), command.end()).find("RAW"), std::string::npos);
}

// A font saved for KDXZ, wrapped for KDXT or for KDXC, must carry exactly the saved image. The
// name is set back to "LATIN", the name it was saved with, because a different name would change
// the payload.
TEST(BitmapFontSet, SavedKdxzFontIsWrappedForKdxtAndKdxcWithTheSamePayload) {
    const std::vector<uint8_t> saved = kdxzSavedFont();
    for (const char *language : {"KDXT", "KDXC"}) {
        SCOPED_TRACE(language);
        const auto module = loadModule(language);
        BitmapFontSetModel model = open(saved, *printer::ModuleFront(*module).fontCapabilities(), language);
        model.fields().editName(u"LATIN");  // the payload carries the name
        EXPECT_EQ(imageOf(model.wrap(*module, printer::Memory::Flash)), imageOf(saved));
    }
}

}  // namespace
