// The font page of the generation dialog: faces and sizes chosen by selection or typed text, the
// group list by language, the set lists from Setting.xml, and the choice the page gives.
#include <gtest/gtest.h>

#include "fonts/fake_rasteriser.h"
#include "fonts/font_error.h"
#include "glyphmill/dialogs/fonts/font_page_model.h"
#include "tests/glyphmill/font_dialog_support.h"

namespace {

using namespace glyphmill;
using namespace font_dialog_tests;

// Three installed faces whose order the tests rely on: index 0 is the fallback, and "DejaVu Sans"
// is a prefix of "DejaVu Sans Mono", which is what makes prefix and substring matches testable.
const std::vector<std::string> kFaces = {"DejaVu Sans", "DejaVu Sans Mono", "WenQuanYi Micro Hei"};

// Builds a page with a Chinese interface and the Unicode language unless told otherwise, at 96
// dots per inch. Points turn into pixel heights as points × 96 / 72, so 12 points give 16 and 36
// give 48.
FontPageModel Page(const fonts::BitmapFontCapabilities &prop = kUnicodeLanguage, bool english = false) {
    return FontPageModel(kFaces, english, 96, prop, ShippedSettings());
}

// Only an exact, case-sensitive name moves the selection. Anything else returns and selects entry
// 0, so a case-folded name, a prefix, unknown text or empty text all land on the first face.
TEST(FontPage, TypedFaceSelectsOnlyTheEntryItNamesExactly) {
    struct Case {
        const char *typed;
        std::size_t selected;
    };
    const Case cases[] = {
        {"WenQuanYi Micro Hei", 2},
        {"DejaVu Sans Mono", 1},
        {"DejaVu Sans", 0},
        {"dejavu sans mono", 0},  // found while searching, but not equal
        {"WenQuanYi", 0},         // a prefix only
        {"Nothing Like It", 0},
        {"", 0},
    };
    for (const Case &c : cases) {
        FontPageModel page = Page();
        // Starts away from entry 0 so that a fallback to 0 shows up as a change, not as the
        // selection left where it was.
        page.selectFace(1);
        EXPECT_EQ(page.takeTypedFace(c.typed), c.selected) << c.typed;
        EXPECT_EQ(page.choice().family, kFaces[c.selected]) << c.typed;
    }
}

// The preferred face is taken only when it is in the installed list; otherwise the page keeps the
// first installed face.
TEST(FontPage, StartsOnTheDesktopSansWhenItIsInstalled) {
    FontPageModel page = Page();
    page.selectPreferredFace("DejaVu Sans Mono");
    EXPECT_EQ(page.choice().family, "DejaVu Sans Mono");
    FontPageModel other = Page();
    other.selectPreferredFace("Not Installed Sans");
    EXPECT_EQ(other.choice().family, kFaces.front());
}

// The English interface lists 16 sizes and the Chinese one 32, with a Chinese name at index 16.
// The initial size index points at "12".
TEST(FontPage, SizesListChineseNamesUnlessTheInterfaceIsEnglish) {
    EXPECT_EQ(Page(kUnicodeLanguage, true).sizes().size(), 16u);
    const FontPageModel chinese = Page();
    ASSERT_EQ(chinese.sizes().size(), 32u);
    EXPECT_EQ(chinese.sizes()[16], "初号");
    // 12 points fill the 16-dot cell the save page starts with.
    EXPECT_EQ(chinese.sizes()[chinese.size()], "12");
    EXPECT_EQ(chinese.choice().pixelHeight(), 16);
}

// Text that matches no entry, including a Chinese name under the English interface, falls back to
// entry 0, which is 8 points. Each case gets a fresh page so earlier picks cannot leak into it.
TEST(FontPage, TypedSizeSelectsItsEntryOrTheFirst) {
    struct Case {
        const char *typed;
        bool english;
        double points;
    };
    const Case cases[] = {
        {"13", false, 8},  // not in the list: entry 0
        {"五号", false, 10.5},
        {"五号", true, 8},  // no Chinese names in English
        {"72", true, 72},
        {"", false, 8},
    };
    for (const Case &c : cases) {
        FontPageModel page = Page(kUnicodeLanguage, c.english);
        page.takeTypedSize(c.typed);
        EXPECT_EQ(page.points(), c.points) << c.typed;
        EXPECT_EQ(page.choice().points, c.points) << c.typed;
    }
}

// Style index 3 gives BoldItalic, and the out-of-range 7 leaves it unchanged. Size entry 13 is 36
// points, which at 96 dots per inch is 36 × 96 / 72 = 48 pixels.
TEST(FontPage, ChoiceCarriesStyleLinesAndResolution) {
    FontPageModel page = Page();
    page.selectStyle(3);
    page.selectStyle(7);  // ignored
    page.setUnderline(true);
    page.setStrikeout(true);
    page.selectSize(13);  // "36"
    const fonts::FontChoice choice = page.choice();
    EXPECT_EQ(choice.style, fonts::FontStyle::BoldItalic);
    EXPECT_TRUE(choice.underline);
    EXPECT_TRUE(choice.strikeout);
    EXPECT_EQ(choice.points, 36);
    EXPECT_EQ(choice.pixelHeight(), 48);
}

// With no faces installed, typing still reports index 0. The failure comes only when the choice is
// built, and it comes as a FontError.
TEST(FontPage, NoInstalledFontIsSaidWhenTheChoiceIsAskedFor) {
    FontPageModel page({}, true, 96, kUnicodeLanguage, ShippedSettings());
    EXPECT_EQ(page.takeTypedFace("DejaVu Sans"), 0u);
    EXPECT_THROW(page.choice(), fonts::FontError);
}

// The language decides the groups: kKdxa has 11 ending in "Asia", while the Unicode language has
// 10 and ignores a request for Asia. Changing the group refills the set list and puts the set back
// at 0, even after set 3 was chosen.
TEST(FontPage, GroupsFollowTheLanguageAndRefillTheSets) {
    FontPageModel kdxa = Page(kKdxa);
    ASSERT_EQ(kdxa.groups().size(), 11u);
    EXPECT_EQ(kdxa.groups().back(), "Asia");
    kdxa.selectCharset(3);
    kdxa.selectGroup(kAsia);
    EXPECT_EQ(kdxa.charsets(), (std::vector<std::string>{"GB2312", "Big5", "JIS", "KSC", "GB18030-2000"}));
    EXPECT_EQ(kdxa.charset(), 0);
    // Single-byte-only languages list only the sets they can take, from table set 2.
    kdxa.selectGroup(kAnsi);
    ASSERT_EQ(kdxa.charsets().size(), 14u);
    EXPECT_EQ(kdxa.charsets()[2], "Code page 936 (GBK) single-byte");

    FontPageModel kdxz = Page();
    EXPECT_EQ(kdxz.groups().size(), 10u);
    kdxz.selectGroup(kAnsi);
    ASSERT_GT(kdxz.charsets().size(), 2u);
    EXPECT_EQ(kdxz.charsets()[2], "Code page 936 (GBK)");
    kdxz.selectGroup(kAsia);  // not offered: ignored
    EXPECT_EQ(kdxz.group(), kAnsi);
}

// A malformed settings file leaves the list empty and records a cause. A file with only the ISO
// part serves that group, but the ANSI group comes up empty with a cause naming ANSI.
TEST(FontPage, BrokenSettingsLeaveTheSetListEmptyWithTheCause) {
    TempFolder folder;
    const fs::path broken = folder.write("Setting.xml", "<ComType><Type>1</Type></ComType>\n<ISO>\n");
    FontPageModel page(kFaces, true, 96, kUnicodeLanguage, broken);
    EXPECT_TRUE(page.charsets().empty());
    EXPECT_FALSE(page.charsetProblem().empty());

    const fs::path noAnsi = folder.write("NoAnsi.xml", "<ISO><CharSet0>Latin-1</CharSet0></ISO>\n");
    FontPageModel partial(kFaces, true, 96, kUnicodeLanguage, noAnsi);
    EXPECT_EQ(partial.charsets(), std::vector<std::string>{"Latin-1"});
    EXPECT_TRUE(partial.charsetProblem().empty());
    partial.selectGroup(kAnsi);
    EXPECT_TRUE(partial.charsets().empty());
    EXPECT_NE(partial.charsetProblem().find("ANSI"), std::string::npos) << partial.charsetProblem();
    // The "Asia" list is fixed and needs no file.
    FontPageModel asia(kFaces, true, 96, kKdxa, folder.path() / "missing.xml");
    asia.selectGroup(kAsia);
    EXPECT_EQ(asia.charsets().size(), 5u);
    EXPECT_TRUE(asia.charsetProblem().empty());
}

// The sample puts B right after A's 5-column advance, so it spans 5 + 3 = 8 columns. Each column
// is compared with the rasteriser's own ink for that glyph.
TEST(FontPage, SampleShowsTheGlyphsSideBySide) {
    fonts::FakeRasteriser face(6, 2, 5);
    face.setAdvance(U'B', 3);
    const images::MonoImage sample = DrawSample(face, U"AB");
    ASSERT_EQ(sample.width, 8);
    ASSERT_EQ(sample.height, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 5; ++x) EXPECT_EQ(sample.ink(x, y), face.inks(U'A', x, y)) << x << "," << y;
        for (int x = 0; x < 3; ++x) EXPECT_EQ(sample.ink(5 + x, y), face.inks(U'B', x, y)) << x << "," << y;
    }
}

}  // namespace
