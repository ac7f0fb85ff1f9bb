// The value rules of the bitmap-font dialogs: what each language allows and presets, and how
// the fields' texts become values.
#include "glyphmill/dialogs/fonts/bitmap_font_rules.h"

#include <gtest/gtest.h>

namespace {

using namespace glyphmill;
using fonts::CodeMode;

// These four capability records are known here only by what the tests below expect of them. kBoth
// takes both encodings and either pitch. kMbcsFixedNumbered is MBCS only, fixed pitch only and
// numbered. kOneLetter is proportional only with one-letter names. kUnicodeOnly takes Unicode
// alone.
const fonts::BitmapFontCapabilities kBoth = fonts::BitmapFontCapabilities::FromRecord({2, 2, 1, 2, 0, 8});           // KDXZ-like: both encodings and pitches
const fonts::BitmapFontCapabilities kMbcsFixedNumbered = fonts::BitmapFontCapabilities::FromRecord({0, 0, 0, 1, 1, 8});  // KDXA-like
const fonts::BitmapFontCapabilities kOneLetter = fonts::BitmapFontCapabilities::FromRecord({0, 0, 0, 0, 0, 1});      // KDXE-like: proportional only, names of one letter
const fonts::BitmapFontCapabilities kUnicodeOnly = fonts::BitmapFontCapabilities::FromRecord({1, 2, 1, 2, 0, 8});

// When a language takes both encodings, defaultEncoding presets MBCS. No language here takes
// FileOrder, not even one that takes both encodings.
TEST(BitmapFontRules, CapabilitiesPresetAndAllow) {
    EXPECT_EQ(kBoth.defaultEncoding(), CodeMode::Mbcs);
    EXPECT_EQ(kUnicodeOnly.defaultEncoding(), CodeMode::Unicode);
    EXPECT_EQ(kMbcsFixedNumbered.defaultEncoding(), CodeMode::Mbcs);
    EXPECT_FALSE(kMbcsFixedNumbered.takes(CodeMode::Unicode));
    EXPECT_FALSE(kUnicodeOnly.takes(CodeMode::Mbcs));
    EXPECT_TRUE(kBoth.takes(CodeMode::Unicode));
    EXPECT_FALSE(kBoth.takes(CodeMode::FileOrder));

    EXPECT_TRUE(kBoth.defaultFixedPitch());
    EXPECT_TRUE(kBoth.pitchChangeable());
    EXPECT_TRUE(kMbcsFixedNumbered.defaultFixedPitch());
    EXPECT_FALSE(kMbcsFixedNumbered.pitchChangeable());
    EXPECT_FALSE(kOneLetter.defaultFixedPitch());
    // takesPitch(false) asks about proportional pitch: the fixed-only language refuses it, and the
    // proportional-only one refuses takesPitch(true).
    EXPECT_FALSE(kMbcsFixedNumbered.takesPitch(false));
    EXPECT_FALSE(kOneLetter.takesPitch(true));
    EXPECT_TRUE(kMbcsFixedNumbered.numberedFonts);
    EXPECT_FALSE(kBoth.numberedFonts);
}

// CellDots falls back to 16 for anything that is not all digits or is outside 1..200, such as
// "250", "0", "-5", "12x" and "". FontNumber falls back to 0 and stops at 99, so "200" is a valid
// cell size but not a font number.
TEST(BitmapFontRules, CellAndNumberTexts) {
    struct Case {
        const char *text;
        int cell, number;
    };
    const Case cases[] = {{"16", 16, 16}, {"1", 1, 1}, {"200", 200, 0}, {"250", 16, 0}, {"abc", 16, 0},
                          {"", 16, 0},    {"0", 16, 0}, {"99", 99, 99},  {"-5", 16, 0},  {"12x", 16, 0}};
    for (const Case &c : cases) {
        EXPECT_EQ(CellDots(c.text), c.cell) << c.text;
        EXPECT_EQ(FontNumber(c.text), c.number) << c.text;
    }
}

// An empty name becomes "FONT", or "a" for a one-letter language. KDXA ignores the typed text and
// builds "A" plus the number in two digits, so 7 gives "A07" and 42 gives "A42". NameEditable is
// decided by the language name alone.
TEST(BitmapFontRules, NamesFollowTheLanguage) {
    EXPECT_EQ(FontName(u"", kBoth, "KDXZ", 0), u"FONT");
    EXPECT_EQ(FontName(u"MYFONT", kBoth, "KDXZ", 0), u"MYFONT");
    EXPECT_EQ(FontName(u"", kOneLetter, "KDXE", 0), u"a");
    // KDXA names its fonts by their number, whatever was typed.
    EXPECT_EQ(FontName(u"ZZ", kMbcsFixedNumbered, "KDXA", 7), u"A07");
    EXPECT_EQ(FontName(u"", kMbcsFixedNumbered, "KDXA", 42), u"A42");
    EXPECT_FALSE(NameEditable("KDXA"));
    EXPECT_TRUE(NameEditable("KDXE"));

    // One-letter languages accept a single lowercase letter only. Backspace is accepted even when
    // that letter is already present. Other languages stop at eight characters: "ABCDEFG" takes an
    // eighth, but "ABCDEFGH" takes no ninth.
    EXPECT_TRUE(AcceptsNameCharacter(u"", u'q', kOneLetter));
    EXPECT_FALSE(AcceptsNameCharacter(u"", u'Q', kOneLetter));
    EXPECT_FALSE(AcceptsNameCharacter(u"q", u'r', kOneLetter));
    EXPECT_TRUE(AcceptsNameCharacter(u"q", u'\b', kOneLetter));
    EXPECT_TRUE(AcceptsNameCharacter(u"ABCDEFG", u'H', kBoth));
    EXPECT_FALSE(AcceptsNameCharacter(u"ABCDEFGH", u'I', kBoth));
}

// Each row gives both field texts and the set's first code, then the values read and the texts the
// fields show afterwards.
TEST(BitmapFontRules, CodeIntervalTexts) {
    struct Case {
        const char *start, *end;
        uint8_t firstCode;
        uint8_t wantStart, wantEnd;
        const char *shownStart, *shownEnd;
    };
    // Empty texts read as 0x20..0xFF. When the end is below the start, the start is replaced by
    // firstCode. With firstCode 0x21 and end 0x20, the start still ends up above the end, and the
    // test expects exactly that.
    const Case cases[] = {
        {"20", "7E", 0x00, 0x20, 0x7E, "20", "7E"},
        {"", "", 0x00, 0x20, 0xFF, "20", "FF"},
        {"7F", "20", 0x00, 0x00, 0x20, "00", "20"},  // an end below the start resets the start
        {"7F", "20", 0x21, 0x21, 0x20, "21", "20"},
        {"1ff", "ff", 0x00, 0xFF, 0xFF, "1ff", "ff"},  // the low 8 bits count
        {"a0", "FFFFFFFFFFFFFFFFFF41", 0x00, 0x00, 0x41, "00", "FFFFFFFFFFFFFFFFFF41"},  // too long: its last two digits
    };
    for (const Case &c : cases) {
        const CodeInterval interval = ReadCodeInterval(c.start, c.end, c.firstCode);
        EXPECT_EQ(interval.start, c.wantStart) << c.start << ".." << c.end;
        EXPECT_EQ(interval.end, c.wantEnd) << c.start << ".." << c.end;
        EXPECT_EQ(interval.startText, c.shownStart) << c.start << ".." << c.end;
        EXPECT_EQ(interval.endText, c.shownEnd) << c.start << ".." << c.end;
    }
    // Lowercase hex letters count as hex digits.
    EXPECT_TRUE(IsHexDigit(u'f'));
    EXPECT_FALSE(IsHexDigit(u'g'));
    // For MBCS, a set of up to 256 characters takes an interval, 257 does not. A Unicode set is
    // refused even at 95 characters.
    EXPECT_TRUE(IntervalApplies(CodeMode::Mbcs, 256));
    EXPECT_FALSE(IntervalApplies(CodeMode::Mbcs, 257));
    EXPECT_FALSE(IntervalApplies(CodeMode::Unicode, 95));
}

}  // namespace
