/*
 * Tests ProfileStore, which reads and writes sections and keys of an INI-style file, against a
 * real Config.ini in a fresh temporary folder per test. Reading never creates the file and gives
 * the default for a missing section or key; lookup ignores letter case and surrounding spaces and
 * copes with quotes, CRLF, a UTF-8 byte order mark and comments. Writing changes only the matching
 * line or adds to its section, keeps every other line and line ending and the file's permissions,
 * replaces the file without leaving a temporary one, goes through symbolic links and refuses
 * read-only targets and malformed names. Four threads writing through one store must lose no key.
 */
#include "platform/profile_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The file itself is created only by put or by a write, so tests can start from a missing
// Config.ini.
class ProfileStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kdx-profile-XXXXXX").string();
        // ASSERT in SetUp stops the test if no folder could be made, so no test runs against a
        // meaningless path.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        file_ = folder_ / "Config.ini";
    }
    // remove_all also deletes whatever a test left behind, links included, and throws if removal
    // fails.
    void TearDown() override { fs::remove_all(folder_); }

    // Binary mode writes the text byte for byte, so "\r\n" and a byte order mark reach the file
    // unchanged.
    void put(const std::string &text) { std::ofstream(file_, std::ios::binary) << text; }
    std::string content() const {
        std::ifstream in(file_, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::vector<std::string> folderEntries() const {
        std::vector<std::string> names;
        for (const auto &entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
        return names;
    }

    fs::path folder_, file_;
};

TEST_F(ProfileStoreTest, MissingFileGivesTheDefault) {
    platform::ProfileStore store(file_);
    // find tells a missing key apart from one that happens to equal the default, which read alone
    // cannot.
    EXPECT_EQ(store.read("Printer", "CmdType", "KDXZ"), "KDXZ");
    EXPECT_FALSE(store.find("Printer", "CmdType"));
    EXPECT_FALSE(fs::exists(file_)) << "reading must not create the file";
}

TEST_F(ProfileStoreTest, MissingSectionOrKeyGivesTheDefault) {
    put("[Printer]\nCmdType=KDXT\n");
    platform::ProfileStore store(file_);
    EXPECT_EQ(store.read("Printer", "MemType", "FLASH"), "FLASH");
    EXPECT_EQ(store.read("Language", "CmdType", "none"), "none");
}

TEST_F(ProfileStoreTest, PresentEmptyValueIsNotMissing) {
    put("[Communication]\nPortType=\n");
    platform::ProfileStore store(file_);
    // A key present with nothing after '=' yields "", not the default "1".
    EXPECT_EQ(store.read("Communication", "PortType", "1"), "");
}

TEST_F(ProfileStoreTest, LookupIgnoresLetterCaseAndSpaces) {
    // Spaces inside the brackets and around key and value are trimmed before comparing, so "  7  "
    // yields "7".
    put("[ Communication ]\n  portTYPE =  7  \n");
    platform::ProfileStore store(file_);
    EXPECT_EQ(store.read("COMMUNICATION", "PortType", "1"), "7");
    EXPECT_EQ(store.read("communication", "porttype", "1"), "7");
}

TEST_F(ProfileStoreTest, ReadingFollowsTheIniConventions) {
    // Cases: matching quotes around a value are removed but a lone one is kept; CRLF and a leading
    // byte order mark are ignored; a line starting with ';' is a comment; the first of two equal
    // keys or sections wins; only the first '=' splits key from value; a key found only in other
    // sections gives the default; UTF-8 bytes pass through unchanged.
    struct Case {
        const char *text;
        const char *expected;
    } cases[] = {
        {"[S]\nK=\"quoted value\"\n", "quoted value"},
        {"[S]\nK='single'\n", "single"},
        {"[S]\nK=\"unbalanced\n", "\"unbalanced"},
        {"[S]\r\nK=crlf\r\n", "crlf"},
        {"\xEF\xBB\xBF[S]\nK=after bom\n", "after bom"},
        {"[S]\n;K=comment\nK=real\n", "real"},
        {"[S]\nK=first\nK=second\n", "first"},
        {"[S]\nK=a=b\n", "a=b"},
        {"[S]\nK=1\n[S]\nK=2\n", "1"},
        {"[Other]\nK=x\n[S]\nJ=y\n[Third]\nK=z\n", "fallback"},
        {"[S]\nK=Glyphmill \xE4\xB8\xAD\xE6\x96\x87\n", "Glyphmill \xE4\xB8\xAD\xE6\x96\x87"},
    };
    for (const Case &c : cases) {
        put(c.text);
        // A new store is built for each case, so nothing read from an earlier case can carry over.
        EXPECT_EQ(platform::ProfileStore(file_).read("S", "K", "fallback"), c.expected) << c.text;
    }
}

TEST_F(ProfileStoreTest, WritingCreatesFileSectionAndKey) {
    platform::ProfileStore store(file_);
    ASSERT_TRUE(store.write("Printer", "CmdType", "KDXZ"));
    // A file the store creates gets '\n' line endings and no spaces around '='.
    EXPECT_EQ(content(), "[Printer]\nCmdType=KDXZ\n");
    ASSERT_TRUE(store.write("Printer", "MemType", "FLASH"));
    ASSERT_TRUE(store.write("Language", "CurLanguage", "English"));
    // A new key goes to the end of its own section and a new section to the end of the file.
    EXPECT_EQ(content(), "[Printer]\nCmdType=KDXZ\nMemType=FLASH\n[Language]\nCurLanguage=English\n");
    EXPECT_EQ(store.read("printer", "memtype", ""), "FLASH");
}

TEST_F(ProfileStoreTest, WritingKeepsEveryOtherLine) {
    // The file mixes CRLF, a comment, blank lines, spaces around '=', a line without '=' and a
    // last line with no line ending.
    const std::string before =
        "; settings\r\n"
        "[Language]\r\n"
        "CurLanguage = English\r\n"
        "\r\n"
        "[Communication]\r\n"
        "  portType=1\r\n"
        "BaudRate=9600\r\n"
        "odd line without equals\r\n"
        "\r\n"
        "[Printer]\r\n"
        "CmdType=KDXA";
    put(before);
    platform::ProfileStore store(file_);
    ASSERT_TRUE(store.write("COMMUNICATION", "PortType", "7"));
    ASSERT_TRUE(store.write("Communication", "FlowControl", "3"));
    ASSERT_TRUE(store.write("Printer", "MemType", "RAM"));
    // The existing key keeps its spelling "portType" and its leading spaces, and only the value
    // changes; FlowControl goes right after the section's last key line, before the odd line and
    // the blank line; MemType gets the file's CRLF, and the formerly unterminated last line gains
    // one.
    EXPECT_EQ(content(),
              "; settings\r\n"
              "[Language]\r\n"
              "CurLanguage = English\r\n"
              "\r\n"
              "[Communication]\r\n"
              "  portType=7\r\n"
              "BaudRate=9600\r\n"
              "FlowControl=3\r\n"
              "odd line without equals\r\n"
              "\r\n"
              "[Printer]\r\n"
              "CmdType=KDXA\r\n"
              "MemType=RAM\r\n");
}

TEST_F(ProfileStoreTest, WriteReplacesTheFileAndLeavesNoTemporaryFile) {
    put("[S]\nK=old\n");
    // Permissions are narrowed to owner read and write, so the final check shows a rewrite keeps
    // them instead of applying defaults.
    fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
    platform::ProfileStore store(file_);
    // Twenty rewrites in a row, so any leftover temporary file would show up in the listing below.
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(store.write("S", "K", "value " + std::to_string(i)));
    EXPECT_EQ(store.read("S", "K", ""), "value 19");
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"Config.ini"});
    EXPECT_EQ(fs::status(file_).permissions(), fs::perms::owner_read | fs::perms::owner_write)
        << "a rewrite keeps the file's permissions";
}

TEST_F(ProfileStoreTest, FailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile) {
    // A store whose folder does not exist cannot write, and write reports false.
    platform::ProfileStore missingFolder(folder_ / "absent" / "Config.ini");
    EXPECT_FALSE(missingFolder.write("S", "K", "v"));
    put("[S]\nK=old\n");
    platform::ProfileStore store(file_);
    // Refused: a value with a line break, an empty key, an empty section, a section holding ']'
    // and a key holding '='; each returns false and the file keeps its old text.
    EXPECT_FALSE(store.write("S", "K", "two\nlines"));
    EXPECT_FALSE(store.write("S", "", "v"));
    EXPECT_FALSE(store.write("", "K", "v"));
    EXPECT_FALSE(store.write("S]", "K", "v"));
    EXPECT_FALSE(store.write("S", "K=1", "v"));
    EXPECT_EQ(content(), "[S]\nK=old\n");
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"Config.ini"});
}

// A Config.ini kept elsewhere behind a symbolic link (a folder of settings under version
// control) stays a link; a read-only one is not replaced.
TEST_F(ProfileStoreTest, WriteGoesThroughASymbolicLinkAndNotOverAReadOnlyFile) {
    fs::create_directory(folder_ / "dotfiles");
    std::ofstream(folder_ / "dotfiles" / "Glyphmill.ini") << "[S]\nK=old\n";
    // Config.ini is a relative link into dotfiles, so the write has to change
    // dotfiles/Glyphmill.ini rather than put a plain file in the link's place.
    fs::create_symlink("dotfiles/Glyphmill.ini", file_);
    platform::ProfileStore store(file_);
    ASSERT_TRUE(store.write("S", "K", "new"));
    EXPECT_TRUE(fs::is_symlink(file_));
    EXPECT_EQ(store.read("S", "K", ""), "new");

    // Write permission is removed from the real file, so the write returns false and reading still
    // gives "new".
    fs::permissions(folder_ / "dotfiles" / "Glyphmill.ini", fs::perms::owner_read | fs::perms::group_read);
    EXPECT_FALSE(store.write("S", "K", "newer"));
    EXPECT_EQ(store.read("S", "K", ""), "new");
}

TEST_F(ProfileStoreTest, ConcurrentWritersLoseNoKey) {
    platform::ProfileStore store(file_);
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([&store, t] {
            for (int i = 0; i < 10; ++i) store.write("S", "K" + std::to_string(t * 10 + i), std::to_string(i));
        });
    for (std::thread &writer : writers) writer.join();
    // Thread t writes i under K(t*10+i), so key k must hold k % 10: K23 holds "3".
    for (int k = 0; k < 40; ++k) EXPECT_EQ(store.read("S", "K" + std::to_string(k), "missing"), std::to_string(k % 10));
}

}  // namespace
