// The character-set lists of the groups, read from Setting.xml: the shipped file, and broken
// files written into a temporary folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "fonts/charset_catalogue.h"
#include "tests/fonts/fonts_test_support.h"

namespace fs = std::filesystem;

namespace fonts {
namespace {

using namespace fonts::test;

// The combo gains an eleventh entry, "Asia", only for kSingleByteWithAsia; kSingleByteOnly and
// kBothSizes show ten entries, starting with "ISO 8859". The Asia list is read from a path named
// "no-such-file" and still yields five names, so for that group the names do not depend on a
// readable settings file.
TEST(CharsetGroups, AsiaIsOfferedToMbcsLanguagesThatNumberTheirFonts) {
    EXPECT_EQ(GroupComboEntries(kSingleByteWithAsia).size(), 11u);
    EXPECT_EQ(GroupComboEntries(kSingleByteWithAsia).back(), "Asia");
    EXPECT_EQ(GroupComboEntries(kSingleByteOnly).size(), 10u);
    EXPECT_EQ(GroupComboEntries(kBothSizes).size(), 10u);
    EXPECT_EQ(GroupComboEntries(kBothSizes).front(), "ISO 8859");
    const std::vector<std::string> asia = CharsetNames("no-such-file", kAsia, kSingleByteWithAsia);
    EXPECT_EQ(asia, (std::vector<std::string>{"GB2312", "Big5", "JIS", "KSC", "GB18030-2000"}));
}

// Every group of both table sets names each of its tables once, in table order; the sets that
// single-byte-only languages can use (at most 256 characters) carry their table index.
TEST(ShippedSettings, NameEveryTableOfBothTableSets) {
    // Each capability value brings its own tableSet, so the loop checks the groups against the
    // tables of each value in turn.
    for (const fonts::BitmapFontCapabilities &all : {kBothSizes, fonts::BitmapFontCapabilities::FromRecord({2, 2, 0, 2, 0, 8})}) {
        const TableSet tableSet = all.tableSet;
        fonts::BitmapFontCapabilities singleByte = all;
        // Only setSizes changes in the copy; the table set stays the same, so the filtered list is
        // compared against the same tables as the full one.
        singleByte.setSizes = fonts::SetSizes::UpTo256;
        // Groups run from 0 up to but not including kAsia, so Asia, whose names were checked
        // above, is left out.
        for (int group = 0; group < kAsia; ++group) {
            const int sets = SetCount(group, tableSet);
            EXPECT_EQ(CharsetNames(shippedSettings(), group, all).size(), std::size_t(sets))
                << GroupKey(group, tableSet);
            // Gathers in ascending order the table indices whose Mbcs table holds at most 256
            // characters; this is the list a single-byte-only language is expected to see.
            std::vector<int> small;
            for (int index = 0; index < sets; ++index)
                if (FindCodeTable(tableSet, group, index, CodeMode::Mbcs).characterCount() <= 256)
                    small.push_back(index);
            const std::size_t listed = CharsetNames(shippedSettings(), group, singleByte).size();
            // ASSERT rather than EXPECT, because the loop below indexes small by position and
            // would read past its end if the listed count were larger.
            ASSERT_EQ(listed, small.size()) << GroupKey(group, tableSet);
            // Position k of the filtered list must give the k-th small index: if tables 0, 2 and 4
            // were the small ones, position 1 would give table 2.
            for (std::size_t position = 0; position < listed; ++position)
                EXPECT_EQ(TableIndexAt(shippedSettings(), group, int(position), singleByte), small[position])
                    << GroupKey(group, tableSet) << " entry " << position;
        }
    }
}

TEST(ShippedSettings, DisplayNamesFollowTheListedEntries) {
    EXPECT_EQ(CharsetDisplayName(shippedSettings(), kIso, 0, kBothSizes), "ISO 8859-1 Latin-1");
    EXPECT_EQ(CharsetDisplayName(shippedSettings(), kAnsi, 2, kBothSizes), "Code page 936 (GBK)");
    EXPECT_EQ(CharsetDisplayName(shippedSettings(), kJis, 3, kBothSizes), "Shift_JIS");
    EXPECT_EQ(CharsetDisplayName(shippedSettings(), kAsia, 0, kSingleByteWithAsia), "GB2312");
    // For a single-byte-only language the position counts the listed entries only.
    EXPECT_EQ(CharsetDisplayName(shippedSettings(), kAnsi, 1, kSingleByteOnly),
              CharsetDisplayName(shippedSettings(), kAnsi, 2, fonts::BitmapFontCapabilities::FromRecord({2, 2, 0, 2, 0, 8})));
}

// The folder name joins the process id and the test name, so concurrent test processes and
// different tests never write the same Setting.xml.
class BrokenSettings : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("fonts-settings-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything left by an earlier run that stopped before TearDown, so each test starts
        // from an empty folder.
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path write(const std::string &text) {
        const fs::path file = root_ / "Setting.xml";
        // The stream is a temporary, destroyed at the end of this statement, so the text is
        // flushed and the file closed before the caller reads it; an existing file is overwritten.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    fs::path root_;
};

struct FailureCase {
    const char *what;
    const char *xml;  // nullptr: no file at all
    int position;
    CharsetError::Cause cause;
};

TEST_F(BrokenSettings, FailWithTheirCause) {
    using Cause = CharsetError::Cause;
    const FailureCase cases[] = {
        {"missing file", nullptr, 0, Cause::SettingsUnreadable},
        {"not XML", "<ISO><CharSet0>Latin-1</ISO>", 0, Cause::SettingsUnreadable},
        {"no group element", "<ComType><Type>1</Type></ComType><OEM><CharSet0>437</CharSet0></OEM>", 0,
         Cause::GroupMissing},
        {"empty name", "<ISO><CharSet0>Latin-1</CharSet0><CharSet1></CharSet1></ISO>", 0, Cause::EmptyName},
        {"blank element", "<ISO><CharSet0>Latin-1</CharSet0><CharSet1/></ISO>", 0, Cause::EmptyName},
        {"position past the list", "<ISO><CharSet0>Latin-1</CharSet0></ISO>", 1, Cause::NoSuchSet},
        {"entry without an index", "<ISO><CharSetA>Latin-1</CharSetA></ISO>", 0, Cause::NoSuchSet},
        {"index past the group", "<ISO><CharSet15>Latin-1</CharSet15></ISO>", 0, Cause::NoSuchSet},
        {"negative index", "<ISO><CharSet-1>Latin-1</CharSet-1></ISO>", 0, Cause::NoSuchSet},
    };
    for (const FailureCase &c : cases) {
        // For the missing-file case the path points into a "missing" subfolder that is never
        // created.
        const fs::path file = c.xml ? write(c.xml) : root_ / "missing" / "Setting.xml";
        // CharsetNames runs first and TableIndexAt second; either may throw, and the case passes
        // only if one of them throws a CharsetError with the expected cause. "position past the
        // list" gets through CharsetNames with its one entry and must fail in TableIndexAt.
        try {
            CharsetNames(file, kIso, kSingleByteOnly);
            TableIndexAt(file, kIso, c.position, kSingleByteOnly);
            // Reached only when neither call threw; an exception of another type is not caught
            // here and gtest reports it as a failure of the test.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const CharsetError &error) {
            EXPECT_EQ(error.cause(), c.cause) << c.what << ": " << error.what();
        }
    }
}

TEST_F(BrokenSettings, LargeSetsAreHiddenOnlyFromSingleByteOnlyLanguages) {
    // The file has an indexed entry, an entry named "CharSet" with no index, and an entry whose
    // text begins with an XML comment.
    const fs::path file = write(
        "<ANSI2><CharSet0>874</CharSet0><CharSet>932 double</CharSet><CharSet2><!-- single -->932 single</CharSet2>"
        "</ANSI2>");
    // The single-byte-only list drops the unindexed entry, and the comment is not part of the
    // third name; the other capabilities list all three names in file order.
    EXPECT_EQ(CharsetNames(file, kAnsi, kSingleByteOnly), (std::vector<std::string>{"874", "932 single"}));
    EXPECT_EQ(CharsetNames(file, kAnsi, fonts::BitmapFontCapabilities::FromRecord({2, 2, 0, 2, 0, 8})),
              (std::vector<std::string>{"874", "932 double", "932 single"}));
    // Position 1 of the single-byte-only list is the entry "CharSet2", so it gives table 2, not
    // table 1.
    EXPECT_EQ(TableIndexAt(file, kAnsi, 1, kSingleByteOnly), 2);
    EXPECT_EQ(CharsetDisplayName(file, kAnsi, 1, kSingleByteOnly), "932 single");
}

}  // namespace
}  // namespace fonts
