// Bitmap fonts made from installed fonts through the real language modules: the code range of
// the chosen set, its cut to an interval or a text, the measured cell, the glyphs, and the
// module's stream.
#include "printer/bitmap_font.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "fonts/character_walk.h"
#include "fonts/fake_rasteriser.h"
#include "fonts/freetype_rasteriser.h"
#include "modules/host/language_module.h"
#include "printer/module_front.h"
#include "tests/printer/bound_language.h"

namespace {

using fonts::CodeMode;
using printer::BitmapFontError;
using printer::BitmapFontRequest;

// Character group numbers as the requests take them.
constexpr int kIso = 0, kAnsi = 2, kAsia = 10;

using printer::test::Language;
using printer::test::load;
using printer::test::settingFile;

// Opens the installed font of that family at that size as a rasteriser.
std::unique_ptr<fonts::GlyphRasteriser> font(const char *family, double points) {
    fonts::FontChoice choice;
    choice.family = family;
    choice.points = points;
    return fonts::OpenInstalledFont(choice);
}

TEST(BitmapFont, ChineseFontOfCodePage936InUnicodeReachesTheKdxzStream) {
    const Language kdxz = load("KDXZ");
    auto rasteriser = font("WenQuanYi Micro Hei", 18);  // 24 dots at 96 dpi
    BitmapFontRequest request;
    request.group = kAnsi;
    request.set = 2;  // code page 936
    request.encoding = CodeMode::Unicode;
    request.subset = "标签打印机 Label";
    // The subset text cuts the font to the characters the text holds, so the range counts 11
    // rather than the whole code page.
    const auto prepared = printer::PrepareBitmapFont(request, kdxz.prop, "KDXZ", settingFile(), *rasteriser);
    // At 24 × 24 each glyph row takes 24 / 8 = 3 bytes, so 11 glyphs make 11 × 3 × 24 = 792 bytes
    // of glyph block.
    prepared->setCell(24, 24);
    EXPECT_EQ(prepared->characters().size(), 11u);  // five hanzi, the space and five letters
    EXPECT_EQ(prepared->range().charCount, 11);
    EXPECT_EQ(prepared->droppedCharacters(), 0);

    const auto glyphs = printer::RenderBitmapFont(*prepared, *rasteriser);
    ASSERT_TRUE(glyphs.has_value());
    EXPECT_EQ(glyphs->size(), 11u * 3 * 24);
    // The module wraps the glyphs in its own command, so the stream is longer than the glyph block
    // alone.
    const auto stream = printer::BitmapFontStream(*kdxz.module, *prepared, *glyphs, printer::Memory::Flash);
    ASSERT_TRUE(stream.has_value()) << stream.cause();
    EXPECT_GT(stream->size(), glyphs->size());
    // The glyph bits travel unchanged inside the stream.
    const std::string bytes(stream->begin(), stream->end());
    // The whole block is sought as one run, so the glyphs must stay together and in their order.
    EXPECT_NE(bytes.find(std::string(glyphs->begin(), glyphs->end())), std::string::npos);
}

TEST(BitmapFont, Gb2312OfTheAsiaGroupIsAWholeSetForKdxa) {
    const Language kdxa = load("KDXA");
    fonts::FakeRasteriser rasteriser(12, 4, 8);
    BitmapFontRequest request;
    request.group = kAsia;
    request.set = 0;
    const auto prepared = printer::PrepareBitmapFont(request, kdxa.prop, "KDXA", settingFile(), rasteriser);
    // With no subset the whole set is taken, 6768 characters.
    EXPECT_EQ(prepared->range().charCount, 6768);
    prepared->setCell(16, 16);
    const auto glyphs = printer::RenderBitmapFont(*prepared, rasteriser);
    ASSERT_TRUE(glyphs.has_value());
    const auto stream = printer::BitmapFontStream(*kdxa.module, *prepared, *glyphs, printer::Memory::Flash);
    ASSERT_TRUE(stream.has_value()) << stream.cause();

    // KDXA names a set by its size: a subset of it cannot be sent.
    request.subset = "中文";
    // Preparing a subset for this language must throw a BitmapFontError whose text names the rule;
    // success is recorded as a failure, and any other exception fails the test.
    try {
        printer::PrepareBitmapFont(request, kdxa.prop, "KDXA", settingFile(), rasteriser);
        ADD_FAILURE() << "a KDXA subset was accepted";
    } catch (const BitmapFontError &error) {
        EXPECT_NE(std::string(error.what()).find("whole character sets only"), std::string::npos) << error.what();
    }
}

TEST(BitmapFont, ProportionalPitchOffersTheFontsOwnCell) {
    const Language kdxz = load("KDXZ");
    fonts::FakeRasteriser rasteriser(12, 4, 7);
    BitmapFontRequest request;
    request.group = kIso;
    request.set = 0;
    request.fixedPitch = false;
    // Codes 0x41 to 0x5A inclusive give 0x5A − 0x41 + 1 = 26 characters.
    request.startCode = 0x41;
    request.endCode = 0x5A;
    const auto prepared = printer::PrepareBitmapFont(request, kdxz.prop, "KDXZ", settingFile(), rasteriser);
    EXPECT_EQ(prepared->range().charCount, 26);
    // In proportional pitch the setting's cell is the measured one, and the fixed width is 0.
    ASSERT_TRUE(prepared->measuredCell().has_value());
    EXPECT_EQ(prepared->setting().cellHeight, prepared->measuredCell()->height);
    EXPECT_EQ(prepared->setting().cellWidth, prepared->measuredCell()->width);
    EXPECT_EQ(prepared->setting().fixedWidth, 0);
}

TEST(BitmapFont, ChoicesThatHoldNothingAreRefusedWithTheirCause) {
    const Language kdxz = load("KDXZ");
    fonts::FakeRasteriser rasteriser(12, 4, 8);
    // Each case is a request that yields no characters; every one must throw BitmapFontError, and
    // the case's name tags the failure.
    struct Case {
        const char *what;
        BitmapFontRequest request;
    };
    BitmapFontRequest emptyInterval;  // JIS X 0201 has nothing from 0xE0 on
    emptyInterval.group = 6;
    emptyInterval.set = 0;
    emptyInterval.startCode = 0xE0;
    BitmapFontRequest noSuchSet;
    noSuchSet.group = kIso;
    // Set 99 names no set of the group.
    noSuchSet.set = 99;
    BitmapFontRequest foreignText;
    foreignText.subset = "中文";
    for (const Case &c : {Case{"empty interval", emptyInterval}, Case{"no such set", noSuchSet},
                          Case{"text outside the set", foreignText}}) {
        EXPECT_THROW(printer::PrepareBitmapFont(c.request, kdxz.prop, "KDXZ", settingFile(), rasteriser),
                     BitmapFontError)
            << c.what;
    }
    // A default request prepares without error, but a cell of width 0 is refused afterwards.
    const auto prepared = printer::PrepareBitmapFont(BitmapFontRequest{}, kdxz.prop, "KDXZ", settingFile(), rasteriser);
    EXPECT_THROW(prepared->setCell(0, 16), BitmapFontError);
}

TEST(BitmapFont, CancelledRenderingHandsOnNothing) {
    const Language kdxz = load("KDXZ");
    fonts::FakeRasteriser rasteriser(12, 4, 8);
    BitmapFontRequest request;
    request.group = kAnsi;
    request.set = 2;
    request.encoding = CodeMode::Unicode;
    const auto prepared = printer::PrepareBitmapFont(request, kdxz.prop, "KDXZ", settingFile(), rasteriser);
    std::size_t calls = 0;
    // The callback returns true on its first two calls and false on the third, which cancels;
    // exactly three calls shows that rendering stops at the first false.
    const auto glyphs = printer::RenderBitmapFont(*prepared, rasteriser, [&](std::size_t, std::size_t) {
        return ++calls < 3;
    });
    // A cancelled render returns no glyph block at all rather than a partial one.
    EXPECT_FALSE(glyphs.has_value());
    EXPECT_EQ(calls, 3u);
}

}  // namespace
