// The pages of the glyph preview, 256 cells each.
#include <gtest/gtest.h>

#include "fonts/character_walk.h"
#include "fonts/preview_pages.h"
#include "tests/fonts/fonts_test_support.h"

namespace fonts {
namespace {

using namespace fonts::test;

// The set this test calls latin1 fills one page of 256 cells, so the last character is at offset
// 255. Narrowing it to 0x41..0x5A keeps 0x5A − 0x41 + 1 = 26 characters on a single page.
TEST(SplitIntoPages, SmallMbcsSetIsOnePage) {
    const CodeRange latin1 = wholeSet(TableSet::First, kIso, 0, CodeMode::Mbcs);
    const std::vector<PreviewPage> pages = SplitIntoPages(latin1, CodeMode::Mbcs);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].count, 256);
    EXPECT_EQ(pages[0].last.offset, 255);
    // A narrowed set is one page from its first to its last character.
    const CodeRange narrowed = NarrowCodeRange(latin1, CodeMode::Mbcs, 0x41, 0x5A);
    const std::vector<PreviewPage> cut = SplitIntoPages(narrowed, CodeMode::Mbcs);
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0].first.offset, 0x41);
    EXPECT_EQ(cut[0].last.offset, 0x5A);
    EXPECT_EQ(cut[0].count, 26);
}

// Each page holds the characters of one lead byte, 94 of them. Page p therefore starts at index p
// × 94, and its first code shifted right by 8 is lead byte 0xB0 + p. 0xF7 − 0xB0 + 1 gives the 72
// pages.
TEST(SplitIntoPages, LargeMbcsSetHasOnePagePerLeadByte) {
    const CodeRange gb2312 = wholeSet(TableSet::First, kAsia, 0, CodeMode::Mbcs);
    const std::vector<PreviewPage> pages = SplitIntoPages(gb2312, CodeMode::Mbcs);
    ASSERT_EQ(pages.size(), 72u);  // lead bytes 0xB0 to 0xF7
    const CodeTable table(gb2312.table, gb2312.rowCount, CodeMode::Mbcs);
    for (std::size_t p = 0; p < pages.size(); ++p) {
        EXPECT_EQ(pages[p].count, 94);
        EXPECT_EQ(pages[p].firstIndex, int32_t(p) * 94);
        const CodeRun first = table.run(pages[p].first.run);
        // first.run selects a run of the table and first.offset counts from that run's start code,
        // so their sum is the page's first two-byte code.
        EXPECT_EQ((first.code + uint32_t(pages[p].first.offset)) >> 8, 0xB0u + p);
    }
}

// Pages tile the set without gaps or overlaps: each firstIndex equals the sum of the counts before
// it. No count exceeds kPageCells, even where many four-byte codes share a lead byte.
TEST(SplitIntoPages, NoPageHoldsMoreThanItsCells) {
    // The four-byte codes of GB18030-2000 share a few lead bytes; they still fit their pages.
    const CodeRange gb18030 = wholeSet(TableSet::First, kAsia, 4, CodeMode::Mbcs);
    const std::vector<PreviewPage> pages = SplitIntoPages(gb18030, CodeMode::Mbcs);
    int32_t total = 0;
    for (const PreviewPage &page : pages) {
        EXPECT_LE(page.count, kPageCells);
        EXPECT_EQ(page.firstIndex, total);
        total += page.count;
    }
    // The counts summed over every page must equal the set's whole character count expected here.
    EXPECT_EQ(total, 28576);
}

// A Unicode set of 600 characters in one run.
TEST(SplitIntoPages, UnicodeSetsArePagesOf256) {
    // A single run of 600 codes starting at 0x4E00, described with a run count of 1.
    static const uint16_t table[] = {0x4E00, 600};
    const CodeRange range = DescribeRunTable(table, 1, CodeMode::Unicode);
    struct Expected {
        int32_t first, last, count;
    };
    // 600 = 256 + 256 + 88, so the third page covers indexes 512 to 599.
    const Expected expected[] = {{0, 255, 256}, {256, 511, 256}, {512, 599, 88}};
    for (CodeMode mode : {CodeMode::Unicode, CodeMode::FileOrder}) {
        const std::vector<PreviewPage> pages = SplitIntoPages(range, mode);
        ASSERT_EQ(pages.size(), 3u);
        for (int p = 0; p < 3; ++p) {
            EXPECT_EQ(pages[p].firstIndex, expected[p].first);
            EXPECT_EQ(pages[p].count, expected[p].count);
            // In Unicode mode the offsets lie within the single run and equal the indexes.
            // FileOrder mode is checked only on indexes and counts.
            if (mode == CodeMode::Unicode) {
                EXPECT_EQ(pages[p].first.offset, expected[p].first);
                EXPECT_EQ(pages[p].last.offset, expected[p].last);
            }
        }
    }
}

// Only charCount is zeroed and the run table is left in place, so the refusal in both MBCS and
// FileOrder modes rests on the count alone.
TEST(SplitIntoPages, RefusesARangeWithoutCharacters) {
    CodeRange empty = wholeSet(TableSet::First, kIso, 0, CodeMode::Mbcs);
    empty.charCount = 0;
    EXPECT_THROW(SplitIntoPages(empty, CodeMode::Mbcs), CharsetError);
    EXPECT_THROW(SplitIntoPages(empty, CodeMode::FileOrder), CharsetError);
}

}  // namespace
}  // namespace fonts
