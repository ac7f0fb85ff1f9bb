// After the glyphs are drawn with an installed face: the glyphs the cell cut and the characters
// the face lacks are counted, with a size or cell that holds the cut ones; the default size
// draws the accents of capitals and the cedilla whole in the default cell.
#include "glyphmill/dialogs/fonts/glyph_fit_advice.h"

#include <gtest/gtest.h>

#include "fonts/freetype_rasteriser.h"
#include "tests/glyphmill/font_dialog_support.h"

namespace {

using namespace glyphmill;
using namespace font_dialog_tests;

struct Drawn {
    PreparedFont prepared;
    fonts::GlyphFit fit;
};

// DejaVu Sans at `points` in a 16 x 16 cell, the characters of `text` in Unicode.
Drawn draw(double points, const std::string &text, int group = 0, int set = 0) {
    Drawn drawn;
    drawn.prepared.choice.family = "DejaVu Sans";
    drawn.prepared.choice.points = points;
    drawn.prepared.openFont = fonts::OpenInstalledFont;
    drawn.prepared.rasteriser = fonts::OpenInstalledFont(drawn.prepared.choice);
    drawn.prepared.request.encoding = fonts::CodeMode::Unicode;
    drawn.prepared.request.group = group;
    drawn.prepared.request.set = set;
    drawn.prepared.request.subset = text;
    drawn.prepared.font = printer::PrepareBitmapFont(drawn.prepared.request, kUnicodeLanguage, "KDXZ",
                                                     ShippedSettings(), *drawn.prepared.rasteriser);
    EXPECT_TRUE(printer::RenderBitmapFont(*drawn.prepared.font, *drawn.prepared.rasteriser, {}, &drawn.fit));
    return drawn;
}

const std::string kAccents = "ÀÉÇçÅ";

TEST(GlyphFit, DefaultSizeDrawsAccentsAndCedillaWholeInTheDefaultCell) {
    const Drawn drawn = draw(fonts::kDefaultSize.points, kAccents);
    EXPECT_EQ(drawn.prepared.font->range().charCount, 5);
    EXPECT_TRUE(drawn.fit.cut.empty()) << drawn.fit.cut.size() << " cut";
    EXPECT_TRUE(drawn.fit.missing.empty());
    EXPECT_TRUE(AdviseFit(drawn.fit, drawn.prepared).fits());
}

TEST(GlyphFit, TooLargeASizeCountsTheCutGlyphsAndOffersASizeAndCellThatHoldThem) {
    // 18 points are 24 dots: the cedilla and the bottoms of every letter run past 16 rows.
    const Drawn drawn = draw(18, kAccents);
    const FitAdvice advice = AdviseFit(drawn.fit, drawn.prepared);
    EXPECT_GT(advice.cut, 0u);
    EXPECT_EQ(advice.cut, drawn.fit.cut.size());
    ASSERT_TRUE(advice.size);
    const Drawn smaller = draw(std::stod(*advice.size), kAccents);
    EXPECT_TRUE(smaller.fit.cut.empty()) << "the offered size " << *advice.size << " cuts too";
    EXPECT_NE(DescribeFit(advice).find("cut by the 16 x 16 cell: a size of " + *advice.size + " points"),
              std::string::npos)
        << DescribeFit(advice);
}

TEST(GlyphFit, CharacterTheFaceLacksIsCountedAsMissing) {
    // DejaVu Sans has no CJK ideographs; code page 936 (group 2, set 2) holds 中.
    const Drawn drawn = draw(fonts::kDefaultSize.points, "A中", 2, 2);
    EXPECT_EQ(drawn.fit.missing, std::vector<char32_t>{U'中'});
    const FitAdvice advice = AdviseFit(drawn.fit, drawn.prepared);
    EXPECT_EQ(advice.missing, 1u);
    EXPECT_NE(DescribeFit(advice).find("1 character is not in the face"), std::string::npos) << DescribeFit(advice);
}

}  // namespace
