// What a bitmap font file holds, read from fonts the real modules make for each language (as
// font-make saves them), cut copies of them, their images and glyphs, an installed TrueType
// font and random bytes.
#include "printer/font_file_finding.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>

#include "fonts/font_image.h"
#include "fonts/freetype_rasteriser.h"
#include "fonts/installed_fonts.h"
#include "printer/bitmap_font.h"
#include "tests/printer/bound_language.h"

namespace {

using printer::ClassifyFontFile;
using printer::FontFileFinding;
using printer::FontFileKind;

struct MadeFont {
    std::vector<uint8_t> stream;  // the saved file
    fonts::GlyphBlock glyphs;
};

// ISO 8859-1 from DejaVu Sans at 16 x 16 dots: the encoding the language takes, the whole set
// for KDXA and KDXE, which take no subsets.
MadeFont makeFont(const std::string &language) {
    const printer::test::Language bound = printer::test::load(language);
    fonts::FontChoice choice;
    choice.family = "DejaVu Sans";
    choice.points = 10;
    auto rasteriser = fonts::OpenInstalledFont(choice);
    printer::BitmapFontRequest request;
    request.encoding = bound.prop.takes(fonts::CodeMode::Unicode) ? fonts::CodeMode::Unicode : fonts::CodeMode::Mbcs;
    request.name = language == "KDXE" ? u"a" : u"FONT";
    if (language != "KDXA" && language != "KDXE") request.subset = "Glyphmill ÀÉÇçÅ";
    const auto font = printer::PrepareBitmapFont(request, bound.prop, language, printer::test::settingFile(), *rasteriser);
    MadeFont made;
    made.glyphs = printer::RenderBitmapFont(*font, *rasteriser).value();
    made.stream = printer::BitmapFontStream(*bound.module, *font, made.glyphs, printer::Memory::Flash).value();
    return made;
}

std::vector<uint8_t> firstBytes(const std::vector<uint8_t> &bytes, std::size_t count) {
    return {bytes.begin(), bytes.begin() + std::ptrdiff_t(std::min(count, bytes.size()))};
}

class SavedFontFinding : public ::testing::TestWithParam<std::string> {};

TEST_P(SavedFontFinding, NamesItsLanguageWholeAndCutShort) {
    const std::string language = GetParam();
    const MadeFont font = makeFont(language);

    const FontFileFinding whole = ClassifyFontFile(font.stream);
    EXPECT_EQ(whole.kind, FontFileKind::SavedFont);
    EXPECT_TRUE(whole.savedFor(language)) << whole.describe();
    EXPECT_TRUE(whole.complete) << whole.describe();
    // The name its printers list it under, which confirms a download of the file.
    EXPECT_EQ(whole.name, language == "KDXE" ? "a" : language == "KDXA" ? "A00" : "FONT");
    EXPECT_EQ(whole.describe().rfind("a bitmap font saved for ", 0), 0u) << whole.describe();
    EXPECT_NE(whole.describe().find(language), std::string::npos) << whole.describe();
    for (const char *other : {"KDXZ", "KDXT", "KDXA", "KDXC", "KDXE"}) {
        // KDXZ and KDXT write the same command; every other pair differs.
        const bool same = other == language || (language == "KDXZ" && std::string(other) == "KDXT") ||
                          (language == "KDXT" && std::string(other) == "KDXZ");
        EXPECT_EQ(whole.savedFor(other), same) << other;
    }

    // Cut after its header, in its middle and one byte before its end: still that language's
    // font, never raw glyphs.
    for (const std::size_t kept : {std::size_t(60), font.stream.size() / 2, font.stream.size() - 1}) {
        SCOPED_TRACE(kept);
        const FontFileFinding cut = ClassifyFontFile(firstBytes(font.stream, kept));
        EXPECT_EQ(cut.kind, FontFileKind::SavedFont) << cut.describe();
        EXPECT_TRUE(cut.savedFor(language));
        EXPECT_FALSE(cut.complete);
        EXPECT_NE(cut.describe().find("cut short"), std::string::npos) << cut.describe();
    }
    EXPECT_EQ(whole.carriesImage(), language != "KDXA" && language != "KDXE");
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, SavedFontFinding, ::testing::Values("KDXZ", "KDXT", "KDXA", "KDXC", "KDXE"));

TEST(FontFileFinding, SavedFontsCutShortSayHowManyOfTheirBytesTheyHave) {
    const MadeFont font = makeFont("KDXA");
    const std::size_t half = font.stream.size() / 2;
    EXPECT_EQ(ClassifyFontFile(firstBytes(font.stream, half)).describe(),
              "a bitmap font saved for KDXA, cut short (it has " + std::to_string(half) + " of its " +
                  std::to_string(font.stream.size()) + " bytes)");
    EXPECT_EQ(ClassifyFontFile(makeFont("KDXZ").stream).describe(), "a bitmap font saved for KDXZ or KDXT");
}

TEST(FontFileFinding, KdxcFontWithAChangedByteFailsItsChecksum) {
    std::vector<uint8_t> stream = makeFont("KDXC").stream;
    stream.back() ^= 0x01;
    const FontFileFinding finding = ClassifyFontFile(stream);
    EXPECT_TRUE(finding.savedFor("KDXC"));
    EXPECT_FALSE(finding.complete);
}

TEST(FontFileFinding, FontImageAndItsGlyphsAreToldApartFromSavedFonts) {
    const MadeFont font = makeFont("KDXZ");
    const std::optional<std::span<const uint8_t>> image = fonts::FindFontImage(font.stream);
    ASSERT_TRUE(image);
    const std::vector<uint8_t> imageFile(image->begin(), image->end());

    const FontFileFinding whole = ClassifyFontFile(imageFile);
    EXPECT_EQ(whole.kind, FontFileKind::FontImage);
    EXPECT_TRUE(whole.complete);
    EXPECT_TRUE(whole.carriesImage());
    const FontFileFinding cut = ClassifyFontFile(firstBytes(imageFile, imageFile.size() - 10));
    EXPECT_EQ(cut.kind, FontFileKind::FontImage);
    EXPECT_FALSE(cut.complete);

    EXPECT_EQ(ClassifyFontFile(makeFont("KDXA").glyphs).kind, FontFileKind::RawGlyphs);
}

TEST(FontFileFinding, TrueTypeFileAndRandomBytesAreNoBitmapFonts) {
    const fonts::FontFace face = fonts::ResolveInstalledFace("DejaVu Sans", fonts::FontStyle::Regular);
    std::ifstream in(face.file, std::ios::binary);
    const std::vector<uint8_t> trueType{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GT(trueType.size(), 1000u);
    EXPECT_EQ(ClassifyFontFile(trueType).kind, FontFileKind::TrueType);

    std::mt19937 random(18);
    for (const std::size_t size : {std::size_t(1), std::size_t(100), std::size_t(8192), std::size_t(100000)}) {
        std::vector<uint8_t> bytes(size);
        for (uint8_t &b : bytes) b = uint8_t(random());
        if (size == 1) bytes[0] = 0x7F;
        const FontFileFinding finding = ClassifyFontFile(bytes);
        EXPECT_EQ(finding.kind, FontFileKind::Other) << size;
        EXPECT_FALSE(finding.savedFor("KDXZ"));
    }
    // A header that stops making sense is no saved font: "~DYE:" and a TrueType download.
    const std::string trueTypeCommand("~DYE:FONT,b,T,4,,\0\1\0\0", 22);
    EXPECT_NE(ClassifyFontFile(std::span(reinterpret_cast<const uint8_t *>(trueTypeCommand.data()),
                                         trueTypeCommand.size()))
                  .kind,
              FontFileKind::SavedFont);
}

}  // namespace
