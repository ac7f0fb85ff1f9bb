// Saved bitmap font files: the save dialog's filter and proposal by language, and a file that is
// whole or not there.
#include "printer/bitmap_font_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "tests/link/support/temp_dir.h"

namespace {

using fonts::CodeMode;

TEST(BitmapFontFile, FilterAndProposalFollowTheLanguage) {
    EXPECT_EQ(printer::FontFileFilter("KDXZ"), "KDXZ Font (*.ZKZ)");
    EXPECT_EQ(printer::FontFileFilter("KDXA"), "KDXA Font (*.ZKA)");
    EXPECT_EQ(printer::FontFileFilter("KDXQ"), "");
    EXPECT_EQ(printer::ProposedFontFileName("KDXZ", CodeMode::Unicode, "GB2312"), "KDXZ_Unicode_GB2312.ZKZ");
    EXPECT_EQ(printer::ProposedFontFileName("KDXC", CodeMode::Mbcs, "ISO 8859-1 Latin-1"),
              "KDXC_MBCS_ISO 8859-1 Latin-1.ZKC");
    EXPECT_EQ(printer::ProposedFontFileName("KDXT", CodeMode::Mbcs, "Big5/HKSCS"), "KDXT_MBCS_Big5_HKSCS.ZKT");
}

std::string contents(const std::filesystem::path &file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(BitmapFontFile, SavedFileHoldsExactlyTheStreamAndReplacesAnOldOne) {
    test_support::TempDir folder;
    const std::filesystem::path file = folder / "KDXZ_MBCS_Latin.ZKZ";
    std::ofstream(file) << "an older, longer font file";
    const std::vector<uint8_t> stream{'~', 'D', 'B', 0, 1, 2, 0xFF};
    ASSERT_TRUE(printer::SaveFontFile(file, stream));
    EXPECT_EQ(contents(file), std::string(stream.begin(), stream.end()));
    // Nothing but the file is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST(BitmapFontFile, FolderThatCannotBeWrittenNamesTheFileAndLeavesNothing) {
    test_support::TempDir folder;
    const std::filesystem::path missing = folder / "no-such-folder" / "font.ZKZ";
    const auto saved = printer::SaveFontFile(missing, {1, 2, 3});
    ASSERT_FALSE(saved);
    EXPECT_NE(saved.cause().find("font.ZKZ"), std::string::npos) << saved.cause();
    EXPECT_FALSE(std::filesystem::exists(missing));
}

// Saving over what is already at the path changes the contents of a regular file only: a link
// is written through, a FIFO or device is refused and left as it is, and so is a read-only
// file; the save dialog's check refuses the same before anything is drawn.
TEST(BitmapFontFile, SaveWritesThroughLinksAndRefusesWhatIsNotAWritableFile) {
    test_support::TempDir folder;
    std::ofstream(folder / "real.ZKZ") << "old";
    std::filesystem::create_symlink("real.ZKZ", folder / "link.ZKZ");
    ASSERT_EQ(::mkfifo((folder / "fifo.ZKZ").c_str(), 0644), 0);
    std::filesystem::create_symlink("/dev/null", folder / "null.ZKZ");
    std::ofstream(folder / "kept.ZKZ") << "kept";
    ASSERT_EQ(::chmod((folder / "kept.ZKZ").c_str(), 0444), 0);

    EXPECT_EQ(printer::FontFileTargetProblem(folder / "link.ZKZ"), "");
    ASSERT_TRUE(printer::SaveFontFile(folder / "link.ZKZ", {'n', 'e', 'w'}));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.ZKZ"));
    EXPECT_EQ(contents(folder / "real.ZKZ"), "new");

    struct Refused {
        const char *name;
        const char *cause;
    };
    for (const Refused &c : {Refused{"fifo.ZKZ", "it is a FIFO"}, Refused{"null.ZKZ", "it is a device"},
                             Refused{"kept.ZKZ", "read-only"}}) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(printer::FontFileTargetProblem(folder / c.name).find(c.cause), std::string::npos);
        const auto saved = printer::SaveFontFile(folder / c.name, {1, 2, 3});
        ASSERT_FALSE(saved);
        EXPECT_NE(saved.cause().find(c.cause), std::string::npos) << saved.cause();
    }
    struct stat status {};
    EXPECT_TRUE(::stat((folder / "fifo.ZKZ").c_str(), &status) == 0 && S_ISFIFO(status.st_mode));
    EXPECT_TRUE(::stat("/dev/null", &status) == 0 && S_ISCHR(status.st_mode));
    EXPECT_EQ(contents(folder / "kept.ZKZ"), "kept");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 5);
}

}  // namespace
