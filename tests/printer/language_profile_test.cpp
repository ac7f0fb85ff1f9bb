// The language profile: the facts the programs act on, one row per language.
#include <gtest/gtest.h>

#include <set>

#include "printer/language_profile.h"

namespace {

using namespace printer;

// Each row of the table is checked against the profile found by name and also against the row at
// the same index of Languages(), so the table must list the languages in the same order.
TEST(LanguageProfile, RowsHoldEachLanguagesFacts) {
    struct Case {
        const char *name;
        int instructionType;
        std::vector<std::string> memories;
        std::vector<QueryKind> listKinds;
        bool formatDeletesRam, formatDeletesFlash, trueType, dataFile;
    };
    const Case cases[] = {
        {"KDXZ", 2, {"FLASH", "RAM"}, {QueryKind::AllFiles}, true, false, true, true},
        {"KDXT", 3, {"FLASH", "RAM"}, {QueryKind::AllFiles}, false, false, true, false},
        {"KDXA", 0, {"FLASH", "RAM"}, {QueryKind::Fonts, QueryKind::Graphics}, false, false, false, false},
        {"KDXC", 4, {"FLASH"}, {QueryKind::AllFiles}, true, true, true, false},
        {"KDXE", 1, {"FLASH"}, {QueryKind::Fonts, QueryKind::Graphics}, false, false, false, false},
    };
    // The size must match before the loop, because Languages()[i] is indexed by the table's
    // position; a profile added without a case fails here.
    ASSERT_EQ(Languages().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.name);
        // The rows come in the order of the link settings' list.
        EXPECT_EQ(Languages()[i].name, c.name);
        const LanguageProfile *profile = FindLanguage(c.name);
        ASSERT_NE(profile, nullptr);
        EXPECT_EQ(profile->instructionType, c.instructionType);
        // The memory list is looked up by language name, not through the profile; KDXC and KDXE
        // list FLASH alone.
        EXPECT_EQ(MemoryNames(c.name), c.memories);
        EXPECT_EQ(profile->listKinds, c.listKinds);
        // Formatting by deleting is decided per memory: KDXZ deletes for RAM only, KDXC for both
        // RAM and FLASH, and the other three for neither.
        EXPECT_EQ(profile->formatsByDeleting(Memory::Ram), c.formatDeletesRam);
        EXPECT_EQ(profile->formatsByDeleting(Memory::Flash), c.formatDeletesFlash);
        EXPECT_EQ(profile->trueType, c.trueType);
        EXPECT_EQ(profile->dataFile, c.dataFile);
        // Only the presence of a status decoder is checked here; what it decodes is covered by the
        // status decoding tests.
        EXPECT_NE(profile->decodeStatus, nullptr);
    }
}

TEST(LanguageProfile, NamesAndMemoriesAreExact) {
    // Lookups are exact: a lower-case name or a trailing space finds nothing.
    EXPECT_EQ(FindLanguage("kdxz"), nullptr);
    EXPECT_EQ(FindLanguage("KDXZ "), nullptr);
    // An unknown language yields an empty memory list, not an error.
    EXPECT_TRUE(MemoryNames("KDXQ").empty());
    EXPECT_EQ(MemoryFromName("RAM"), Memory::Ram);
    EXPECT_EQ(MemoryFromName("FLASH"), Memory::Flash);
    // Memory names are case-sensitive too, so "flash" maps to nothing.
    EXPECT_EQ(MemoryFromName("flash"), std::nullopt);
    std::set<int> numbers;
    for (const LanguageProfile &profile : Languages()) numbers.insert(profile.instructionType);
    // Given the five rows the first test asserts, equality with {0..4} means each instruction type
    // is used exactly once.
    EXPECT_EQ(numbers, (std::set<int>{0, 1, 2, 3, 4}));
}

}  // namespace
