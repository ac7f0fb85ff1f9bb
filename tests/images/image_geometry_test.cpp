// Quarter turns and nearest-neighbour scaling, pinned pixel by pixel.
#include "images/image_geometry.h"

#include <gtest/gtest.h>

#include <string>

#include "images/image_error.h"
#include "tests/images/picture_fixtures.h"

namespace {

using images::QuarterTurns;
using picture_fixtures::Grey;

// 3 x 2:  1 2 3
//         4 5 6
images::PixelImage threeByTwo() { return Grey(3, 2, {1, 2, 3, 4, 5, 6}); }

// Each turn is checked against a hand-built 3 x 2 grid so that wrong sizes and wrong orders both
// show. Two turns reverse the whole sample order (6 5 4 / 3 2 1). Three turns lift the right
// column, read top down, into the top row (3 6 / 2 5 / 1 4).
TEST(Rotation, ThreeByTwoTurnedEachWay) {
    struct Case {
        QuarterTurns turns;
        images::PixelImage expected;
    };
    const Case cases[] = {
        {QuarterTurns::None, threeByTwo()},
        // Clockwise: the left column, read bottom up, becomes the top row.
        {QuarterTurns::One, Grey(2, 3, {4, 1, 5, 2, 6, 3})},
        {QuarterTurns::Two, Grey(3, 2, {6, 5, 4, 3, 2, 1})},
        {QuarterTurns::Three, Grey(2, 3, {3, 6, 2, 5, 1, 4})},
    };
    // A fresh source is built for every case, and the turn count is printed so that a failing case
    // can be told apart.
    for (const Case &c : cases) EXPECT_EQ(images::RotateClockwise(threeByTwo(), c.turns), c.expected) << int(c.turns);
}

// A 2 x 1 RGB picture shows that the three samples of a pixel move as one unit rather than being
// shuffled one by one.
TEST(Rotation, RgbPixelsTurnWhole) {
    images::PixelImage rgb = images::PixelImage::filled(2, 1, images::PixelFormat::Rgb, 0);
    // Six samples are two pixels of three bytes each, which matches the 2 x 1 size that filled()
    // set up.
    rgb.pixels = {1, 2, 3, 4, 5, 6};
    images::PixelImage expected = images::PixelImage::filled(1, 2, images::PixelFormat::Rgb, 0);
    expected.pixels = {1, 2, 3, 4, 5, 6};
    // One clockwise turn puts the left pixel on top. Three turns put the right pixel, (4, 5, 6),
    // on top instead.
    EXPECT_EQ(images::RotateClockwise(rgb, QuarterTurns::One), expected);
    expected.pixels = {4, 5, 6, 1, 2, 3};
    EXPECT_EQ(images::RotateClockwise(rgb, QuarterTurns::Three), expected);
}

TEST(Rotation, OppositeTurnsUndoEachOtherOnPicturesLargerThanATile) {
    // 150 x 70 crosses the 64-pixel tiles on both sides.
    images::PixelImage picture = images::PixelImage::filled(150, 70, images::PixelFormat::Grey, 0);
    // The value mixes the index with the row number (i / 150). The uint8_t cast wraps it modulo
    // 256. The result is a pattern in which a misplaced pixel is likely to differ from the one
    // expected.
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = uint8_t(i * 7 + i / 150);
    const images::PixelImage quarter = images::RotateClockwise(picture, QuarterTurns::One);
    EXPECT_EQ(quarter.width, 70);
    EXPECT_EQ(quarter.height, 150);
    // Three turns after one must give back the original exactly, including across the tile edges.
    EXPECT_EQ(images::RotateClockwise(quarter, QuarterTurns::Three), picture);
    EXPECT_EQ(images::RotateClockwise(images::RotateClockwise(picture, QuarterTurns::Two), QuarterTurns::Two), picture);
    // This checks composition: one turn applied to the quarter-turned picture must equal three
    // turns of the original.
    EXPECT_EQ(images::RotateClockwise(images::RotateClockwise(quarter, QuarterTurns::One), QuarterTurns::One),
              images::RotateClockwise(picture, QuarterTurns::Three));
}

TEST(Rotation, AnglesAreQuarterTurnsOnly) {
    EXPECT_EQ(images::TurnsFromDegrees(0), QuarterTurns::None);
    EXPECT_EQ(images::TurnsFromDegrees(90), QuarterTurns::One);
    EXPECT_EQ(images::TurnsFromDegrees(180), QuarterTurns::Two);
    EXPECT_EQ(images::TurnsFromDegrees(270), QuarterTurns::Three);
    // Only the four exact angles are accepted. Both -90 and 360 throw ImageError, even though each
    // names the same orientation as an accepted angle.
    for (const int degrees : {-90, 45, 360}) EXPECT_THROW(images::TurnsFromDegrees(degrees), images::ImageError) << degrees;
}

// The expected grids follow source index = floor((2i + 1) × source size / (2 × target size)). For
// the 4 x 2 case the columns are floor(3/8) = 0, floor(9/8) = 1, floor(15/8) = 1 and floor(21/8) =
// 2, which gives 1 2 2 3.
TEST(Resampling, TakesThePixelUnderEachTargetCentre) {
    struct Case {
        int width, height;
        images::PixelImage expected;
    };
    const Case cases[] = {
        {3, 2, threeByTwo()},
        {6, 4, Grey(6, 4, {1, 1, 2, 2, 3, 3, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 4, 4, 5, 5, 6, 6})},
        {1, 1, Grey(1, 1, {5})},             // the centre of 3 x 2 lies in column 1, row 1
        {2, 1, Grey(2, 1, {4, 6})},          // columns floor(3/4) = 0 and floor(9/4) = 2
        {3, 1, Grey(3, 1, {4, 5, 6})},
        {1, 3, Grey(1, 3, {2, 5, 5})},       // rows floor(2/6) = 0, floor(6/6) = 1, floor(10/6) = 1
        {4, 2, Grey(4, 2, {1, 2, 2, 3, 4, 5, 5, 6})},
    };
    for (const Case &c : cases)
        EXPECT_EQ(images::ResampleNearest(threeByTwo(), c.width, c.height), c.expected) << c.width << " x " << c.height;
}

// Widening 2 to 4 repeats each whole three-byte pixel twice.
TEST(Resampling, RgbPixelsStayWhole) {
    images::PixelImage rgb = images::PixelImage::filled(2, 1, images::PixelFormat::Rgb, 0);
    rgb.pixels = {1, 2, 3, 4, 5, 6};
    images::PixelImage expected = images::PixelImage::filled(4, 1, images::PixelFormat::Rgb, 0);
    expected.pixels = {1, 2, 3, 1, 2, 3, 4, 5, 6, 4, 5, 6};
    EXPECT_EQ(images::ResampleNearest(rgb, 4, 1), expected);
}

// Zero or negative sizes throw the general ImageError.
TEST(Resampling, SizesOutsideTheLimitsAreRefused) {
    for (const auto &[width, height] : {std::pair{0, 5}, std::pair{5, 0}, std::pair{-1, 3}})
        EXPECT_THROW(images::ResampleNearest(threeByTwo(), width, height), images::ImageError) << width << "x" << height;
    images::PictureLimits small;
    small.maxSide = 100;
    // maxSide is inclusive: 101 is refused as too large, while exactly 100 passes.
    EXPECT_THROW(images::ResampleNearest(threeByTwo(), 101, 1, small), images::ImageTooLargeError);
    EXPECT_EQ(images::ResampleNearest(threeByTwo(), 100, 1, small).width, 100);
    // An empty source is refused even when the requested size is valid.
    EXPECT_THROW(images::ResampleNearest(images::PixelImage{}, 2, 2), images::ImageError);
}

}  // namespace
