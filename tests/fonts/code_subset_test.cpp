// Character sets cut to the characters of a text (the product names a shop prints).
#include "fonts/code_subset.h"

#include <gtest/gtest.h>

#include "fonts/character_walk.h"
#include "tests/fonts/fonts_test_support.h"

namespace fonts {
namespace {

using namespace fonts::test;

TEST(CodeSubset, KeepsTheSetsCharactersOfTheTextOnceInTheSetsOrder) {
    // GB2312 of the Asia group: its hanzi area, ordered by GB code.
    const CodeRange gb2312 = BuildCodeRange(kAsia, 0, CodeMode::Mbcs, kSingleByteWithAsia, shippedSettings());
    const auto subset = SubsetCodeRange(gb2312, CodeMode::Mbcs, "牛奶 牛肉\n啊 abc");
    const CodeRange &range = subset->range();
    std::vector<uint32_t> codes;
    std::u32string characters;
    ForEachCharacter(range, CodeMode::Mbcs, [&](const Character &c) {
        codes.push_back(c.code);
        characters += c.unicode;
    });
    // 啊 is the first hanzi of GB2312 (0xB0A1); 奶 0xC4CC, 牛 0xC5A3, 肉 0xC8E2.
    EXPECT_EQ(codes, (std::vector<uint32_t>{0xB0A1, 0xC4CC, 0xC5A3, 0xC8E2}));
    EXPECT_EQ(characters, U"啊奶牛肉");
    EXPECT_EQ(range.charCount, 4);
    EXPECT_EQ(range.largeSet, 0);
    EXPECT_EQ(subset->dropped(), 4) << "the space, a, b and c are not hanzi";
}

TEST(CodeSubset, NeighbouringCodesShareARun) {
    const CodeRange latin1 = BuildCodeRange(kIso, 0, CodeMode::Mbcs, kBothSizes, shippedSettings());
    const auto subset = SubsetCodeRange(latin1, CodeMode::Mbcs, "CAB ZA");
    const CodeRange &range = subset->range();
    ASSERT_EQ(range.rowCount, 3);  // "ABC", " " and "Z" are runs of their own
    EXPECT_EQ(range.charCount, 5);
    EXPECT_EQ(range.firstCode, 0x20);
    EXPECT_EQ(range.lastCode, 0x5A);

    const CodeRange unicode = BuildCodeRange(kAnsi, 2, CodeMode::Unicode, kBothSizes, shippedSettings());
    const auto hanzi = SubsetCodeRange(unicode, CodeMode::Unicode, "一丁七");  // U+4E00, U+4E01, U+4E03
    EXPECT_EQ(hanzi->range().rowCount, 2);
    EXPECT_EQ(hanzi->range().charCount, 3);
}

TEST(CodeSubset, TextWithoutACharacterOfTheSetIsRefused) {
    const CodeRange latin1 = BuildCodeRange(kIso, 0, CodeMode::Mbcs, kBothSizes, shippedSettings());
    for (const char *text : {"", "\n\t", "中文"}) {
        try {
            SubsetCodeRange(latin1, CodeMode::Mbcs, text);
            ADD_FAILURE() << "accepted " << text;
        } catch (const CharsetError &error) {
            EXPECT_EQ(error.cause(), CharsetError::Cause::EmptyInterval);
        }
    }
}

TEST(CodeSubset, MalformedTextIsSkippedNotMisread) {
    const CodeRange latin1 = BuildCodeRange(kIso, 0, CodeMode::Mbcs, kBothSizes, shippedSettings());
    // A lone continuation byte and a cut sequence stand for no character.
    const auto subset = SubsetCodeRange(latin1, CodeMode::Mbcs, std::string("A\x80" "B\xE4\xB8", 5));
    EXPECT_EQ(subset->range().charCount, 2);
}

}  // namespace
}  // namespace fonts
