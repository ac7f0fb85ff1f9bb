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

}  // namespace
