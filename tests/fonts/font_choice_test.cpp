// The rules of the font page: the size list, typed sizes and faces, and the cell height.
#include "fonts/font_choice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fonts/font_error.h"

namespace fonts {
namespace {

// The English list has 16 point sizes from "8" to "72". The Chinese list repeats them and adds 16
// named sizes, so index 16 is the first name (42 points), index 26 gives 10.5 and index 31, the
// last, gives 5.
TEST(SizeList, PointSizesThenChineseNamesUnlessEnglish) {
    const auto english = SizeEntries(true);
    const auto chinese = SizeEntries(false);
    ASSERT_EQ(english.size(), 16u);
    ASSERT_EQ(chinese.size(), 32u);
    EXPECT_EQ(english.front().text, "8");
    EXPECT_EQ(english.back().text, "72");
    EXPECT_EQ(chinese[15].text, "72");
    EXPECT_EQ(chinese[16].text, "初号");
    EXPECT_EQ(chinese[16].points, 42);
    EXPECT_EQ(chinese[26].text, "五号");
    EXPECT_EQ(chinese[26].points, 10.5);
    EXPECT_EQ(chinese[31].text, "八号");
    EXPECT_EQ(chinese[31].points, 5);
}

// `name` becomes the test name. `selection` is an optional index into the size list and, when
// present, wins over `typed`. `english` chooses which list applies, and `points` is the expected
// result.
struct SizeCase {
    const char *name;
    std::optional<std::size_t> selection;
    const char *typed;
    bool english;
    double points;
};

class ChosenSize : public testing::TestWithParam<SizeCase> {};

TEST_P(ChosenSize, FollowsTheSelectionOrTheTypedText) {
    const SizeCase &c = GetParam();
    EXPECT_EQ(ChosenPoints(c.selection, c.typed, c.english), c.points);
}

// Typed text selects a size only when it equals an entry's text; otherwise the result is entry
// zero, 8 points. So "12.0" misses "12", and a Chinese name misses in the English list. Selection
// 4 in the English list is "12", and 20 lies past its 16 entries, which also gives entry zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChosenSize,
    testing::Values(SizeCase{"TypedListedSize", std::nullopt, "12", false, 12},
                    SizeCase{"TypedUnlistedSizeFallsBackToEight", std::nullopt, "13", false, 8},
                    SizeCase{"TypedNumberIsComparedAsText", std::nullopt, "12.0", true, 8},
                    SizeCase{"TypedEmpty", std::nullopt, "", false, 8},
                    SizeCase{"TypedChineseNameInChinese", std::nullopt, "五号", false, 10.5},
                    SizeCase{"TypedChineseNameInEnglish", std::nullopt, "五号", true, 8},
                    SizeCase{"TypedSmallestName", std::nullopt, "八号", false, 5},
                    SizeCase{"SelectedChineseNameGivesItsPoints", 17, "ignored", false, 36},
                    SizeCase{"SelectionWinsOverText", 4, "72", true, 12},
                    SizeCase{"SelectionBeyondTheListIsEntryZero", 20, "", true, 8}),
    [](const auto &info) { return std::string(info.param.name); });

// One point size at one resolution with the expected cell height in pixels.
struct HeightCase {
    double points;
    int dotsPerInch;
    int pixels;
};

class PixelHeight : public testing::TestWithParam<HeightCase> {};

// The height is the truncated value of dotsPerInch × points / 72: 6.5 pt at 96 dpi is 8.67 and
// gives 8, and 12 pt at 203 dpi is 33.83 and gives 33.
TEST_P(PixelHeight, IsTheIntegerPartOfDotsPerInchTimesPointsOver72) {
    FontChoice choice;
    choice.points = GetParam().points;
    choice.dotsPerInch = GetParam().dotsPerInch;
    EXPECT_EQ(choice.pixelHeight(), GetParam().pixels);
}

INSTANTIATE_TEST_SUITE_P(Cases, PixelHeight,
                         testing::Values(HeightCase{12, 96, 16}, HeightCase{10.5, 96, 14},
                                         HeightCase{7.5, 96, 10}, HeightCase{6.5, 96, 8},
                                         HeightCase{5.5, 96, 7}, HeightCase{72, 96, 96},
                                         HeightCase{12, 203, 33}, HeightCase{8, 300, 33},
                                         HeightCase{72, 4096, 4096}));

// 0.5 pt at 96 dpi is 0.67 of a dot, and 12 pt at 0 dpi is none, so both are refused. 72 pt at
// 4096 dpi passes above, while 72 pt at 4200 dpi is refused. 1e300 points is far beyond any height
// an int can hold.
TEST(PixelHeight, BelowOneDotOrAboveTheLimitIsRefused) {
    for (const auto &[points, dpi] :
         {std::pair{0.0, 96}, {0.5, 96}, {12.0, 0}, {-8.0, 96}, {72.0, 4200}, {1e300, 96}}) {
        FontChoice choice;
        choice.points = points;
        choice.dotsPerInch = dpi;
        EXPECT_THROW(choice.pixelHeight(), FontError) << points << " pt at " << dpi;
    }
}

// Each of the four styles is checked against both predicates, and BoldItalic must report both.
TEST(FontStyle, BoldAndItalicOfTheFourEntries) {
    EXPECT_FALSE(IsBold(FontStyle::Regular));
    EXPECT_FALSE(IsItalic(FontStyle::Regular));
    EXPECT_TRUE(IsBold(FontStyle::Bold));
    EXPECT_FALSE(IsItalic(FontStyle::Bold));
    EXPECT_FALSE(IsBold(FontStyle::Italic));
    EXPECT_TRUE(IsItalic(FontStyle::Italic));
    EXPECT_TRUE(IsBold(FontStyle::BoldItalic));
    EXPECT_TRUE(IsItalic(FontStyle::BoldItalic));
}

// `typed` is the text in the face box, and `entry` is the index FaceEntryForText must return.
struct FaceCase {
    const char *name;
    const char *typed;
    std::size_t entry;
};

class TypedFace : public testing::TestWithParam<FaceCase> {};

// Only an exact match selects a face. A prefix, text in another case, an unknown name or empty
// text all give entry 0, which cannot be told apart from a match of the first face.
TEST_P(TypedFace, SelectsAnEntryOnlyWhenEqual) {
    const std::vector<std::string> faces{"Arial", "Arial Black", "DejaVu Sans", "DejaVu Sans Mono",
                                         "文泉驿微米黑"};
    EXPECT_EQ(FaceEntryForText(faces, GetParam().typed), GetParam().entry);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TypedFace,
    testing::Values(FaceCase{"Exact", "DejaVu Sans", 2}, FaceCase{"ExactLonger", "Arial Black", 1},
                    FaceCase{"ExactChinese", "文泉驿微米黑", 4},
                    FaceCase{"PrefixOnly", "DejaVu", 0},
                    FaceCase{"OtherCaseFindsButDoesNotEqual", "dejavu sans mono", 0},
                    FaceCase{"Unknown", "Helvetica", 0}, FaceCase{"Empty", "", 0}),
    [](const auto &info) { return std::string(info.param.name); });

// With no entries there is no entry 0 to return, and the call throws FontError.
TEST(TypedFace, NoEntriesIsRefused) {
    EXPECT_THROW(FaceEntryForText({}, "DejaVu Sans"), FontError);
}

}  // namespace
}  // namespace fonts
