// The download-mode dialog's rule for bitmap font files, through fonts the real modules save for
// each language (drawn with a fake face): which files go unchanged, which are refused with which
// message, and which a conversion refuses; the property dialog's model says the same.
#include "glyphmill/dialogs/fonts/font_file_check.h"

#include <gtest/gtest.h>

#include "fonts/fake_rasteriser.h"
#include "fonts/font_image.h"
#include "glyphmill/dialogs/fonts/bitmap_font_set_model.h"
#include "link/message_numbers.h"
#include "modules/host/language_module.h"
#include "printer/bitmap_font.h"
#include "printer/module_front.h"
#include "tests/glyphmill/font_dialog_support.h"

namespace {

using glyphmill::FontFileCheck;
using namespace font_dialog_tests;

// ISO 8859-1 as the language saves it.
std::vector<uint8_t> savedFont(const std::string &language) {
    // Loads the language's real module from the test application folder. The capabilities come
    // from that module, not from the records in the support header, so the saved font follows what
    // the module reports.
    const kdx::LanguageModule module(KDX_TEST_APP_DIR, language);
    const fonts::BitmapFontCapabilities prop = *printer::ModuleFront(module).fontCapabilities();
    fonts::FakeRasteriser face(12, 4, 9);
    printer::BitmapFontRequest request;
    // Unicode where the language takes it and MBCS otherwise; by the support header's records,
    // that means MBCS for KDXA and KDXE.
    request.encoding = prop.takes(fonts::CodeMode::Unicode) ? fonts::CodeMode::Unicode : fonts::CodeMode::Mbcs;
    // KDXE gets the one-letter name "a", since its record allows only one-letter names; every
    // other language gets "FONT".
    request.name = language == "KDXE" ? u"a" : u"FONT";
    const auto font = printer::PrepareBitmapFont(request, prop, language, ShippedSettings(), face);
    const auto glyphs = printer::RenderBitmapFont(*font, face);
    // Streams the rendered glyphs for Flash memory; the returned bytes are what a saved font file
    // holds.
    return printer::BitmapFontStream(module, *font, glyphs.value(), printer::Memory::Flash).value();
}

// Keeps the first half of the bytes. Integer division rounds down, so 1001 bytes become 500.
std::vector<uint8_t> halfOf(std::vector<uint8_t> bytes) {
    bytes.resize(bytes.size() / 2);
    return bytes;
}

// Takes out the font image embedded in a saved font, or returns no bytes when none is found. The
// parameterised test asserts that its file is non-empty, so a failed search shows up there.
std::vector<uint8_t> imageOf(const std::vector<uint8_t> &saved) {
    const auto image = fonts::FindFontImage(saved);
    return image ? std::vector<uint8_t>(image->begin(), image->end()) : std::vector<uint8_t>{};
}

// The file maker is a plain function pointer, so the table can hold captureless lambdas. Each file
// is built when its test runs, not when the table is set up.
struct FileCase {
    const char *label;
    std::vector<uint8_t> (*file)();
    const char *language;  // the bound one
    int unchanged;         // the refusal of "send unchanged", 0 when it goes
    int conversion;        // the refusal of "convert", 0 when it may be read
};

// Lets gtest name a failing parameter by its label instead of dumping the struct's bytes.
void PrintTo(const FileCase &c, std::ostream *out) { *out << c.label; }

// A font of the bound language, or of one that shares its command, goes unchanged. A Unicode
// language's font sent elsewhere needs a conversion, and fonts of KDXA and KDXE cannot be
// converted. Cut files are refused both ways. An image, raw glyphs, a TrueType signature or text
// are refused unchanged, each with its own message, but not refused for conversion.
const FileCase kCases[] = {
    {"KDXZ font to KDXZ", [] { return savedFont("KDXZ"); }, "KDXZ", 0, 0},
    {"KDXZ font to KDXT, the same command", [] { return savedFont("KDXZ"); }, "KDXT", 0, 0},
    {"KDXC font to KDXC", [] { return savedFont("KDXC"); }, "KDXC", 0, 0},
    {"KDXA font to KDXA", [] { return savedFont("KDXA"); }, "KDXA", 0, messages::kFontFileNotConvertible},
    {"KDXE font to KDXE", [] { return savedFont("KDXE"); }, "KDXE", 0, messages::kFontFileNotConvertible},
    {"KDXZ font to KDXC", [] { return savedFont("KDXZ"); }, "KDXC", messages::kFontFileForOtherLanguage, 0},
    {"KDXC font to KDXA", [] { return savedFont("KDXC"); }, "KDXA", messages::kFontFileForOtherLanguage, 0},
    {"KDXA font to KDXZ", [] { return savedFont("KDXA"); }, "KDXZ", messages::kFontFileNotConvertible,
     messages::kFontFileNotConvertible},
    {"KDXE font to KDXA", [] { return savedFont("KDXE"); }, "KDXA", messages::kFontFileNotConvertible,
     messages::kFontFileNotConvertible},
    {"half a KDXZ font to KDXZ", [] { return halfOf(savedFont("KDXZ")); }, "KDXZ", messages::kFontFileCutShort,
     messages::kFontFileCutShort},
    {"half a KDXA font to KDXA", [] { return halfOf(savedFont("KDXA")); }, "KDXA", messages::kFontFileCutShort,
     messages::kFontFileCutShort},
    {"half a KDXE font to KDXC", [] { return halfOf(savedFont("KDXE")); }, "KDXC", messages::kFontFileCutShort,
     messages::kFontFileCutShort},
    {"a font image", [] { return imageOf(savedFont("KDXC")); }, "KDXZ", messages::kFontFileNeedsWrap, 0},
    {"half a font image", [] { return halfOf(imageOf(savedFont("KDXC"))); }, "KDXZ", messages::kFontFileCutShort,
     messages::kFontFileCutShort},
    {"raw glyphs", [] { return std::vector<uint8_t>(8192, 0x00); }, "KDXZ", messages::kFontFileNeedsWrap, 0},
    {"a TrueType signature", [] { return std::vector<uint8_t>{0, 1, 0, 0, 0, 12, 0x80, 0}; }, "KDXZ",
     messages::kFontFileIsTrueType, 0},
    {"text", [] { return std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o', '\n'}; }, "KDXZ", messages::kFontFileNotAFont, 0},
};

class FontFileCheckCases : public ::testing::TestWithParam<FileCase> {};

TEST_P(FontFileCheckCases, RefusesWithTheMessageOfWhatTheFileHolds) {
    const FileCase &c = GetParam();
    const std::vector<uint8_t> file = c.file();
    // Catches a case whose maker produced nothing, such as an image search that found no image.
    ASSERT_FALSE(file.empty());
    const FontFileCheck check(file, c.language);
    // The check's cause is printed beside any mismatch, so a wrong refusal shows what the check
    // took the file for.
    EXPECT_EQ(check.unchangedRefusal(), c.unchanged) << check.cause();
    EXPECT_EQ(check.conversionRefusal(), c.conversion) << check.cause();
    // Every file, accepted or refused, must get a description of what it holds.
    EXPECT_FALSE(check.cause().empty());
}

INSTANTIATE_TEST_SUITE_P(Files, FontFileCheckCases, ::testing::ValuesIn(kCases));

TEST(FontFileCheck, PropertyDialogRefusesACutFontInsteadOfReadingRawGlyphs) {
    // Half a KDXZ font is a whole number of 16 x 16 glyphs often enough to be taken for them.
    const std::vector<uint8_t> cut = halfOf(savedFont("KDXZ"));
    try {
        // The constructor is expected to throw. Reaching the next line means the cut bytes were
        // read as glyphs.
        glyphmill::BitmapFontSetModel model(cut, kUnicodeLanguage, "KDXT", ShippedSettings());
        ADD_FAILURE() << "a cut font was opened as raw glyphs";
    } catch (const printer::WrapError &error) {
        EXPECT_EQ(error.message(), messages::kFontFileCutShort);
        // The cause names both KDXZ and KDXT, the two languages whose fonts share a command (see
        // the KDXT case in the table).
        EXPECT_NE(std::string(error.what()).find("a bitmap font saved for KDXZ or KDXT, cut short"), std::string::npos)
            << error.what();
    }
    try {
        // A whole KDXE font opened for KDXE is refused as not convertible, matching that case's
        // conversion refusal in the table.
        glyphmill::BitmapFontSetModel model(savedFont("KDXE"), kKdxe, "KDXE", ShippedSettings());
        ADD_FAILURE() << "a KDXE font was opened as raw glyphs";
    } catch (const printer::WrapError &error) {
        EXPECT_EQ(error.message(), messages::kFontFileNotConvertible);
    }
    // The question asked before sending a refused file unchanged is the send-as-is message.
    EXPECT_EQ(FontFileCheck::insistQuestion(), messages::kAskSendFontFileAsIs);
}

}  // namespace
