// The generation dialog's line after the glyphs are drawn, in each shipped language: the cut
// glyphs with what holds them and the missing characters, nothing for a font that fits, and
// cleared by the next action.
#include "glyphmill/dialogs/fonts/fit_notice.h"

#include <gtest/gtest.h>

#include "glyphmill/settings/phrases.h"
#include "platform/text_codec.h"

namespace {

using namespace glyphmill;
namespace fs = std::filesystem;

// Resolves a language file inside the folder named by GLYPHMILL_XML_DIR, so these tests read the
// phrase files the program ships rather than copies kept with the tests.
fs::path Shipped(const char *name) { return fs::path(GLYPHMILL_XML_DIR) / name; }

// Builds advice whose drawn cell is always 16 x 16, which is why every expected line below speaks
// of "the 16 x 16 cell". An absent size or cell means that remedy is not offered, and the line
// then leaves out its sentence.
FitAdvice Advice(std::size_t cut, std::size_t missing, std::optional<std::string> size,
                 std::optional<fonts::CellSize> cell) {
    FitAdvice advice;
    advice.cut = cut;
    advice.missing = missing;
    advice.size = std::move(size);
    advice.cell = cell;
    advice.cellWidth = 16;
    advice.cellHeight = 16;
    return advice;
}

// One expectation per case for each of two languages. English is kept narrow and compared after
// conversion to UTF-8, while Simplified Chinese is kept as UTF-16 and compared directly.
struct Case {
    const char *what;
    FitAdvice advice;
    const char *english;
    std::u16string simplified;
};

TEST(FitNotice, SaysTheCutAndMissingGlyphsWithWhatHoldsThemInEachLanguage) {
    // The cases cover each form the line takes. It is empty when nothing is cut or missing;
    // otherwise it gives a cut count with both, one or neither remedy, a missing count alone, or
    // both counts in that order.
    const Case cases[] = {
        {"fits", Advice(0, 0, "10", fonts::CellSize{16, 18}), "", u""},
        {"cut, size or cell", Advice(3, 0, "10", fonts::CellSize{16, 18}),
         "Glyphs cut by the 16 x 16 cell: 3. A size of 10 points or a cell of 16 x 18 holds every glyph.",
         u"被 16 x 16 点阵截去的字形：3 个。改用 10 磅字号或 16 x 18 点阵可容下全部字形。"},
        {"cut, size only", Advice(1, 0, "10.5", std::nullopt),
         "Glyphs cut by the 16 x 16 cell: 1. A size of 10.5 points holds every glyph.",
         u"被 16 x 16 点阵截去的字形：1 个。改用 10.5 磅字号可容下全部字形。"},
        {"cut, cell only", Advice(2, 0, std::nullopt, fonts::CellSize{20, 24}),
         "Glyphs cut by the 16 x 16 cell: 2. A cell of 20 x 24 holds every glyph.",
         u"被 16 x 16 点阵截去的字形：2 个。改用 20 x 24 点阵可容下全部字形。"},
        {"cut, nothing holds them", Advice(40, 0, std::nullopt, std::nullopt), "Glyphs cut by the 16 x 16 cell: 40.",
         u"被 16 x 16 点阵截去的字形：40 个。"},
        {"missing only", Advice(0, 1, std::nullopt, std::nullopt),
         "Characters not in the face, shown as its empty box: 1. Choose a face that has them.",
         u"字体中没有、显示为空框的字符：1 个。请选择含有这些字符的字体。"},
        {"cut and missing", Advice(5, 2, "9", std::nullopt),
         "Glyphs cut by the 16 x 16 cell: 5. A size of 9 points holds every glyph. Characters not in the face, "
         "shown as its empty box: 2. Choose a face that has them.",
         u"被 16 x 16 点阵截去的字形：5 个。改用 9 磅字号可容下全部字形。字体中没有、显示为空框的字符：2 个。"
         u"请选择含有这些字符的字体。"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // FitNoticeText returns UTF-16, so the English result is turned into UTF-8 to match the
        // narrow literal.
        EXPECT_EQ(platform::ToUtf8(FitNoticeText(c.advice, Shipped("English.xml"))), c.english);
        EXPECT_EQ(FitNoticeText(c.advice, Shipped("SimpifiedChinese.xml")), c.simplified);
        // Traditional Chinese has no full expected text. Instead it is held to three rules that
        // any wording must keep: it is empty exactly when the advice fits, it has no "%" left
        // unfilled, and it contains the cut count.
        const std::u16string traditional = FitNoticeText(c.advice, Shipped("TraditionalChinese.xml"));
        EXPECT_EQ(traditional.empty(), c.advice.fits());
        EXPECT_EQ(traditional.find(u'%'), std::u16string::npos) << "every mark filled";
        // Only the cut count is looked for, as its decimal digits. For example, a cut of 40 must
        // show "40" somewhere in the line.
        if (c.advice.cut > 0) {
            EXPECT_NE(traditional.find(platform::FromUtf8(std::to_string(c.advice.cut))), std::u16string::npos);
        }
    }
}

// FitNotice keeps its line between calls. glyphsDrawn replaces the line from the new advice and
// actionStarted empties it, so an action that stops before drawing shows nothing about the earlier
// font.
TEST(FitNotice, AnActionClearsWhatTheLastOneSaid) {
    FitNotice notice(Shipped("English.xml"));
    EXPECT_TRUE(notice.text().empty());
    notice.glyphsDrawn(Advice(3, 0, std::nullopt, std::nullopt));
    EXPECT_EQ(platform::ToUtf8(notice.text()), "Glyphs cut by the 16 x 16 cell: 3.");
    notice.actionStarted();  // cancelled or failed before drawing: no word about the last font
    EXPECT_TRUE(notice.text().empty());
    notice.glyphsDrawn(Advice(3, 0, std::nullopt, std::nullopt));
    // Advice that fits, arriving after a cut, empties the line instead of leaving the earlier
    // count in place.
    notice.glyphsDrawn(Advice(0, 0, std::nullopt, std::nullopt));  // mended: the line goes
    EXPECT_TRUE(notice.text().empty());
}

// When the phrase file cannot be read, the result is empty, not a template with its "%1" marks
// showing.
TEST(FitNotice, MissingLanguageFileSaysNothingRatherThanMarks) {
    EXPECT_TRUE(FitNoticeText(Advice(3, 1, "10", std::nullopt), "/nonexistent/English.xml").empty());
}

TEST(Phrases, MarksAreFilledInOrderAndAMarkWithoutAValueStays) {
    const fs::path file = Shipped("English.xml");
    // Values fill the marks by position: {"7", "9"} puts 7 into %1 and 9 into %2.
    EXPECT_EQ(platform::ToUtf8(FillPhrase(file, Phrase::CutHeldByCell, {u"7", u"9"})), "A cell of 7 x 9 holds every glyph.");
    // With one value, %1 becomes 7 and %2 stays as written, so a short list never shifts values
    // into the wrong mark.
    EXPECT_EQ(platform::ToUtf8(FillPhrase(file, Phrase::CutHeldByCell, {u"7"})), "A cell of 7 x %2 holds every glyph.");
    // The cause is put into the template once. The "%1" that comes in with the cause is kept as
    // text, which shows that substituted values are not searched for marks again.
    EXPECT_EQ(platform::ToUtf8(CauseLine(file, u"100%1 sure")), "Cause: 100%1 sure") << "a value is not filled again";
}

}  // namespace
