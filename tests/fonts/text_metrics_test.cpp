// How a cell height becomes a size and the ascent and descent of a face.
#include "fonts/text_metrics.h"

#include <gtest/gtest.h>

#include <ostream>

namespace fonts {
namespace {

struct MetricsCase {
    const char *name;
    FaceExtent extent;
    int pixelHeight;
    TextMetrics expected;
};

void PrintTo(const MetricsCase &c, std::ostream *out) { *out << c.name; }

class CellHeight : public testing::TestWithParam<MetricsCase> {};

TEST_P(CellHeight, FillsTheWindowsAscentAndDescent) {
    const MetricsCase &c = GetParam();
    const TextMetrics got = ScaleToCellHeight(c.extent, c.pixelHeight);
    EXPECT_EQ(got.ppem, c.expected.ppem);
    EXPECT_EQ(got.ascent, c.expected.ascent);
    EXPECT_EQ(got.descent, c.expected.descent);
    EXPECT_EQ(got.height, c.expected.height);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CellHeight,
    testing::Values(
        // DejaVu Sans: 2048 units per em, usWinAscent 1901, usWinDescent 483.
        MetricsCase{"DejaVuSansAt12Points", {2048, 1901, 483}, 16, {14, 13, 3, 16}},
        // WenQuanYi Micro Hei: 1918 and 483.
        MetricsCase{"WenQuanYiAt12Points", {2048, 1918, 483}, 16, {14, 13, 3, 16}},
        MetricsCase{"EmEqualsExtent", {1000, 800, 200}, 20, {20, 16, 4, 20}},
        // round(1000 × 16 / 1032) = 16 would make 1032 × 16 / 1000 = 16.5, 17 dots: one less.
        MetricsCase{"OneLessWhenTheRoundedSizeOverflows", {1000, 800, 232}, 16, {15, 12, 3, 15}},
        MetricsCase{"TinyHeightKeepsOnePixelPerEm", {2048, 1901, 483}, 1, {1, 1, 0, 1}},
        MetricsCase{"EmptyExtentUsesTheEm", {1000, 0, 0}, 12, {12, 12, 0, 12}},
        // Halves: the products are 7.5 and 2.5 dots at 10 pixels per em. Each rounded on its own
        // makes a cell of 11 for a request of 10; through the desktop's 16.16 scale (655 for
        // 655.36) they are 7.49 and 2.50 less a trace: 7 and 2.
        MetricsCase{"D050000LAt10DotsRoundsItsHalvesDown", {1000, 750, 250}, 10, {10, 7, 2, 9}},
        MetricsCase{"D050000LAt6Dots", {1000, 750, 250}, 6, {6, 4, 1, 5}},
        MetricsCase{"D050000LAt2Dots", {1000, 750, 250}, 2, {2, 1, 0, 1}},
        // DejaVu Sans at 17 dots: descent 483 × 15 / 2048 = 3.54 on its own, 3 through the scale.
        MetricsCase{"DejaVuSansAt17Dots", {2048, 1901, 483}, 17, {15, 14, 3, 17}},
        MetricsCase{"WenQuanYiAt8Dots", {2048, 1918, 483}, 8, {7, 7, 1, 8}},
        MetricsCase{"WenQuanYiAt23Dots", {2048, 1918, 483}, 23, {20, 19, 4, 23}}),
    [](const auto &info) { return std::string(info.param.name); });

// The cell never comes out taller than asked, whatever the face and the size.
TEST(CellHeight, NeverExceedsTheRequest) {
    const FaceExtent extents[] = {{2048, 1901, 483}, {2048, 1918, 483}, {1000, 750, 250}, {1000, 1057, 143},
                                  {1000, 800, 232},  {1024, 900, 300},  {2000, 1999, 1}, {1000, 0, 0}};
    for (const FaceExtent &extent : extents)
        for (int height = 1; height <= 400; ++height) {
            const TextMetrics got = ScaleToCellHeight(extent, height);
            ASSERT_LE(got.height, height) << extent.unitsPerEm << "/" << extent.ascent << "/" << extent.descent;
            ASSERT_EQ(got.height, got.ascent + got.descent);
            ASSERT_GE(got.descent, 0);
        }
}

TEST(MulFix, RoundsHalvesAwayFromZero) {
    EXPECT_EQ(MulFix(750, 655), 7);    // 7.496
    EXPECT_EQ(MulFix(2048, 416), 13);  // exactly 13
    EXPECT_EQ(MulFix(1, 0x8000), 1);   // exactly one half
    EXPECT_EQ(MulFix(-1, 0x8000), -1);
    EXPECT_EQ(MulFix(-750, 655), -7);
    EXPECT_EQ(MulFix(0, 655), 0);
}

TEST(ScaleRounded, RoundsHalvesAwayFromZero) {
    EXPECT_EQ(ScaleRounded(3, 1, 2), 2);
    EXPECT_EQ(ScaleRounded(5, 1, 4), 1);
    EXPECT_EQ(ScaleRounded(-3, 1, 2), -2);
    EXPECT_EQ(ScaleRounded(-40, 14, 2048), 0);
    EXPECT_EQ(ScaleRounded(1901, 14, 2048), 13);
}

}  // namespace
}  // namespace fonts
