// The installed families and the faces they resolve to, through fontconfig on this machine's
// fonts (DejaVu and WenQuanYi Micro Hei are installed with the build's packages).
#include "fonts/installed_fonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "fonts/font_error.h"

namespace fonts {
namespace {

// Each byte is cast to unsigned char before std::tolower, because passing a negative char value,
// such as a byte of a UTF-8 family name, is undefined.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The order is checked case-insensitively and as non-decreasing, so names are compared after
// Lower. The second check only rejects neighbours that are exactly equal, so "DejaVu Sans" next to
// "dejavu sans" would pass. Duplicates are caught by checking neighbours alone because a sorted
// list puts equal names side by side.
TEST(InstalledFamilies, ListsEachScalableFamilyOnceInOrder) {
    const auto families = InstalledFamilies();
    ASSERT_FALSE(families.empty());
    EXPECT_NE(std::find(families.begin(), families.end(), "DejaVu Sans"), families.end());
    EXPECT_NE(std::find(families.begin(), families.end(), "WenQuanYi Micro Hei"), families.end());
    for (std::size_t i = 1; i < families.size(); ++i) {
        EXPECT_LE(Lower(families[i - 1]), Lower(families[i])) << families[i - 1] << " / " << families[i];
        EXPECT_NE(families[i - 1], families[i]);
    }
}

// One row of the parameterised test. name becomes the test's suffix. file is compared with the
// resolved path's file name only, so the directory the fonts sit in does not matter. index picks
// the face inside a collection file.
struct ResolveCase {
    const char *name;
    const char *family;
    FontStyle style;
    const char *file;
    int index;
    bool syntheticBold;
    bool syntheticItalic;
};

class ResolvedFace : public testing::TestWithParam<ResolveCase> {};

// The resolved family must equal the request text exactly as passed. The lowercase and
// Chinese-name rows therefore expect the face to report the spelling that was asked for.
TEST_P(ResolvedFace, IsTheFamilysOwnFaceOrImitatesTheStyle) {
    const ResolveCase &c = GetParam();
    const FontFace face = ResolveInstalledFace(c.family, c.style);
    EXPECT_EQ(face.file.filename().string(), c.file);
    EXPECT_EQ(face.index, c.index);
    EXPECT_EQ(face.family, c.family);
    EXPECT_EQ(face.syntheticBold, c.syntheticBold);
    EXPECT_EQ(face.syntheticItalic, c.syntheticItalic);
}

// A style the family has no face for gives the regular file with the synthetic flags set:
// WenQuanYi Bold imitates bold, and BoldItalic imitates both. DejaVu Bold instead resolves to its
// own file with no flags. The Mono family is face 1 of the same .ttc.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResolvedFace,
    testing::Values(
        ResolveCase{"DejaVuRegular", "DejaVu Sans", FontStyle::Regular, "DejaVuSans.ttf", 0, false, false},
        ResolveCase{"DejaVuBoldHasItsOwnFace", "DejaVu Sans", FontStyle::Bold, "DejaVuSans-Bold.ttf", 0, false, false},
        ResolveCase{"WenQuanYiBoldIsImitated", "WenQuanYi Micro Hei", FontStyle::Bold, "wqy-microhei.ttc", 0, true, false},
        ResolveCase{"WenQuanYiBoldItalicIsImitated", "WenQuanYi Micro Hei", FontStyle::BoldItalic, "wqy-microhei.ttc", 0, true, true},
        ResolveCase{"SecondFaceOfACollection", "WenQuanYi Micro Hei Mono", FontStyle::Regular, "wqy-microhei.ttc", 1, false, false},
        ResolveCase{"ChineseFamilyName", "文泉驿微米黑", FontStyle::Regular, "wqy-microhei.ttc", 0, false, false},
        ResolveCase{"FamilyCaseIgnored", "dejavu sans", FontStyle::Regular, "DejaVuSans.ttf", 0, false, false}),
    [](const auto &info) { return std::string(info.param.name); });

// A family that is not installed throws FontError with the requested name quoted in the message,
// instead of resolving to some other family. The empty name is refused as well, here asked for in
// Bold.
TEST(ResolvedFace, MissingFamilyIsRefusedNotSubstituted) {
    try {
        ResolveInstalledFace("No Such Family 7310", FontStyle::Regular);
        FAIL() << "a missing family resolved";
    } catch (const FontError &error) {
        EXPECT_STREQ(error.what(), "no installed font family 'No Such Family 7310'");
    }
    EXPECT_THROW(ResolveInstalledFace("", FontStyle::Bold), FontError);
}

}  // namespace
// DefaultFamily is checked against InstalledFamilies by exact string match, so the default must
// carry the list's own spelling, not just a case-insensitive match.
TEST(InstalledFonts, DefaultFamilyIsAnInstalledOne) {
    const std::string family = DefaultFamily();
    ASSERT_FALSE(family.empty());
    const std::vector<std::string> families = InstalledFamilies();
    EXPECT_NE(std::find(families.begin(), families.end(), family), families.end()) << family;
}

}  // namespace fonts
