// The graphic wizard's rules without a display: the sizes in dots and percent, the ratio lock,
// the fields' key filters for typed and pasted text, the checks when the focus leaves a field
// and before Apply, Next and Finish, the turns, the binarisation methods and the image name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "glyphmill/dialogs/graphics/graphic_sizes.h"
#include "glyphmill/dialogs/graphics/image_name.h"
#include "glyphmill/dialogs/graphics/rotation_page_model.h"
#include "glyphmill/dialogs/graphics/size_page_model.h"
#include "glyphmill/dialogs/graphics/storage_page_model.h"
#include "images/image_geometry.h"
#include "link/message_numbers.h"
#include "tests/link/support/scoped_env.h"

namespace {

using namespace glyphmill;
using images::PixelImage;
using test_support::ScopedEnv;

// A grey picture whose every pixel differs from its neighbours, so a turn or a scale shows.
PixelImage Gradient(int width, int height) {
    // The picture starts all 0 and then each pixel gets (x·37 + y·11) mod 256. For example, (0,0)
    // is 0, (1,0) is 37, (0,1) is 11 and (1,1) is 48, so horizontal and vertical neighbours always
    // differ.
    PixelImage picture = PixelImage::filled(width, height, images::PixelFormat::Grey, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture.row(y)[x] = std::uint8_t((x * 37 + y * 11) % 256);
    return picture;
}

// The pictures of a run whose turned picture is `width` x `height`.
GraphicPictures Turned(int width, int height) {
    // Stands in for a run with turn 0 chosen: rotated is a copy of source, and resized is left for
    // the size page's enterForward to fill.
    GraphicPictures pictures;
    pictures.source = Gradient(width, height);
    pictures.rotated = pictures.source;
    return pictures;
}

// --- Sizes ---------------------------------------------------------------------------------

struct Conversion {
    // The value typed in the unit being converted from.
    int64_t value;
    // The picture's side in dots that the value is measured against.
    int64_t side;
    int64_t field;  // the converted field
};

// The quotient is rounded half up. 1 of 3 is 33.3 and gives 33, 2 of 3 is 66.7 and gives 67. A
// result that rounds to 0, such as 1 of 9999, or a value above 9999 dots, shows 100 instead.
TEST(GraphicSizes, DotsToPercentRoundsTheExactQuotient) {
    // 23 of 40 is exactly 57.5 %: rounded half up, 58, where doubles in the written order give 57.
    for (const Conversion c : {Conversion{23, 40, 58}, Conversion{640, 640, 100}, Conversion{480, 480, 100},
                               Conversion{1, 3, 33}, Conversion{2, 3, 67}, Conversion{320, 640, 50},
                               // a result of 0, or more dots than a graphic may have, shows 100
                               Conversion{0, 640, 100}, Conversion{1, 9999, 100}, Conversion{10000, 9999, 100},
                               Conversion{9999, 1, 999900}})
        EXPECT_EQ(ToPercentField(c.value, c.side), c.field) << c.value << " dots of " << c.side;
}

TEST(GraphicSizes, PercentToDotsFallsBackToTheWholeSide) {
    for (const Conversion c : {Conversion{100, 640, 640}, Conversion{50, 41, 21}, Conversion{58, 40, 23},
                               Conversion{200, 4999, 9998}, Conversion{999900, 1, 9999},
                               // a result of 0 or above 9999 dots shows the side itself
                               Conversion{1, 40, 40}, Conversion{0, 640, 640}, Conversion{201, 5000, 5000},
                               Conversion{9999999, 9999, 9999}})
        EXPECT_EQ(ToDotsField(c.value, c.side), c.field) << c.value << " % of " << c.side;
}

// In dots, the other field is value × other side / edited side, rounded half up, so 50 × 100 / 200
// = 25. In percent the same number is copied across. In both units the result is never below 1.
TEST(GraphicSizes, TheRatioLockGivesAtLeastOneDot) {
    EXPECT_EQ(LockedField(50, SizeUnit::Dots, 200, 100), 25);
    EXPECT_EQ(LockedField(1, SizeUnit::Dots, 200, 10), 1);  // 0.05 rounds to 0, the lock keeps 1
    EXPECT_EQ(LockedField(0, SizeUnit::Dots, 200, 10), 1);
    EXPECT_EQ(LockedField(3, SizeUnit::Dots, 2, 1), 2);     // 1.5 rounds up
    EXPECT_EQ(LockedField(37, SizeUnit::Percent, 200, 10), 37);
    EXPECT_EQ(LockedField(0, SizeUnit::Percent, 200, 10), 1);
    // The longest field on the tallest picture stays exact in 64 bits.
    EXPECT_EQ(LockedField(9999999, SizeUnit::Dots, 1, 9999), int64_t(9999999) * 9999);
}

// A field reads as 0 when it is empty or when it has any non-digit anywhere; leading zeros are
// ignored.
TEST(GraphicSizes, FieldsReadAsNumbers) {
    EXPECT_EQ(FieldValue(u""), 0);
    EXPECT_EQ(FieldValue(u"0"), 0);
    EXPECT_EQ(FieldValue(u"0640"), 640);
    EXPECT_EQ(FieldValue(u"12x"), 0);
    EXPECT_EQ(FieldText(9999), u"9999");
}

// --- Size page -----------------------------------------------------------------------------

TEST(SizePage, EnteringForwardShowsTheTurnedPicturesSize) {
    // Both models share the one GraphicPictures, so the turn made by the rotation page is what the
    // size page measures, and entering copies the turned picture into resized.
    GraphicPictures pictures;
    pictures.source = Gradient(200, 100);
    RotationPageModel rotation(pictures);
    SizePageModel size(pictures);
    rotation.choose(1);  // 90°: a 200 x 100 picture stands 100 x 200
    size.enterForward();
    EXPECT_EQ(size.width(), u"100");
    EXPECT_EQ(size.height(), u"200");
    EXPECT_EQ(pictures.resized, pictures.rotated);
}

// Switching the unit converts both fields from the current dots (640 and 480 are each 100 %), and
// switching back gives the dots again. Choosing the unit already in use does not convert a second
// time.
TEST(SizePage, UnitsConvertBackAndForth) {
    GraphicPictures pictures = Turned(640, 480);
    SizePageModel size(pictures);
    size.enterForward();
    size.setUnit(SizeUnit::Percent);
    EXPECT_EQ(size.width(), u"100");
    EXPECT_EQ(size.height(), u"100");
    size.setUnit(SizeUnit::Percent);  // the same unit changes nothing
    EXPECT_EQ(size.width(), u"100");
    size.setUnit(SizeUnit::Dots);
    EXPECT_EQ(size.width(), u"640");
    EXPECT_EQ(size.height(), u"480");
}

// One edit of the width field: the text before it, the whole text the edit would leave, and the
// text the field must end up holding.
struct KeyCase {
    const char *label;
    std::u16string before;
    std::u16string after;  // what the edit would make of the field
    std::u16string kept;
};
void PrintTo(const KeyCase &c, std::ostream *out) { *out << c.label; }

class SizeKeys : public ::testing::TestWithParam<KeyCase> {};

// The ratio lock is turned off so that the test sees only the key filter acting on the width.
TEST_P(SizeKeys, HoldTypedAndPastedTextToDigits) {
    GraphicPictures pictures = Turned(640, 480);
    SizePageModel size(pictures);
    size.enterForward();
    size.setKeepRatio(false);
    size.editWidth(GetParam().before);
    EXPECT_EQ(size.editWidth(GetParam().after).text, GetParam().kept);
    EXPECT_EQ(size.width(), GetParam().kept);
    EXPECT_EQ(size.height(), u"480") << "without the ratio lock the height stays";
}

// A zero is refused only when it would become a leading zero of the whole field ("0" on empty,
// "00"). "05" is kept because it came from typing in front of a digit. Pasted text loses its
// letters and leading zeros and is cut to 7 digits. A full-width digit is refused.
INSTANTIATE_TEST_SUITE_P(
    Edits, SizeKeys,
    ::testing::Values(KeyCase{"letter", u"64", u"64a", u"64"}, KeyCase{"minus", u"64", u"-64", u"64"},
                      KeyCase{"leading_zero_on_empty", u"", u"0", u""},
                      KeyCase{"zero_on_zero", u"0", u"00", u"0"},
                      KeyCase{"zero_before_digits", u"5", u"05", u"05"}, KeyCase{"zero_after_digits", u"5", u"50", u"50"},
                      KeyCase{"pasted_with_letters", u"", u"12a34", u"1234"},
                      KeyCase{"pasted_leading_zeros", u"", u"0012", u"12"},
                      KeyCase{"pasted_long_number", u"", u"123456789012", u"1234567"},
                      KeyCase{"full_width_digit", u"1", u"1\uFF12", u"1"},
                      KeyCase{"deleting", u"640", u"60", u"60"}, KeyCase{"emptied", u"640", u"", u""}),
    [](const auto &info) { return std::string(info.param.label); });

// The lock recomputes the other field from the edited one. On 200 × 100 dots, width 50 gives
// height 50 × 100 / 200 = 25, and height 40 gives width 80. In percent the number is copied. On
// 200 × 10, width 1 gives 0.05, which is raised to 1.
TEST(SizePage, TheRatioLockFollowsTheEditedField) {
    GraphicPictures pictures = Turned(200, 100);
    SizePageModel size(pictures);
    size.enterForward();
    size.editWidth(u"50");
    EXPECT_EQ(size.height(), u"25");
    size.editHeight(u"");
    size.editHeight(u"40");
    EXPECT_EQ(size.width(), u"80");
    size.setUnit(SizeUnit::Percent);
    size.editWidth(u"37");
    EXPECT_EQ(size.height(), u"37");
    size.editHeight(u"3");
    EXPECT_EQ(size.width(), u"3");

    GraphicPictures flat = Turned(200, 10);
    SizePageModel thin(flat);
    thin.enterForward();
    thin.editWidth(u"1");
    EXPECT_EQ(thin.height(), u"1") << "never 0";
}

// Turning the lock back on drops the typed sides and shows the turned picture's full size in dots
// again.
TEST(SizePage, KeepingTheRatioAgainShowsTheWholeSize) {
    GraphicPictures pictures = Turned(300, 200);
    SizePageModel size(pictures);
    size.enterForward();
    size.setKeepRatio(false);
    size.typeSize(u"30", u"7");
    EXPECT_EQ(size.width(), u"30");
    EXPECT_EQ(size.height(), u"7");
    size.setKeepRatio(true);
    EXPECT_EQ(size.width(), u"300");
    EXPECT_EQ(size.height(), u"200");
}

// Both fields as typed in the given unit, and whether the check must refuse them.
struct SizeCheck {
    const char *label;
    SizeUnit unit;
    std::u16string width;
    std::u16string height;
    bool refused;
};
void PrintTo(const SizeCheck &c, std::ostream *out) { *out << c.label; }

class SizeChecks : public ::testing::TestWithParam<SizeCheck> {};

// The same check when the focus leaves the fields, at Apply and at Next.
TEST_P(SizeChecks, RefuseSidesOutsideOneTo9999DotsAndResetBothFields) {
    const SizeCheck &c = GetParam();
    GraphicPictures pictures = Turned(640, 480);
    SizePageModel size(pictures);
    size.enterForward();
    size.setUnit(c.unit);
    size.setKeepRatio(false);
    const auto fill = [&] { size.typeSize(c.width, c.height); };
    const std::u16string resetWidth = c.unit == SizeUnit::Dots ? u"640" : u"100";
    const std::u16string resetHeight = c.unit == SizeUnit::Dots ? u"480" : u"100";

    fill();
    EXPECT_EQ(size.leaveFields(), std::nullopt) << "no field was entered";
    size.enterFields();
    EXPECT_EQ(size.leaveFields(), c.refused ? std::optional<int>(messages::kImageSizeReset) : std::nullopt);
    EXPECT_EQ(size.leaveFields(), std::nullopt) << "checked once";
    if (c.refused) {
        EXPECT_EQ(size.width(), resetWidth);
        EXPECT_EQ(size.height(), resetHeight);
    }

    // Apply runs the same check. On refusal resized stays as it was; otherwise resized takes the
    // dot size the fields convert to.
    fill();
    const PixelImage before = pictures.resized;
    const std::optional<int> applied = size.apply();
    EXPECT_EQ(applied, c.refused ? std::optional<int>(messages::kImageSizeReset) : std::nullopt);
    if (c.refused) {
        EXPECT_EQ(pictures.resized, before) << "nothing is scaled to a refused size";
        EXPECT_EQ(size.width(), resetWidth);
    } else {
        EXPECT_EQ(pictures.resized.width, size.widthDots());
        EXPECT_EQ(pictures.resized.height, size.heightDots());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, SizeChecks,
    ::testing::Values(SizeCheck{"dots_within", SizeUnit::Dots, u"1", u"9999", false},
                      SizeCheck{"dots_10000", SizeUnit::Dots, u"10000", u"480", true},
                      SizeCheck{"dots_empty_width", SizeUnit::Dots, u"", u"480", true},
                      SizeCheck{"dots_empty_height", SizeUnit::Dots, u"640", u"", true},
                      SizeCheck{"dots_longest_field", SizeUnit::Dots, u"9999999", u"1", true},
                      SizeCheck{"percent_within", SizeUnit::Percent, u"50", u"1000", false},
                      SizeCheck{"percent_past_9999_dots", SizeUnit::Percent, u"1563", u"100", true},
                      SizeCheck{"percent_to_0_dots", SizeUnit::Percent, u"100", u"0", true},
                      SizeCheck{"percent_longest_field", SizeUnit::Percent, u"9999999", u"9999999", true}),
    [](const auto &info) { return std::string(info.param.label); });

// Each Apply scales from rotated, so going to 3 × 2 and back to 40 × 30 loses nothing. Nearest
// resampling to the same size equals the turned picture.
TEST(SizePage, ApplyScalesAFreshCopyOfTheTurnedPicture) {
    GraphicPictures pictures = Turned(40, 30);
    SizePageModel size(pictures);
    size.enterForward();
    size.setKeepRatio(false);
    size.typeSize(u"3", u"2");
    ASSERT_EQ(size.apply(), std::nullopt);
    size.typeSize(u"40", u"30");
    ASSERT_EQ(size.apply(), std::nullopt);
    // Scaled back up from the turned picture, not from the 3 x 2 one.
    EXPECT_EQ(pictures.resized, pictures.rotated);
    EXPECT_EQ(pictures.resized, images::ResampleNearest(pictures.rotated, 40, 30));
}

// The width 32 with the lock on makes 32 × 16, and Apply scales to that. Entering forward again
// discards it: the fields go back to 64 × 32 and resized back to the turned picture, even though
// the angle did not change.
TEST(SizePage, EnteringForwardAgainResetsTheFieldsEvenAtTheSameAngle) {
    GraphicPictures pictures;
    pictures.source = Gradient(64, 32);
    RotationPageModel rotation(pictures);
    SizePageModel size(pictures);
    size.enterForward();
    size.editWidth(u"32");
    ASSERT_EQ(size.apply(), std::nullopt);
    // Back to the rotation page, Next again, the angle unchanged.
    rotation.choose(0);
    size.enterForward();
    EXPECT_EQ(size.width(), u"64");
    EXPECT_EQ(size.height(), u"32");
    EXPECT_EQ(pictures.resized, pictures.rotated);
}

// --- Rotation page -------------------------------------------------------------------------

TEST(RotationPage, EachChoiceTurnsTheUntouchedSource) {
    // Each choice comes straight after choice 3, so an equal result shows that the turn is taken
    // from source, not from the last turned picture. Before any choice, rotated already equals
    // source.
    GraphicPictures pictures;
    pictures.source = Gradient(5, 3);
    RotationPageModel rotation(pictures);
    EXPECT_EQ(pictures.rotated, pictures.source);
    for (int choice : {1, 2, 3, 0}) {
        rotation.choose(3);
        rotation.choose(choice);
        EXPECT_EQ(rotation.choice(), choice);
        EXPECT_EQ(pictures.rotated,
                  images::RotateClockwise(pictures.source, static_cast<images::QuarterTurns>(choice)));
    }
    // 90° and 270° are opposite quarter turns.
    rotation.choose(1);
    const PixelImage quarter = pictures.rotated;
    rotation.choose(3);
    EXPECT_EQ(images::RotateClockwise(quarter, images::QuarterTurns::Two), pictures.rotated);
    // An index outside the four turns is ignored and the previous choice stays.
    rotation.choose(7);
    EXPECT_EQ(rotation.choice(), 3) << "no such choice";
}

// --- Storage page --------------------------------------------------------------------------

class StoragePage : public ::testing::Test {
protected:
    // The fixture gives every storage test a 20 × 10 picture already resized to its turned size.
    StoragePage() : pictures(Turned(20, 10)) { pictures.resized = pictures.rotated; }

    GraphicPictures pictures;
    // The name rules count bytes in the code page taken from KDX_CODEPAGE, so each fixture test
    // runs with 1252.
    ScopedEnv codePage{"KDX_CODEPAGE", "1252"};
};

// The formats are offered in the order the module gave them, and the first is chosen. An index
// past the end leaves the choice as it was.
TEST_F(StoragePage, OffersTheModulesFormatsFirstOneChosen) {
    StoragePageModel storage(pictures, {u"BMP", u"GRF", u"PNG"}, u"LOGO");
    EXPECT_EQ(storage.enterForward(), std::nullopt);
    EXPECT_EQ(storage.format(), u"BMP");
    storage.chooseFormat(2);
    EXPECT_EQ(storage.format(), u"PNG");
    storage.chooseFormat(3);
    EXPECT_EQ(storage.format(), u"PNG") << "no such format";
}

// An empty format list is reported only on the first entry. There is no format to give, so
// format() is empty.
TEST_F(StoragePage, WithoutFormatsSaysSoOnce) {
    StoragePageModel storage(pictures, {}, u"LOGO");
    EXPECT_EQ(storage.enterForward(), messages::kNoGraphicFormats);
    EXPECT_EQ(storage.enterForward(), std::nullopt);
    EXPECT_EQ(storage.format(), std::nullopt);
}

// The level field is enabled only for method 1, where it shows 128. Leaving method 1 for 0 or 2
// disables the field and empties it.
TEST_F(StoragePage, OnlyTheFixedThresholdTakesALevel) {
    StoragePageModel storage(pictures, {u"PCX"}, u"LOGO");
    storage.enterForward();
    EXPECT_FALSE(storage.thresholdEnabled());
    EXPECT_EQ(storage.threshold(), u"");
    storage.chooseMethod(1);
    EXPECT_TRUE(storage.thresholdEnabled());
    EXPECT_EQ(storage.threshold(), u"128");
    for (int method : {0, 2}) {
        storage.chooseMethod(1);
        storage.chooseMethod(method);
        EXPECT_FALSE(storage.thresholdEnabled());
        EXPECT_EQ(storage.threshold(), u"");
    }
}

// Entering binarises with method 0, the optimal threshold, and each choice redoes it from resized.
// A typed level is used once Apply has checked it, as the 255 case shows.
TEST_F(StoragePage, EachMethodMakesThePictureBlackAndWhite) {
    StoragePageModel storage(pictures, {u"PCX"}, u"LOGO");
    storage.enterForward();
    EXPECT_EQ(pictures.binarised, images::Binarise(pictures.resized, images::BinarisationMethod::OptimalThreshold));
    storage.chooseMethod(2);
    EXPECT_EQ(pictures.binarised, images::DitherFloydSteinberg(pictures.resized));
    storage.chooseMethod(1);
    EXPECT_EQ(pictures.binarised, images::Threshold(pictures.resized, 128));
    storage.editThreshold(u"255");
    ASSERT_EQ(storage.apply(), std::nullopt);
    EXPECT_EQ(pictures.binarised, images::Threshold(pictures.resized, 255));
}

struct ThresholdCase {
    const char *label;
    std::u16string typed;
    std::u16string kept;
    bool restored;  // 705 and "128" when the focus leaves
};
void PrintTo(const ThresholdCase &c, std::ostream *out) { *out << c.label; }

class ThresholdField : public ::testing::TestWithParam<ThresholdCase> {};

// The field is emptied before each typing so that every check starts from the same text. Leaving,
// Apply and Finish give the same result, and a refused level is put back to 128.
TEST_P(ThresholdField, TakesDigitsAndIsCheckedWhenLeftAndAtApplyAndFinish) {
    const ThresholdCase &c = GetParam();
    GraphicPictures pictures = Turned(20, 10);
    pictures.resized = pictures.rotated;
    StoragePageModel storage(pictures, {u"PCX"}, u"LOGO");
    storage.enterForward();
    storage.chooseMethod(1);
    const auto type = [&] {
        storage.editThreshold(u"");
        storage.editThreshold(c.typed);
    };
    const std::optional<int> expected = c.restored ? std::optional<int>(messages::kThresholdRestored) : std::nullopt;

    type();
    EXPECT_EQ(storage.threshold(), c.kept);
    storage.enterThreshold();
    EXPECT_EQ(storage.leaveThreshold(), expected);
    EXPECT_EQ(storage.threshold(), c.restored ? u"128" : c.kept);

    type();
    EXPECT_EQ(storage.apply(), expected);
    // Apply binarises with what passed the check: a refused level is never read as a byte.
    EXPECT_EQ(pictures.binarised,
              images::Threshold(pictures.resized, std::uint8_t(c.restored ? 128 : FieldValue(c.kept))));

    type();
    EXPECT_EQ(storage.checkBeforeFinish(), expected);
}

// Typing keeps up to 3 digits and drops letters, so "12345" becomes "123" and "1a2b" becomes "12".
// An empty field or a value above 255 is accepted while typing and refused only by the check.
INSTANTIATE_TEST_SUITE_P(Levels, ThresholdField,
                         ::testing::Values(ThresholdCase{"zero", u"0", u"0", false},
                                           ThresholdCase{"highest", u"255", u"255", false},
                                           ThresholdCase{"above_255", u"300", u"300", true},
                                           ThresholdCase{"empty", u"", u"", true},
                                           ThresholdCase{"pasted_long", u"12345", u"123", false},
                                           ThresholdCase{"pasted_letters", u"1a2b", u"12", false}),
                         [](const auto &info) { return std::string(info.param.label); });

// The default name given to the constructor, trailing space included, comes back when the field is
// left empty. On leaving this needs an enterName first, while at Finish it is checked every time.
TEST_F(StoragePage, AnEmptyNameGetsTheDefaultBackWhenLeftAndAtFinish) {
    StoragePageModel storage(pictures, {u"PCX"}, u"MY LOGO ");
    EXPECT_EQ(storage.name(), u"MY LOGO ");
    storage.editName(u"");
    EXPECT_EQ(storage.leaveName(), std::nullopt) << "the field was never entered";
    storage.enterName();
    EXPECT_EQ(storage.leaveName(), messages::kImageNameRestored);
    EXPECT_EQ(storage.name(), u"MY LOGO ");
    storage.editName(u"");
    EXPECT_EQ(storage.checkBeforeFinish(), messages::kImageNameRestored);
    EXPECT_EQ(storage.name(), u"MY LOGO ");
    storage.editName(u"x");
    EXPECT_EQ(storage.checkBeforeFinish(), std::nullopt);
}

struct NameCase {
    const char *label;
    const char *codePage;
    std::u16string before;
    std::u16string after;
    std::u16string kept;
};
void PrintTo(const NameCase &c, std::ostream *out) { *out << c.label; }

class ImageNameField : public ::testing::TestWithParam<NameCase> {};

// The name is held to 8 bytes in the code page of KDX_CODEPAGE, whether the text is typed or
// pasted.
TEST_P(ImageNameField, HoldsTypedAndPastedTextToEightBytes) {
    const NameCase &c = GetParam();
    const ScopedEnv codePage("KDX_CODEPAGE", c.codePage);
    GraphicPictures pictures = Turned(4, 4);
    StoragePageModel storage(pictures, {u"PCX"}, u"LOGO");
    storage.editName(c.before);
    EXPECT_EQ(storage.editName(c.after).text, c.kept);
    EXPECT_EQ(storage.name(), c.kept);
}

// Pasted text is cut to fit the room left: "A" + 60 N + "B" keeps 6 N between A and B. In 936 each
// Chinese character takes 2 bytes, so 4 fit in 8 bytes and a fifth is dropped. A comma, or a
// character the code page cannot write, is refused.
INSTANTIATE_TEST_SUITE_P(
    Names, ImageNameField,
    ::testing::Values(
        NameCase{"ninth_byte", "1252", u"ABCDEFGH", u"ABCDEFGHI", u"ABCDEFGH"},
        NameCase{"pasted_60_bytes", "1252", u"", std::u16string(60, u'N'), u"NNNNNNNN"},
        NameCase{"pasted_60_bytes_into_a_name", "1252", u"AB", u"A" + std::u16string(60, u'N') + u"B", u"ANNNNNNB"},
        // A character above U+00FF counts 2 while typing, though "€" is one byte in 1252.
        NameCase{"euro_after_seven", "1252", u"ABCDEFG", u"ABCDEFG€", u"ABCDEFG"},
        NameCase{"euro_after_six", "1252", u"ABCDEF", u"ABCDEF€", u"ABCDEF€"},
        NameCase{"chinese_after_seven", "936", u"ABCDEFG", u"ABCDEFG图", u"ABCDEFG"},
        NameCase{"four_chinese", "936", u"", u"图形文件", u"图形文件"},
        NameCase{"five_chinese_pasted", "936", u"", u"图形文件名", u"图形文件"},
        NameCase{"comma", "1252", u"AB", u"A,B", u"AB"},
        NameCase{"unwritable_in_the_code_page", "1252", u"", u"图", u""}),
    [](const auto &info) { return std::string(info.param.label); });

// refusedCharacter reports the character that the last edit dropped, and it is empty again after
// an edit that keeps everything.
TEST_F(StoragePage, NamesTheCharacterNoNameMayHold) {
    StoragePageModel storage(pictures, {u"PCX"}, u"LOGO");
    storage.editName(u"LO,GO");
    EXPECT_EQ(storage.refusedCharacter(), u",");
    storage.editName(u"LOGOX");
    EXPECT_EQ(storage.refusedCharacter(), u"");
}

// --- Default name --------------------------------------------------------------------------

struct DefaultNameCase {
    const char *label;
    const char *codePage;
    std::string path;
    std::u16string name;
};
void PrintTo(const DefaultNameCase &c, std::ostream *out) { *out << c.label; }

class DefaultName : public ::testing::TestWithParam<DefaultNameCase> {};

// The name is the file's last part without its last extension, upper-cased and cut to 8 bytes in
// the code page.
TEST_P(DefaultName, IsTheFilesTitleUpperCasedWithinEightBytes) {
    const ScopedEnv codePage("KDX_CODEPAGE", GetParam().codePage);
    EXPECT_EQ(DefaultImageName(GetParam().path), GetParam().name);
}

// Only the dot of the last part counts, so "a.b.png" keeps "A.B" and a dot in a folder is ignored.
// Trailing spaces are kept. "a图形文件" in 936 is 1 + 2 + 2 + 2 = 7 bytes, and a fourth Chinese
// character would make 9. A title that cannot be written or is empty gives "GRAPHIC", and a comma
// ends the name.
INSTANTIATE_TEST_SUITE_P(
    Paths, DefaultName,
    ::testing::Values(DefaultNameCase{"spaces", "1252", "/pictures/my logo file.png", u"MY LOGO "},
                      DefaultNameCase{"no_extension", "1252", "/pictures/logo", u"LOGO"},
                      DefaultNameCase{"dot_in_a_folder", "1252", "/my.pictures/logo", u"LOGO"},
                      DefaultNameCase{"two_dots", "1252", "/p/a.b.png", u"A.B"},
                      DefaultNameCase{"long_title", "1252", "/p/verylongname.bmp", u"VERYLONG"},
                      DefaultNameCase{"accented", "1252", "/p/über.png", u"ÜBER"},
                      DefaultNameCase{"chinese_fits", "936", "/p/图形文件.png", u"图形文件"},
                      // cut on a character boundary: 7 bytes, not half a character
                      DefaultNameCase{"chinese_cut_on_a_character", "936", "/p/a图形文件.png", u"A图形文"},
                      DefaultNameCase{"unwritable_title", "1252", "/p/图形.png", u"GRAPHIC"},
                      DefaultNameCase{"no_title", "1252", "/p/.png", u"GRAPHIC"},
                      DefaultNameCase{"comma_stops_the_name", "1252", "/p/ab,cd.png", u"AB"}),
    [](const auto &info) { return std::string(info.param.label); });

// Upper-casing works on whole characters: a surrogate pair is mapped as one character (the Deseret
// pair changes case), and a lone high surrogate passes through without spoiling the letter after
// it.
TEST(ImageName, UpperCaseKeepsSurrogatePairsAndLoneHalves) {
    EXPECT_EQ(UpperCaseName(u"abc\U0001D41Aé"), u"ABC\U0001D41AÉ");
    EXPECT_EQ(UpperCaseName(std::u16string(1, char16_t(0xD800)) + u"a"), std::u16string(1, char16_t(0xD800)) + u"A");
    EXPECT_EQ(UpperCaseName(u"\U00010428"), u"\U00010400");  // Deseret: a pair that has a case
}

}  // namespace
