// How a cell height becomes a size and the ascent and descent of a face.
#include "fonts/text_metrics.h"

#include <gtest/gtest.h>

namespace fonts {
namespace {

struct MetricsCase {
    const char *name;
    FaceExtent extent;
    int pixelHeight;
    TextMetrics expected;
};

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
        MetricsCase{"EmptyExtentUsesTheEm", {1000, 0, 0}, 12, {12, 12, 0, 12}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ScaleRounded, RoundsHalvesAwayFromZero) {
    EXPECT_EQ(ScaleRounded(3, 1, 2), 2);
    EXPECT_EQ(ScaleRounded(5, 1, 4), 1);
    EXPECT_EQ(ScaleRounded(-3, 1, 2), -2);
    EXPECT_EQ(ScaleRounded(-40, 14, 2048), 0);
    EXPECT_EQ(ScaleRounded(1901, 14, 2048), 13);
}

}  // namespace
}  // namespace fonts
