// Grey scale, thresholds, Otsu's level and Floyd–Steinberg dithering, pinned dot by dot.
#include "images/binarisation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/images/picture_fixtures.h"

namespace {

using picture_fixtures::Grey;
using picture_fixtures::GreyRow;
using picture_fixtures::MonoToText;
using Lines = std::vector<std::string>;

TEST(GreyScale, WeightsAreFixedPointOfTheStandardLuma) {
    struct Case {
        uint8_t r, g, b, grey;
    };
    const Case cases[] = {
        {0, 0, 0, 0},       {255, 255, 255, 255}, {255, 0, 0, 76},     {0, 255, 0, 150},
        {0, 0, 255, 29},    {128, 128, 128, 128}, {200, 100, 50, 124}, {1, 1, 1, 1},
    };
    for (const Case &c : cases) EXPECT_EQ(images::GreyOf(c.r, c.g, c.b), c.grey) << int(c.r) << "," << int(c.g) << "," << int(c.b);
}

TEST(GreyScale, AnRgbPictureBecomesOneSampleAPixel) {
    images::PixelImage rgb = images::PixelImage::filled(2, 2, images::PixelFormat::Rgb, 0);
    rgb.pixels = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    // The expected greys are the colour weighted by about 0.299, 0.587 and 0.114 and rounded: 200,
    // 100, 50 gives 59.8 + 58.7 + 5.7 = 124.2, so 124, and since the weights add up to one, white
    // stays 255 and 1, 1, 1 stays 1.
    EXPECT_EQ(images::ToGrey(rgb), Grey(2, 2, {76, 150, 29, 255}));
    // A picture that is already grey comes back unchanged.
    const images::PixelImage grey = GreyRow({5, 6});
    EXPECT_EQ(images::ToGrey(grey), grey);
}

TEST(Threshold, GreyAboveTheLevelIsWhiteAtOrBelowBlack) {
    const images::PixelImage ramp = GreyRow({0, 1, 127, 128, 129, 254, 255});
    struct Case {
        uint8_t level;
        const char *dots;
    };
    // With level 127 the ramp's 0, 1 and 127 turn black and 128 upward white; level 0 leaves only
    // the 0 black, and level 255 makes every dot black.
    const Case cases[] = {{0, "#......"}, {127, "###...."}, {128, "####..."}, {254, "######."}, {255, "#######"}};
    for (const Case &c : cases) EXPECT_EQ(MonoToText(images::Threshold(ramp, c.level)), Lines{c.dots}) << int(c.level);
}

TEST(Threshold, RowsOfAnyWidthPackTheirDots) {
    // 10 wide: the second byte of each row holds two dots and six zero bits.
    images::PixelImage picture = images::PixelImage::filled(10, 2, images::PixelFormat::Grey, 255);
    picture.row(0)[0] = picture.row(0)[9] = picture.row(1)[8] = 0;
    const images::MonoImage mono = images::Threshold(picture, 128);
    // Dots pack eight to a byte, most significant bit first, and each row starts a new byte: row 0
    // has x 0 in bit 7 of its first byte (0x80) and x 9 in bit 6 of its second (0x40), while row 1
    // has x 8 in bit 7 of its second byte.
    EXPECT_EQ(mono.rows, (std::vector<uint8_t>{0x80, 0x40, 0x00, 0x80}));
}

TEST(Otsu, ChoosesTheLowestLevelThatSplitsTwoGreys) {
    const images::PixelImage twoGreys = Grey(3, 2, {50, 200, 50, 200, 200, 50});
    // Every level from 50 to 199 separates the two greys equally well, and the lowest is taken;
    // because a grey at the level is black, the 50s become ink.
    EXPECT_EQ(images::OtsuLevel(twoGreys), 50);
    EXPECT_EQ(MonoToText(images::Binarise(twoGreys, images::BinarisationMethod::OptimalThreshold)),
              (Lines{"#.#", "..#"}));
}

TEST(Otsu, SplitsBetweenTwoClustersOfGreys) {
    // Dark cluster 10..30, light cluster 200..220: the greatest variance lies between them.
    const images::PixelImage clusters = GreyRow({10, 20, 30, 20, 200, 210, 220, 210});
    const int level = images::OtsuLevel(clusters);
    // Only a range is pinned: any level from 30 up to 199 puts each cluster wholly on one side.
    EXPECT_GE(level, 30);
    EXPECT_LT(level, 200);
}

TEST(Otsu, AFlatPictureKeepsItsSideOfTheMiddle) {
    struct Case {
        int grey;
        const char *dots;
    };
    for (const Case &c : {Case{255, "...."}, Case{128, "...."}, Case{127, "####"}, Case{0, "####"}}) {
        SCOPED_TRACE(c.grey);
        const images::PixelImage flat = Grey(4, 1, {c.grey, c.grey, c.grey, c.grey});
        // One grey gives nothing to split, so the level falls back to 127 and the flat picture is
        // black at 127 or below and white from 128 up.
        EXPECT_EQ(images::OtsuLevel(flat), 127);
        EXPECT_EQ(MonoToText(images::Binarise(flat, images::BinarisationMethod::OptimalThreshold)), Lines{c.dots});
    }
}

TEST(Dithering, FlatMidGreyGivesACheckerboard) {
    const images::PixelImage flat = images::PixelImage::filled(4, 2, images::PixelFormat::Grey, 128);
    // The first dot comes out white, and the error each dot passes on pushes its neighbours to the
    // other side along and across the rows.
    EXPECT_EQ(MonoToText(images::DitherFloydSteinberg(flat)), (Lines{".#.#", "#.#."}));
}

TEST(Dithering, AMidGreyRampGivesItsKnownDots) {
    // Columns 64, 76, ... 196, four equal rows; scanned left to right on every row.
    images::PixelImage ramp = images::PixelImage::filled(12, 4, images::PixelFormat::Grey, 0);
    // x 0 gives 64 and x 11 gives 196; the exact pattern depends on the error weights and the scan
    // order, so a change to either shows here.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 12; ++x) ramp.row(y)[x] = uint8_t(64 + 12 * x);
    EXPECT_EQ(MonoToText(images::DitherFloydSteinberg(ramp)),
              (Lines{"##.#.#.#....", "#.##.#..#.#.", "##.##.#.#...", "#.#.#.#..#.#"}));
}

TEST(Dithering, InkFollowsTheGreyOverAnArea) {
    for (const int grey : {0, 32, 64, 128, 192, 224, 255}) {
        SCOPED_TRACE(grey);
        const images::PixelImage flat = images::PixelImage::filled(64, 64, images::PixelFormat::Grey, uint8_t(grey));
        const images::MonoImage mono = images::Binarise(flat, images::BinarisationMethod::Dithering);
        int ink = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) ink += mono.ink(x, y);
        // Black dots should cover (255 - grey) / 255 of the 4096 dots, give or take 1 %, about 41
        // dots: grey 64 expects about 3068.
        const double expected = 64.0 * 64.0 * (255 - grey) / 255.0;
        EXPECT_NEAR(ink, expected, 64 * 64 * 0.01);
    }
}

TEST(Binarise, FixedThresholdTakesTheLevelAndRgbIsMadeGreyFirst) {
    images::PixelImage rgb = images::PixelImage::filled(3, 1, images::PixelFormat::Rgb, 0);
    rgb.pixels = {255, 0, 0, 0, 255, 0, 0, 0, 255};  // greys 76, 150, 29
    // Red, green and blue give 76, 150 and 29: level 76 makes the red ink because a grey at the
    // level is black, level 75 leaves only the blue, and Threshold itself also takes RGB.
    EXPECT_EQ(MonoToText(images::Binarise(rgb, images::BinarisationMethod::FixedThreshold, 76)), Lines{"#.#"});
    EXPECT_EQ(MonoToText(images::Binarise(rgb, images::BinarisationMethod::FixedThreshold, 75)), Lines{"..#"});
    EXPECT_EQ(MonoToText(images::Threshold(rgb, 150)), Lines{"###"});
}

}  // namespace
