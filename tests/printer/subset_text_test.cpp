// The subset text both front ends read: its encodings, its limits and where it stops being text.
#include "printer/subset_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/link/support/temp_dir.h"

namespace {

using namespace std::string_literals;

// A case either decodes to utf8 or is refused with a cause containing refusal; an empty refusal
// marks it as accepted.
struct TextCase {
    const char *what;
    std::string bytes;
    std::string utf8;      // the text as the font sees it; empty when refused
    const char *refusal;  // a part of the cause; empty when taken
};

// UTF-8 and UTF-16 marks are stripped and UTF-16 is converted to UTF-8; a surrogate pair becomes
// one four-byte UTF-8 sequence.
TEST(SubsetText, ReadsUtf8AndUtf16WithTheirMarksAndRefusesAnythingElse) {
    const TextCase cases[] = {
        {"plain UTF-8", "AB\xE7\x89\x9B", "AB\xE7\x89\x9B", ""},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" "AB", "AB", ""},
        {"UTF-16 little-endian", "\xFF\xFE" "A\0\x5B\x72"s, "A\xE7\x89\x9B", ""},
        {"UTF-16 big-endian", "\xFE\xFF\0A\x72\x5B"s, "A\xE7\x89\x9B", ""},
        {"UTF-16 surrogate pair", "\xFF\xFE\x3D\xD8\x00\xDE"s, "\xF0\x9F\x98\x80", ""},
        {"empty", "", "", "is empty"},
        {"GBK bytes", "AB\r\n\xC5\xA3\xC4\xCC", "", "line 2, byte 3 is not UTF-8 text (0xC4"},
        {"UTF-16 without a mark", "A\0B\0"s, "", "line 1, byte 2 is not UTF-8 text (0x00)"},
        {"an overlong form", "A\xC0\xAF", "", "byte 2 is not UTF-8"},
        {"a cut sequence at the end", "A\xE7\x89", "", "byte 2 is not UTF-8"},
        {"a lone surrogate in UTF-16", "\xFF\xFE\x00\xDC"s, "", "character 1 is not UTF-16 text"},
        {"odd UTF-16", "\xFF\xFE" "A"s, "", "ends in the middle of a character"},
    };
    for (const TextCase &c : cases) {
        // The label is passed in so every refusal can name the file, which is checked through
        // "t.txt".
        const platform::Result<std::string> text = printer::DecodeSubsetText(c.bytes, "the subset text t.txt");
        // An empty refusal string means the case must be accepted.
        if (*c.refusal == '\0') {
            ASSERT_TRUE(text.has_value()) << c.what << ": " << text.cause();
            EXPECT_EQ(*text, c.utf8) << c.what;
        } else {
            ASSERT_FALSE(text.has_value()) << c.what;
            EXPECT_NE(text.cause().find(c.refusal), std::string::npos) << c.what << ": " << text.cause();
            EXPECT_NE(text.cause().find("t.txt"), std::string::npos) << c.what;
        }
    }
}

TEST(SubsetText, FilesPastTheLimitFoldersAndMissingFilesAreRefusedByName) {
    test_support::TempDir folder;
    const std::filesystem::path large = folder.path() / "large.txt";
    {
        // Seeking to the limit and writing one byte makes a file one byte larger than
        // kMaxSubsetTextBytes without writing the bytes before it.
        std::ofstream out(large, std::ios::binary);
        out.seekp(std::streamoff(printer::kMaxSubsetTextBytes));
        out.put('A');
    }
    const std::filesystem::path fits = folder.path() / "fits.txt";
    std::ofstream(fits, std::ios::binary) << "AB";
    EXPECT_EQ(*printer::ReadSubsetText(fits), "AB");
    // Each kind of refusal must give its cause and also name the path that was read.
    for (const auto &[file, cause] : {std::pair{large, "larger than 16 MiB"}, {folder.path(), "it is a folder"},
                                      {folder.path() / "missing.txt", "cannot read the subset text"}}) {
        const platform::Result<std::string> text = printer::ReadSubsetText(file);
        ASSERT_FALSE(text.has_value()) << file;
        EXPECT_NE(text.cause().find(cause), std::string::npos) << text.cause();
        EXPECT_NE(text.cause().find(file.string()), std::string::npos) << text.cause();
    }
}

}  // namespace
