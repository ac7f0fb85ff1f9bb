// The built-in code tables: counts and code intervals of the sets, the table directory, and
// the shape of the runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "fonts/character_walk.h"
#include "fonts/code_table_data.h"
#include "tests/fonts/fonts_test_support.h"

namespace fonts {
namespace {

using namespace fonts::test;

// Index 0 is the first table set and index 1 the second; the rows of `expected` below and the loop
// in forEverySet both rely on this order.
constexpr TableSet kBothTableSets[] = {TableSet::First, TableSet::Second};

// Adds SetCount over every group of one table set. For the first table set the expected row gives
// 15+15+14+6+6+25+4+4+3+11+5 = 108, and for the second it gives 118.
int totalSets(TableSet tableSet) {
    int total = 0;
    for (int group = 0; group < kGroupCount; ++group) total += SetCount(group, tableSet);
    return total;
}

// Each row lists eleven groups in group order. A wrong count in one group shows up both as a
// per-group failure and in the total.
TEST(CodeTables, TableSetsHold108And118SetsInTheirGroups) {
    const int expected[2][kGroupCount] = {{15, 15, 14, 6, 6, 25, 4, 4, 3, 11, 5},
                                          {15, 15, 18, 6, 6, 29, 5, 5, 3, 11, 5}};
    // `set` picks both the row of `expected` and the entry of kBothTableSets; the message prints
    // it from 1, to match the table set numbers passed to TableDirectory.
    for (int set = 0; set < 2; ++set)
        for (int group = 0; group < kGroupCount; ++group)
            EXPECT_EQ(SetCount(group, kBothTableSets[set]), expected[set][group]) << "table set " << set + 1;
    EXPECT_EQ(totalSets(TableSet::First), 108);
    EXPECT_EQ(totalSets(TableSet::Second), 118);
    // The generated directory has exactly an MBCS and a Unicode slot for each of them.
    EXPECT_EQ(data::TableDirectory(1).size(), 2u * 108);
    EXPECT_EQ(data::TableDirectory(2).size(), 2u * 118);
}

// One expected character count, for the set at `index` within `group` of one table set.
struct CountCase {
    TableSet tableSet;
    int group;
    int index;
    int32_t characters;
};

// Every count the character-set list names. A group of the wrong size would shift the slots
// of all later groups and break the counts behind it.
const CountCase kCounts[] = {
    {TableSet::First, kIso, 0, 256},          {TableSet::First, kApple, 3, 7600},
    {TableSet::First, kApple, 4, 13569},      {TableSet::First, kApple, 17, 7299},
    {TableSet::First, kApple, 18, 51},        {TableSet::First, kApple, 19, 8643},
    {TableSet::First, kJis, 0, 158},          {TableSet::First, kJis, 1, 6879},
    {TableSet::First, kJis, 2, 6067},         {TableSet::First, kJis, 3, 7037},
    {TableSet::First, kKsc, 0, 8224},         {TableSet::First, kKsc, 1, 17046},
    {TableSet::First, kKsc, 2, 17141},        {TableSet::First, kKsc, 3, 8224},
    {TableSet::First, kAdobe, 0, 149},        {TableSet::First, kAdobe, 1, 189},
    {TableSet::First, kAdobe, 2, 202},        {TableSet::First, kOther, 0, 13710},
    {TableSet::First, kOther, 1, 95},         {TableSet::First, kOther, 2, 256},
    {TableSet::First, kOther, 4, 43},         {TableSet::First, kOther, 7, 16831},
    {TableSet::First, kOther, 9, 128},        {TableSet::First, kOther, 10, 21003},
    {TableSet::First, kAsia, 0, 6768},        {TableSet::First, kAsia, 1, 13973},
    {TableSet::First, kAsia, 2, 7812},        {TableSet::First, kAsia, 3, 3336},
    {TableSet::First, kAsia, 4, 28576},       {TableSet::Second, kIso, 0, 256},
    {TableSet::Second, kAnsi, 1, 7724},       {TableSet::Second, kAnsi, 2, 191},
    {TableSet::Second, kAnsi, 3, 21791},      {TableSet::Second, kAnsi, 4, 129},
    {TableSet::Second, kAnsi, 5, 17048},      {TableSet::Second, kAnsi, 6, 128},
    {TableSet::Second, kAnsi, 7, 13503},      {TableSet::Second, kAnsi, 8, 128},
    {TableSet::Second, kApple, 3, 7470},      {TableSet::Second, kApple, 4, 130},
    {TableSet::Second, kApple, 5, 13438},     {TableSet::Second, kApple, 6, 131},
    {TableSet::Second, kApple, 19, 7137},     {TableSet::Second, kApple, 20, 162},
    {TableSet::Second, kApple, 21, 51},       {TableSet::Second, kApple, 22, 8518},
    {TableSet::Second, kApple, 23, 125},      {TableSet::Second, kJis, 0, 158},
    {TableSet::Second, kJis, 1, 6879},        {TableSet::Second, kJis, 2, 6067},
    {TableSet::Second, kJis, 3, 6879},        {TableSet::Second, kJis, 4, 158},
    {TableSet::Second, kKsc, 0, 8224},        {TableSet::Second, kKsc, 1, 17046},
    {TableSet::Second, kKsc, 2, 17046},       {TableSet::Second, kKsc, 3, 95},
    {TableSet::Second, kKsc, 4, 8224},        {TableSet::Second, kAdobe, 2, 202},
    {TableSet::Second, kOther, 10, 21003},    {TableSet::Second, kAsia, 0, 6768},
    {TableSet::Second, kAsia, 1, 13973},      {TableSet::Second, kAsia, 2, 7812},
    {TableSet::Second, kAsia, 3, 3336},       {TableSet::Second, kAsia, 4, 28576},
};

// Each case builds the range over the whole set in MBCS mode and compares its character count.
// largeSet must be 1 exactly when the count exceeds 256, so ISO index 0 with 256 characters
// expects 0, and a set of 7600 expects 1.
TEST(CodeTables, SetsHoldTheirCharacterCounts) {
    for (const CountCase &c : kCounts) {
        const CodeRange range = wholeSet(c.tableSet, c.group, c.index, CodeMode::Mbcs);
        EXPECT_EQ(range.charCount, c.characters) << "table set " << int(c.tableSet) << ", group " << c.group
                                                 << ", set " << c.index;
        EXPECT_EQ(range.largeSet, c.characters > 256 ? 1 : 0);
    }
}

// An inclusive interval that every code of the set's MBCS table must fall inside; the set need not
// reach either end.
struct IntervalCase {
    TableSet tableSet;
    int group;
    int index;
    uint32_t lowest;
    uint32_t highest;
};

TEST(CodeTables, SetsKeepToTheirCodeIntervals) {
    const IntervalCase cases[] = {
        {TableSet::First, kJis, 0, 0x20, 0xDF},        // JIS X 0201
        {TableSet::First, kJis, 1, 0x2121, 0x7426},    // JIS X 0208, row/cell
        {TableSet::First, kJis, 2, 0x222F, 0x6D63},    // JIS X 0212, row/cell
        {TableSet::First, kKsc, 0, 0x2121, 0x7D7E},    // KS X 1001, row/cell
        {TableSet::First, kKsc, 3, 0x2121, 0x7D7E},    // its second variant
        {TableSet::Second, kAnsi, 1, 0x8140, 0xFFFF},  // double-byte parts from 0x8140
        {TableSet::Second, kAnsi, 2, 0x00, 0xFF},      // single-byte parts below 0x100
        {TableSet::Second, kAnsi, 4, 0x00, 0x80},      // 936 single-byte part
        {TableSet::Second, kAnsi, 7, 0xA140, 0xFFFF},  // 950 from 0xA140
        {TableSet::Second, kJis, 3, 0x8140, 0xFFFF},   {TableSet::Second, kJis, 4, 0x00, 0xFF},
        {TableSet::Second, kKsc, 3, 0x20, 0x7E},       // Johab single-byte part
        {TableSet::First, kOther, 1, 0x20, 0x7E},      // APL ISO-IR-68
        {TableSet::First, kOther, 7, 0x8141, 0xFECF},  // the double-byte Korean set
        {TableSet::First, kAsia, 0, 0xB0A1, 0xF7FE},   // GB2312
        {TableSet::First, kAsia, 1, 0xA140, 0xF9FE},   // Big5
        {TableSet::First, kAsia, 2, 0x8140, 0xEAA8},   // JIS
        {TableSet::First, kAsia, 3, 0xA1A1, 0xC8FE},   // KSC
        {TableSet::First, kAsia, 4, 0x8130, 0xFEA0},   // GB18030-2000, four-byte codes by their first two bytes
    };
    for (const IntervalCase &c : cases) {
        // The extremes start at their opposite limits, so the first run sets both of them.
        uint32_t lowest = 0xFFFFFFFF, highest = 0;
        for (const CodeRun &run : runsOf(FindCodeTable(c.tableSet, c.group, c.index, CodeMode::Mbcs))) {
            lowest = std::min(lowest, run.code);
            // A run covers code to code + count - 1; a run at 0x2121 with count 94 ends at 0x217E.
            highest = std::max(highest, run.code + uint32_t(run.count) - 1);
        }
        EXPECT_GE(lowest, c.lowest) << "group " << c.group << ", set " << c.index;
        EXPECT_LE(highest, c.highest) << "group " << c.group << ", set " << c.index;
    }
    // Full-grid sets start and end at the ends of their interval.
    EXPECT_EQ(wholeSet(TableSet::First, kAsia, 1, CodeMode::Mbcs).lastCode, 0xF9FE);
    EXPECT_EQ(wholeSet(TableSet::First, kAsia, 2, CodeMode::Mbcs).lastCode, 0xEAA8);
}

// Calls check(tableSet, group, index) for every set of both table sets.
template <typename Check>
void forEverySet(Check check) {
    // This visits every index below SetCount in every group of both table sets, 108 + 118 = 226
    // calls in all.
    for (TableSet tableSet : kBothTableSets)
        for (int group = 0; group < kGroupCount; ++group)
            for (int index = 0; index < SetCount(group, tableSet); ++index) check(tableSet, group, index);
}

// A run is maximal when the next run does not continue it in both code and Unicode value, since
// two such runs could be stored as one. MBCS runs must also rise without overlap. Unicode runs
// must rise with a gap of at least one value: a run at U+0041 with count 3 covers U+0041 to
// U+0043, so the next run must start at U+0045 or later.
TEST(CodeTables, RunsAreMaximalAndInOrder) {
    forEverySet([](TableSet tableSet, int group, int index) {
        const std::vector<CodeRun> mbcs = runsOf(FindCodeTable(tableSet, group, index, CodeMode::Mbcs));
        const std::vector<CodeRun> unicode = runsOf(FindCodeTable(tableSet, group, index, CodeMode::Unicode));
        for (std::size_t i = 1; i < mbcs.size(); ++i) {
            const CodeRun &before = mbcs[i - 1], &run = mbcs[i];
            // Counts are checked from the second run on. ASSERT returns only from the lambda, so a
            // failing set stops its own checks and forEverySet goes on with the next set.
            ASSERT_GT(run.count, 0);
            // Continuation in the code alone, or in the Unicode value alone, is allowed; only both
            // together are refused.
            EXPECT_FALSE(run.code == before.code + uint32_t(before.count) &&
                         run.unicode == before.unicode + char32_t(before.count))
                << "group " << group << ", set " << index << ": MBCS run " << i << " continues its predecessor";
            // Only the four-byte codes of GB18030-2000 come back to lower codes.
            if (group != kAsia || index != 4) {
                // The next run must start at or after the end of the previous one, so MBCS runs
                // rise and never overlap.
                EXPECT_GE(run.code, before.code + uint32_t(before.count));
            }
        }
        for (std::size_t i = 1; i < unicode.size(); ++i)
            EXPECT_GT(unicode[i].unicode, unicode[i - 1].unicode + char32_t(unicode[i - 1].count))
                << "group " << group << ", set " << index << ": Unicode run " << i;
    });
}

// Collapsing into a std::set drops order and duplicates, so two codes that map to the same value
// count once when the tables are compared.
std::set<char32_t> unicodeValues(const CodeRange &range, CodeMode mode) {
    const std::vector<char32_t> values = UnicodeCharacters(range, mode);
    return {values.begin(), values.end()};
}

// For each set, the values reached by walking the MBCS table must equal the values held by the
// Unicode table.
TEST(CodeTables, UnicodeTablesHoldTheValuesOfTheMbcsTables) {
    forEverySet([](TableSet tableSet, int group, int index) {
        std::set<char32_t> mapped = unicodeValues(wholeSet(tableSet, group, index, CodeMode::Mbcs), CodeMode::Mbcs);
        const std::set<char32_t> unicode =
            unicodeValues(wholeSet(tableSet, group, index, CodeMode::Unicode), CodeMode::Unicode);
        // Adobe indices 0 and 1 are held only to inclusion, and U+00A0 must come from the Unicode
        // table alone. The return skips the equality check below.
        if (group == kAdobe && index < 2) {
            // Adobe Standard and Symbol also carry the second values their mappings publish.
            EXPECT_TRUE(std::includes(unicode.begin(), unicode.end(), mapped.begin(), mapped.end()));
            EXPECT_TRUE(unicode.contains(U'\u00A0'));
            EXPECT_FALSE(mapped.contains(U'\u00A0'));
            return;
        }
        // The codes of the Big5 and JIS grids without a character are not characters in Unicode.
        if (group == kAsia && (index == 1 || index == 2)) mapped.erase(U'\0');
        EXPECT_EQ(mapped, unicode) << "table set " << int(tableSet) << ", group " << group << ", set " << index;
    });
}

// One code of one set together with the Unicode value its MBCS walk must give.
struct MappingCase {
    TableSet tableSet;
    int group;
    int index;
    uint32_t code;
    char32_t unicode;
};

// Walks the whole set and keeps the value of the first character whose code matches. Four-byte
// GB18030 codes are reported by their first two bytes, so the first match wins. 0xFFFFFFFF stays
// when no code matches, which keeps a missing code apart from a grid code that maps to 0.
char32_t unicodeOf(const MappingCase &c) {
    char32_t found = 0xFFFFFFFF;
    ForEachCharacter(wholeSet(c.tableSet, c.group, c.index, CodeMode::Mbcs), CodeMode::Mbcs,
                     [&](const Character &character) {
                         if (character.code == c.code && found == 0xFFFFFFFF) found = character.unicode;
                     });
    return found;
}

// Cases with 0 expect a grid position that the walk visits but that holds no character.
TEST(CodeTables, CodesMapAsPublished) {
    const MappingCase cases[] = {
        {TableSet::First, kIso, 1, 0xA1, U'\u0104'},        // ISO 8859-2
        {TableSet::First, kAsia, 1, 0xA3E1, U'\u20AC'},     // Big5 euro sign inside the unassigned row
        {TableSet::First, kAsia, 1, 0xA3C0, 0},             // ... and a grid code without a character
        {TableSet::First, kAsia, 2, 0x8140, U'\u3000'},     // JIS
        {TableSet::First, kAsia, 2, 0x81AD, 0},             // JIS grid code without a character
        {TableSet::First, kAsia, 4, 0x8140, U'\u4E02'},     // GB18030 two-byte
        {TableSet::First, kAsia, 4, 0x8139, U'\u3400'},     // first four-byte code 0x8139EE39
        {TableSet::First, kApple, 4, 0x80, U'\\'},          // Mac Chinese Traditional reverse solidus
        {TableSet::Second, kApple, 6, 0x80, U'\\'},         // ... in its single-byte part
        {TableSet::Second, kKsc, 3, 0x5C, U'\u20A9'},       // Johab won sign
    };
    for (const MappingCase &c : cases)
        EXPECT_EQ(unicodeOf(c), c.unicode) << "group " << c.group << ", set " << c.index << ", code " << std::hex
                                           << c.code;
}

// The blank counts are the set size minus its characters: 13973 - 13911 = 62 for index 1 and 7812
// - 6962 = 850 for index 2. Each blank appears as a 0 in the walk.
TEST(CodeTables, GridSetsCountTheirCodesWithoutCharacters) {
    struct Case {
        int index;
        std::size_t blanks;
    };
    for (const Case c : {Case{1, 13973 - 13911}, Case{2, 7812 - 6962}}) {
        const std::vector<char32_t> characters =
            UnicodeCharacters(wholeSet(TableSet::First, kAsia, c.index, CodeMode::Mbcs), CodeMode::Mbcs);
        EXPECT_EQ(std::size_t(std::count(characters.begin(), characters.end(), U'\0')), c.blanks);
    }
}

// Of the 28576 characters, indices 0 to 22045 are the 22046 two-byte codes and the remaining 6530
// are four-byte codes, listed after them even though their first two bytes are lower.
TEST(CodeTables, Gb18030KeepsItsFourByteCodesAfterTheTwoByteCodes) {
    const CodeRange range = wholeSet(TableSet::First, kAsia, 4, CodeMode::Mbcs);
    std::vector<Character> characters;
    ForEachCharacter(range, CodeMode::Mbcs, [&](const Character &c) { characters.push_back(c); });
    // ASSERT stops the test before index 22046 or back() could be read from a short vector.
    ASSERT_EQ(characters.size(), 28576u);
    EXPECT_EQ(characters[22045].code, 0xFEA0u);  // last two-byte code
    EXPECT_EQ(characters[22046].code, 0x8139u);  // 0x8139EE39
    EXPECT_EQ(characters.back().code, 0x8235u);  // 0x82358738
    EXPECT_EQ(characters.back().unicode, U'\u4DB5');
}

// FindCodeTable throws CharsetError for FileOrder mode, for index 15 in kIso (whose fifteen sets
// are 0 to 14), for a negative index, and for group 11, one past the eleven groups.
TEST(CodeTables, OnlyMbcsAndUnicodeTablesExist) {
    EXPECT_THROW(FindCodeTable(TableSet::First, kIso, 0, CodeMode::FileOrder), CharsetError);
    EXPECT_THROW(FindCodeTable(TableSet::First, kIso, 15, CodeMode::Mbcs), CharsetError);
    EXPECT_THROW(FindCodeTable(TableSet::Second, kAnsi, -1, CodeMode::Mbcs), CharsetError);
    EXPECT_THROW(FindCodeTable(TableSet::First, 11, 0, CodeMode::Mbcs), CharsetError);
}

}  // namespace
}  // namespace fonts
