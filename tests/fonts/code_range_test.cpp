// Code ranges of the chosen character sets: building, narrowing to a code interval, and the
// characters they select.
#include <gtest/gtest.h>

#include "fonts/character_walk.h"
#include "tests/fonts/fonts_test_support.h"

namespace fonts {
namespace {

using namespace fonts::test;

// The qualified call reaches the support helper that takes a CodeTable, built here from the
// range's table pointer and rowCount, rather than calling this overload again.
std::vector<CodeRun> runsOf(const CodeRange &range, CodeMode mode) {
    return fonts::test::runsOf(CodeTable(range.table, range.rowCount, mode));
}

// Latin-1 in Mbcs is a single run of 256 codes starting at code 0 with Unicode value 0, so both
// its first and its last position lie in row 0, at offsets 0 and 255.
TEST(BuildCodeRange, Iso8859Latin1IsOneRun) {
    const CodeRange mbcs = BuildCodeRange(kIso, 0, CodeMode::Mbcs, kBothSizes, shippedSettings());
    ASSERT_EQ(mbcs.rowCount, 1);
    const CodeRun run = runsOf(mbcs, CodeMode::Mbcs)[0];
    EXPECT_EQ(run.code, 0x00u);
    EXPECT_EQ(run.unicode, U'\0');
    EXPECT_EQ(run.count, 256);
    EXPECT_EQ(mbcs.firstRow, 0);
    EXPECT_EQ(mbcs.firstOffset, 0);
    EXPECT_EQ(mbcs.firstCode, 0x00);
    EXPECT_EQ(mbcs.lastRow, 0);
    EXPECT_EQ(mbcs.lastOffset, 255);
    EXPECT_EQ(mbcs.lastCode, 0xFF);
    EXPECT_EQ(mbcs.charCount, 256);
    EXPECT_EQ(mbcs.largeSet, 0);

    // In Unicode mode Latin-1 is still one run, since its codes and Unicode values coincide.
    const CodeRange unicode = BuildCodeRange(kIso, 0, CodeMode::Unicode, kBothSizes, shippedSettings());
    ASSERT_EQ(unicode.rowCount, 1);
    EXPECT_EQ(runsOf(unicode, CodeMode::Unicode)[0].code, 0x0000u);
    EXPECT_EQ(runsOf(unicode, CodeMode::Unicode)[0].count, 256);
}

// Sorted by Unicode value, Latin-2's 256 characters break into 45 runs; the first covers U+0000 to
// U+00A0, which is 161 values, because Latin-2 agrees with Unicode only up to 0xA0.
TEST(BuildCodeRange, Iso8859Latin2InUnicodeIs45AscendingRuns) {
    const CodeRange range = BuildCodeRange(kIso, 1, CodeMode::Unicode, kBothSizes, shippedSettings());
    ASSERT_EQ(range.rowCount, 45);
    const std::vector<CodeRun> runs = runsOf(range, CodeMode::Unicode);
    EXPECT_EQ(runs[0].code, 0x0000u);
    EXPECT_EQ(runs[0].count, 161);
    EXPECT_EQ(range.charCount, 256);
    // The last code is the start of the last run plus its count minus one; for instance a run
    // starting at 0x100 with 3 codes would end at 0x102.
    EXPECT_EQ(range.lastCode, int32_t(runs.back().code) + runs.back().count - 1);
}

// GB2312 from the Asia group counts as a large set, and its codes span from 0xB0A1 to 0xF7FE.
TEST(BuildCodeRange, AsiaSetsAreLargeMbcsSets) {
    const CodeRange gb2312 = BuildCodeRange(kAsia, 0, CodeMode::Mbcs, kSingleByteWithAsia, shippedSettings());
    EXPECT_EQ(gb2312.charCount, 6768);
    EXPECT_EQ(gb2312.largeSet, 1);
    EXPECT_EQ(gb2312.firstCode, 0xB0A1);
    EXPECT_EQ(gb2312.lastCode, 0xF7FE);
}

// Single-byte-only languages see only the sets named "CharSet" + N; the k-th of them is table
// N of the group, not table k.
TEST(BuildCodeRange, SingleByteOnlyLanguagesUseTheTableTheEntryNames) {
    struct Case {
        int group;
        int position;
        int32_t characters;  // of the table the entry names
    };
    const Case cases[] = {
        {kAnsi, 0, 225},  // CharSet0: 874
        {kAnsi, 1, 191},  // CharSet2: 932 single-byte part
        {kAnsi, 2, 129},  // CharSet4: 936 single-byte part
        {kAnsi, 4, 128},  // CharSet8: 950 single-byte part
        {kApple, 3, 130}, // CharSet4: Mac Chinese Simplified single-byte part
        {kJis, 1, 158},   // CharSet4: Shift_JIS single-byte part
        {kKsc, 0, 95},    // CharSet3: Johab single-byte part
        {kOther, 0, 95},  // CharSet1: APL ISO-IR-68
    };
    // Both single-byte capability values must resolve each position to the same table, so whether
    // Asia is offered does not change which table an entry names.
    for (const Case &c : cases)
        for (const fonts::BitmapFontCapabilities &prop : {kSingleByteWithAsia, kSingleByteOnly}) {
            const CodeRange range = BuildCodeRange(c.group, c.position, CodeMode::Mbcs, prop, shippedSettings());
            EXPECT_EQ(range.charCount, c.characters) << "group " << c.group << ", position " << c.position;
        }
}

// With kBothSizes, position 2 is taken directly as table 2, and the settings path is never opened;
// a missing file would otherwise fail with SettingsUnreadable.
TEST(BuildCodeRange, OtherLanguagesUseThePositionWithoutReadingSettings) {
    const CodeRange range = BuildCodeRange(kAnsi, 2, CodeMode::Mbcs, kBothSizes, "no-such-folder/Setting.xml");
    EXPECT_EQ(range.charCount, 21920);  // code page 936, whole
}

TEST(BuildCodeRange, RefusesWhatNamesNoTable) {
    struct Case {
        int group;
        int position;
        CodeMode mode;
        fonts::BitmapFontCapabilities prop;
        CharsetError::Cause cause;
    };
    // Groups -1 and 11 lie outside the valid range, positions -1 and 15 name no ISO table, Asia
    // has no sixth entry, and FileOrder is not a mode from which a range can be built.
    const Case cases[] = {
        {-1, 0, CodeMode::Mbcs, kBothSizes, CharsetError::Cause::NoSuchGroup},
        {11, 0, CodeMode::Mbcs, kBothSizes, CharsetError::Cause::NoSuchGroup},
        {kIso, -1, CodeMode::Mbcs, kBothSizes, CharsetError::Cause::NoSuchSet},
        {kIso, 15, CodeMode::Mbcs, kBothSizes, CharsetError::Cause::NoSuchSet},
        {kAsia, 5, CodeMode::Mbcs, kSingleByteWithAsia, CharsetError::Cause::NoSuchSet},
        {kAnsi, 14, CodeMode::Mbcs, kSingleByteOnly, CharsetError::Cause::NoSuchSet},  // 14 single-byte entries
        {kIso, 0, CodeMode::FileOrder, kBothSizes, CharsetError::Cause::BadMode},
    };
    // ADD_FAILURE runs only if BuildCodeRange returned; a CharsetError carrying a different cause
    // still fails at the EXPECT_EQ below.
    for (const Case &c : cases) {
        try {
            BuildCodeRange(c.group, c.position, c.mode, c.prop, shippedSettings());
            ADD_FAILURE() << "group " << c.group << ", position " << c.position << " was built";
        } catch (const CharsetError &error) {
            EXPECT_EQ(error.cause(), c.cause) << error.what();
        }
    }
}

TEST(NarrowCodeRange, CutsASingleByteSetToTheInterval) {
    const CodeRange latin1 = BuildCodeRange(kIso, 0, CodeMode::Mbcs, kBothSizes, shippedSettings());
    // Latin-1 is one run starting at code 0, so its offsets equal its codes, and 0x20 to 0x7E
    // holds 0x7E - 0x20 + 1 = 95 characters.
    const CodeRange narrowed = NarrowCodeRange(latin1, CodeMode::Mbcs, 0x20, 0x7E);
    EXPECT_EQ(narrowed.firstCode, 0x20);
    EXPECT_EQ(narrowed.firstOffset, 0x20);
    EXPECT_EQ(narrowed.lastCode, 0x7E);
    EXPECT_EQ(narrowed.lastOffset, 0x7E);
    EXPECT_EQ(narrowed.charCount, 95);
    EXPECT_EQ(narrowed.largeSet, 0);
    const std::vector<char32_t> characters = UnicodeCharacters(narrowed, CodeMode::Mbcs);
    ASSERT_EQ(characters.size(), 95u);
    EXPECT_EQ(characters.front(), U' ');
    EXPECT_EQ(characters.back(), U'~');
}

TEST(NarrowCodeRange, CountsOnlyTheCodesTheSetHas) {
    // ISO 8859-3 has no characters at 0xA5 and 0xAE.
    const CodeRange latin3 = BuildCodeRange(kIso, 2, CodeMode::Mbcs, kBothSizes, shippedSettings());
    // The interval 0xA0 to 0xAF spans 16 codes; without the two unassigned codes the count is 14,
    // while the first and last codes stay as given because the set has characters there.
    const CodeRange narrowed = NarrowCodeRange(latin3, CodeMode::Mbcs, 0xA0, 0xAF);
    EXPECT_EQ(narrowed.charCount, 14);
    EXPECT_EQ(narrowed.firstCode, 0xA0);
    EXPECT_EQ(narrowed.lastCode, 0xAF);
    EXPECT_EQ(UnicodeCharacters(narrowed, CodeMode::Mbcs).size(), 14u);
}

// The interval is ignored for a large set such as GBK and for a Unicode-mode range, so first code,
// last code and count all come back unchanged.
TEST(NarrowCodeRange, LeavesLargeSetsAndUnicodeAlone) {
    const CodeRange gbk = BuildCodeRange(kAnsi, 2, CodeMode::Mbcs, kBothSizes, shippedSettings());
    const CodeRange unicode = BuildCodeRange(kIso, 0, CodeMode::Unicode, kBothSizes, shippedSettings());
    for (const auto &[range, mode] : {std::pair{gbk, CodeMode::Mbcs}, std::pair{unicode, CodeMode::Unicode}}) {
        const CodeRange narrowed = NarrowCodeRange(range, mode, 0x20, 0x7E);
        EXPECT_EQ(narrowed.firstCode, range.firstCode);
        EXPECT_EQ(narrowed.lastCode, range.lastCode);
        EXPECT_EQ(narrowed.charCount, range.charCount);
    }
}

TEST(NarrowCodeRange, RefusesAnIntervalWithoutCharacters) {
    // JIS X 0201 holds 0x20 to 0xDF only.
    const CodeRange jis = BuildCodeRange(kJis, 0, CodeMode::Mbcs, kBothSizes, shippedSettings());
    struct Case {
        uint8_t start, end;
    };
    // 0xE0 to 0xFF and 0x00 to 0x1F lie outside what JIS X 0201 holds, and 0x7F to 0x20 has its
    // start after its end; all three must fail with EmptyInterval.
    for (const Case c : {Case{0xE0, 0xFF}, Case{0x00, 0x1F}, Case{0x7F, 0x20}}) {
        try {
            NarrowCodeRange(jis, CodeMode::Mbcs, c.start, c.end);
            ADD_FAILURE() << std::hex << int(c.start) << ".." << int(c.end) << " was accepted";
        } catch (const CharsetError &error) {
            EXPECT_EQ(error.cause(), CharsetError::Cause::EmptyInterval) << error.what();
        }
    }
}

TEST(CharacterWalk, YieldsCodesAndUnicodeValuesInOrder) {
    // After narrowing to 0xA0..0xA3, the walk yields four characters in code order, with index
    // counting from 0 and each code matched to its Latin-2 Unicode value.
    const CodeRange latin2 = NarrowCodeRange(BuildCodeRange(kIso, 1, CodeMode::Mbcs, kBothSizes, shippedSettings()),
                                             CodeMode::Mbcs, 0xA0, 0xA3);
    std::vector<Character> characters;
    ForEachCharacter(latin2, CodeMode::Mbcs, [&](const Character &c) { characters.push_back(c); });
    ASSERT_EQ(characters.size(), 4u);
    const char32_t expected[] = {U'\u00A0', U'\u0104', U'\u02D8', U'\u0141'};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(characters[i].index, i);
        EXPECT_EQ(characters[i].code, 0xA0u + i);
        EXPECT_EQ(characters[i].unicode, expected[i]);
    }
    // In Unicode mode a character's code is its Unicode value.
    const std::vector<char32_t> unicode =
        UnicodeCharacters(BuildCodeRange(kIso, 1, CodeMode::Unicode, kBothSizes, shippedSettings()), CodeMode::Unicode);
    // Index 160 is the last value of the first run, U+00A0; the next value in ascending order is
    // U+00A4, because Latin-2 maps 0xA1 to 0xA3 to U+0104, U+02D8 and U+0141, which all sort after
    // it.
    EXPECT_EQ(unicode[160], U'\u00A0');
    EXPECT_EQ(unicode[161], U'\u00A4');  // 0xA1-0xA3 of Latin-2 are not Latin-1's
}

TEST(CharacterWalk, RefusesARecordThatDoesNotFitItsTable) {
    const CodeRange good = BuildCodeRange(kIso, 1, CodeMode::Unicode, kBothSizes, shippedSettings());
    // Each case is a copy of the valid Latin-2 range with one change applied, so good itself is
    // never modified.
    const auto broken = [&](auto change) {
        CodeRange range = good;
        change(range);
        return range;
    };
    // The changes add one too many characters, put the last row one past the table, push the last
    // offset one beyond the counted characters, make the first row negative, place the first row
    // after the last, give a single row whose first offset lies after its last, and remove the
    // table.
    const CodeRange cases[] = {
        broken([](CodeRange &r) { r.charCount += 1; }),
        broken([](CodeRange &r) { r.lastRow = r.rowCount; }),
        broken([](CodeRange &r) { r.lastOffset += 1; }),
        broken([](CodeRange &r) { r.firstRow = -1; }),
        broken([](CodeRange &r) { r.firstRow = r.lastRow + 1; }),
        broken([](CodeRange &r) { r.lastRow = r.firstRow, r.lastOffset = 0, r.firstOffset = 1, r.charCount = 0; }),
        broken([](CodeRange &r) { r.table = nullptr; }),
    };
    for (const CodeRange &range : cases) {
        int visited = 0;
        // visited must stay 0, so the record has to be rejected before any character reaches the
        // callback, not partway through the walk.
        EXPECT_THROW(ForEachCharacter(range, CodeMode::Unicode, [&](const Character &) { ++visited; }), CharsetError);
        EXPECT_EQ(visited, 0);
    }
}

}  // namespace
}  // namespace fonts
