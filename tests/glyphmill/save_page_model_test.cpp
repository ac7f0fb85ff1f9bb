// The save page of the generation dialog: start values and enabling by language, the typing
// rules of each field, and the corrections an action writes back into the fields.
#include <gtest/gtest.h>

#include "glyphmill/dialogs/fonts/save_page_model.h"
#include "tests/glyphmill/font_dialog_support.h"

namespace {

using namespace glyphmill;
using namespace font_dialog_tests;
using fonts::CodeMode;

// Each language fixes the start values and which controls are usable. KDXZ and KDXC start in
// Unicode with the name FONT. KDXA is locked to Mbcs and fixed pitch, with the name A00 not
// editable and the number editable instead. KDXE uses Mbcs with its pitch free and the name "a".
// The last case builds its capabilities from a record: both encodings are allowed, it starts in
// Mbcs and it is locked to proportional pitch.
TEST(SavePage, StartValuesAndEnablingByLanguage) {
    struct Case {
        const char *language;
        fonts::BitmapFontCapabilities prop;
        CodeMode encoding;
        bool mbcsEnabled, unicodeEnabled;
        bool fixed, pitchEnabled;
        std::u16string name;
        bool nameEnabled, numberEnabled, subsetOffered;
    };
    const Case cases[] = {
        {"KDXZ", kUnicodeLanguage, CodeMode::Unicode, false, true, true, true, u"FONT", true, false, true},
        {"KDXC", kUnicodeLanguage, CodeMode::Unicode, false, true, true, true, u"FONT", true, false, true},
        {"KDXA", kKdxa, CodeMode::Mbcs, true, false, true, false, u"A00", false, true, false},
        {"KDXE", kKdxe, CodeMode::Mbcs, true, false, true, true, u"a", true, false, false},
        // A language that takes both encodings and proportional fonts only.
        {"KDXZ", fonts::BitmapFontCapabilities::FromRecord({2, 2, 1, 0, 0, 8}), CodeMode::Mbcs, true, true, false, false, u"FONT", true, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        const SavePageModel page(c.prop, c.language);
        EXPECT_EQ(page.encoding(), c.encoding);
        EXPECT_EQ(page.encodingEnabled(CodeMode::Mbcs), c.mbcsEnabled);
        EXPECT_EQ(page.encodingEnabled(CodeMode::Unicode), c.unicodeEnabled);
        EXPECT_EQ(page.fixedPitch(), c.fixed);
        EXPECT_EQ(page.pitchEnabled(), c.pitchEnabled);
        // The cell size can be typed only when the pitch is fixed.
        EXPECT_EQ(page.cellEnabled(), c.fixed);
        EXPECT_EQ(page.name(), c.name);
        EXPECT_EQ(page.nameEnabled(), c.nameEnabled);
        EXPECT_EQ(page.numberEnabled(), c.numberEnabled);
        EXPECT_EQ(page.subsetOffered(), c.subsetOffered);
        // Every language starts with a 16 by 16 cell, the hex interval 20 to FF and number 0.
        EXPECT_EQ(page.widthText(), u"16");
        EXPECT_EQ(page.heightText(), u"16");
        EXPECT_EQ(page.startText(), u"20");
        EXPECT_EQ(page.endText(), u"FF");
        EXPECT_EQ(page.numberText(), u"0");
    }
    // The cell list has 200 entries, and index 15 holds "16".
    EXPECT_EQ(SavePageModel::cellEntries().size(), 200u);
    EXPECT_EQ(SavePageModel::cellEntries()[15], "16");
    EXPECT_EQ(SavePageModel::numberEntries().back(), "99");
}

// Setters for disabled choices are ignored and raise no error. The KDXA name edit returns A00
// unchanged, because that name follows the number.
TEST(SavePage, DisabledChoicesCannotBeMade) {
    SavePageModel kdxa(kKdxa, "KDXA");
    kdxa.selectEncoding(CodeMode::Unicode);
    kdxa.setFixedPitch(false);
    EXPECT_EQ(kdxa.encoding(), CodeMode::Mbcs);
    EXPECT_TRUE(kdxa.fixedPitch());
    kdxa.setUseSubset(true);
    EXPECT_FALSE(kdxa.subsetChosen());
    EXPECT_EQ(kdxa.editName(u"XYZ").text, u"A00");

    SavePageModel kdxe(kKdxe, "KDXE");
    // For KDXE the pitch is free, so switching it moves the cell size's enabling with it.
    kdxe.setFixedPitch(false);
    EXPECT_FALSE(kdxe.cellEnabled());
    kdxe.setFixedPitch(true);
    EXPECT_TRUE(kdxe.cellEnabled());
}

// The interval is offered for an Mbcs set of 256 codes but not for one of 6768, and never for a
// Unicode language, whatever the size.
TEST(SavePage, IntervalAppliesToSmallMbcsSetsOnly) {
    SavePageModel kdxe(kKdxe, "KDXE");
    kdxe.setChosenSetSize(256);
    EXPECT_TRUE(kdxe.intervalEnabled());
    kdxe.setChosenSetSize(6768);
    EXPECT_FALSE(kdxe.intervalEnabled());
    SavePageModel kdxz(kUnicodeLanguage, "KDXZ");
    kdxz.setChosenSetSize(95);
    EXPECT_FALSE(kdxz.intervalEnabled());  // Unicode
}

// Edits filter characters instead of refusing the whole text. Start keeps hex digits, so "2g0x"
// becomes "20". End accepts lower-case hex. Width, height and number keep digits only, so "-3"
// becomes "3" and "1.5" becomes "15".
TEST(SavePage, FieldsKeepOnlyWhatTheirRuleLetsIn) {
    SavePageModel page(kUnicodeLanguage, "KDXZ");
    EXPECT_EQ(page.editStart(u"2g0x").text, u"20");
    EXPECT_EQ(page.startText(), u"20");
    EXPECT_EQ(page.editEnd(u"fE").text, u"fE");
    EXPECT_EQ(page.editWidth(u"2a4").text, u"24");
    EXPECT_EQ(page.editHeight(u"-3").text, u"3");
    EXPECT_EQ(page.editNumber(u"1.5").text, u"15");
    // Pasted text goes through the same filter as typed text.
    const GuardedText pasted = page.editWidth(u"2x4y");
    EXPECT_EQ(pasted.text, u"24");
}

TEST(SavePage, NameRulesByLanguage) {
    // Eight bytes of the code page; a wide character counts as two.
    SavePageModel kdxz(kUnicodeLanguage, "KDXZ");
    EXPECT_EQ(kdxz.editName(u"ABCDEFGHIJ").text, u"ABCDEFGH");
    EXPECT_EQ(kdxz.editName(u"").text, u"");
    // A "," would end the name field of the printer's command.
    EXPECT_EQ(kdxz.editName(u"AB,CD").text, u"AB");
    EXPECT_EQ(kdxz.refusedNameCharacter(), u",");
    EXPECT_EQ(kdxz.editName(u"ABC").text, u"ABC");
    // A later edit with no refused character clears the report.
    EXPECT_TRUE(kdxz.refusedNameCharacter().empty());
    kdxz.editName(u"");
    // The edit may be empty, but fontName falls back to the language's default name.
    EXPECT_EQ(kdxz.fontName(), u"FONT");  // an empty name is the language's

    // One lower-case letter.
    SavePageModel kdxe(kKdxe, "KDXE");
    // KDXE keeps a single lower-case letter: "ab" keeps "a", and an upper-case "B" leaves the
    // field empty.
    EXPECT_EQ(kdxe.editName(u"ab").text, u"a");
    EXPECT_EQ(kdxe.editName(u"").text, u"");
    EXPECT_EQ(kdxe.editName(u"B").text, u"");
    EXPECT_EQ(kdxe.editName(u"z").text, u"z");
    kdxe.editName(u"");
    EXPECT_EQ(kdxe.fontName(), u"a");
}

// The KDXA name is "A" followed by the number in two digits, so 7 becomes A07.
TEST(SavePage, KdxaNameFollowsTheNumber) {
    SavePageModel kdxa(kKdxa, "KDXA");
    kdxa.editNumber(u"7");
    EXPECT_EQ(kdxa.name(), u"A07");
    kdxa.editNumber(u"42");
    EXPECT_EQ(kdxa.fontName(), u"A42");
    // Out of range, the number falls back to 0. takeNumber returns 0 and writes "0" back into the
    // field.
    kdxa.editNumber(u"123");  // no such number: 0
    EXPECT_EQ(kdxa.name(), u"A00");
    EXPECT_EQ(kdxa.takeNumber(), 0);
    EXPECT_EQ(kdxa.numberText(), u"0");
}

// takeInterval parses both fields as hex and writes its corrections back. End 20 below start 7F
// resets the start to firstCode, giving 00. Empty fields become firstCode and FF. "130" is taken
// as 0x30, yet its text stays "130".
TEST(SavePage, IntervalCorrectionsAreWrittenBack) {
    struct Case {
        std::u16string start, end;
        uint8_t firstCode;
        uint8_t wantStart, wantEnd;
        std::u16string shownStart, shownEnd;
    };
    const Case cases[] = {
        {u"7F", u"20", 0x00, 0x00, 0x20, u"00", u"20"},  // end below start: start back to the set's first
        {u"", u"", 0x20, 0x20, 0xFF, u"20", u"FF"},
        {u"130", u"1FF", 0x00, 0x30, 0xFF, u"130", u"1FF"},  // the low 8 bits
    };
    for (const Case &c : cases) {
        SavePageModel page(kKdxe, "KDXE");
        page.editStart(c.start);
        page.editEnd(c.end);
        const CodeInterval interval = page.takeInterval(c.firstCode);
        EXPECT_EQ(interval.start, c.wantStart);
        EXPECT_EQ(interval.end, c.wantEnd);
        EXPECT_EQ(page.startText(), c.shownStart);
        EXPECT_EQ(page.endText(), c.shownEnd);
    }
}

// With fixed pitch, the typed width 250 and the empty height both fall back to 16, and the fixed
// value is written back into the field.
TEST(SavePage, CellCorrectionsAndTheMeasuredCell) {
    SavePageModel page(kUnicodeLanguage, "KDXZ");
    page.editWidth(u"250");
    page.editHeight(u"");
    fonts::CellSize cell = page.takeCell(fonts::CellSize{30, 40});  // fixed pitch: the typed cell
    EXPECT_EQ(cell.width, 16);
    EXPECT_EQ(cell.height, 16);
    EXPECT_EQ(page.widthText(), u"16");

    // Once proportional, takeCell returns the measured cell and writes it into the fields. A
    // measured height of 250 fails the 1 to 200 rule and becomes 16.
    page.setFixedPitch(false);
    page.editWidth(u"99");
    cell = page.takeCell(fonts::CellSize{30, 40});  // proportional: the measured cell, whatever was typed
    EXPECT_EQ(cell.width, 30);
    EXPECT_EQ(cell.height, 40);
    EXPECT_EQ(page.heightText(), u"40");
    cell = page.takeCell(fonts::CellSize{12, 250});  // through the 1 to 200 rule
    EXPECT_EQ(cell.height, 16);
    EXPECT_EQ(page.heightText(), u"16");
}

}  // namespace
