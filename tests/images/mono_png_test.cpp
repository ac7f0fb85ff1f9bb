// One-bit pictures written as PNG files and read back with the PNG library.
#include "images/mono_png.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <png.h>

#include <fstream>
#include <iterator>

#include "images/picture_file.h"
#include "tests/images/picture_fixtures.h"
#include "tests/link/support/temp_dir.h"

namespace {

// If the file cannot be opened, the iterators meet at once and the result is empty.
std::vector<uint8_t> fileBytes(const std::filesystem::path &file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// A PNG held in memory as one byte a dot, 0 black; empty when libpng cannot read it.
std::vector<uint8_t> decodeGrey(const std::vector<uint8_t> &file, int &width, int &height) {
    // The zero-initialisation and version field are what libpng's simplified API expects before a
    // read begins.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // Only the header is parsed here. Unreadable input returns empty and leaves width and height
    // untouched.
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return {};
    // Asking for PNG_FORMAT_GRAY makes libpng convert the picture to 8-bit grey, one byte a dot.
    // PNG_IMAGE_SIZE then sizes the buffer for that format.
    image.format = PNG_FORMAT_GRAY;
    std::vector<uint8_t> dots(PNG_IMAGE_SIZE(image));
    // A row stride of 0 lets libpng use the packed row size. There is no background colour and no
    // colour map.
    if (!png_image_finish_read(&image, nullptr, dots.data(), 0, nullptr)) return {};
    width = int(image.width);
    height = int(image.height);
    return dots;
}

// A PNG file as one byte a dot, 0 black.
std::vector<uint8_t> readGrey(const std::filesystem::path &file, int &width, int &height) {
    return decodeGrey(fileBytes(file), width, height);
}

TEST(MonoPng, BlackDotsComeBackWhereTheyWere) {
    test_support::TempDir folder;
    // 10 x 3: row 0 the first and the tenth dot, row 2 all of them.
    const std::vector<uint8_t> rows{0x80, 0x40, 0x00, 0x00, 0xFF, 0xC0};
    images::WriteMonoPng(folder / "page.png", 10, 3, rows);
    int width = 0, height = 0;
    const std::vector<uint8_t> grey = readGrey(folder / "page.png", width, height);
    ASSERT_EQ(width, 10);
    ASSERT_EQ(height, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 10; ++x) {
            // Each 10-dot row takes 2 bytes, and a set bit is black. For x = 9 the byte is 1 and
            // the mask is 0x80 >> 1 = 0x40, which matches row 0's 0x40.
            const bool black = rows[std::size_t(y) * 2 + std::size_t(x) / 8] & (0x80 >> (x % 8));
            EXPECT_EQ(grey[std::size_t(y) * 10 + std::size_t(x)], black ? 0 : 255) << x << "," << y;
        }
}

TEST(MonoPng, FailureNamesTheFileAndLeavesNothing) {
    test_support::TempDir folder;
    const std::filesystem::path file = folder / "missing" / "page.png";
    try {
        // The parent folder "missing" does not exist, so the write fails, and the message must
        // name page.png.
        images::WriteMonoPng(file, 2, 2, std::vector<uint8_t>{0, 0});
        ADD_FAILURE() << "written into a missing folder";
    } catch (const images::ImageError &error) {
        EXPECT_NE(std::string(error.what()).find("page.png"), std::string::npos) << error.what();
    }
    // At 16 dots a row takes 2 bytes, so 4 rows need 8 bytes. Given only 7, the write is refused
    // and no file is left behind.
    EXPECT_THROW(images::WriteMonoPng(folder / "short.png", 16, 4, std::vector<uint8_t>(7)), images::ImageError);
    EXPECT_FALSE(std::filesystem::exists(folder / "short.png"));
}

TEST(MonoPng, FilesAreOneBitGrey) {
    const std::vector<uint8_t> file = images::EncodeMonoPng(picture_fixtures::RandomMono(37, 5, 7));
    // 33 bytes is the 8-byte signature plus a whole IHDR chunk (4-byte length, 4-byte type, 13
    // data bytes, 4-byte CRC).
    ASSERT_GE(file.size(), 33u);
    // IHDR follows the 8-byte signature: length, "IHDR", width, height, bit depth, colour type.
    EXPECT_EQ(std::string(file.begin() + 12, file.begin() + 16), "IHDR");
    // Width and height fill offsets 16 to 23, so the bit depth and colour type fall at 24 and 25.
    EXPECT_EQ(file[24], 1) << "bit depth";
    EXPECT_EQ(file[25], PNG_COLOR_TYPE_GRAY) << "colour type";
}

TEST(MonoPng, EveryDotOfPicturesOfAnyWidthReadsBack) {
    // These widths fall below, at and past byte boundaries, so every padding case is covered.
    const std::pair<int, int> sizes[] = {{1, 1}, {7, 2}, {8, 3}, {9, 4}, {31, 5}, {64, 9}, {203, 17}};
    for (const auto &[width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        const images::MonoImage image = picture_fixtures::RandomMono(width, height, unsigned(width * 31 + height));
        int readWidth = 0, readHeight = 0;
        const std::vector<uint8_t> grey = decodeGrey(images::EncodeMonoPng(image), readWidth, readHeight);
        ASSERT_EQ(readWidth, width);
        ASSERT_EQ(readHeight, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(grey[std::size_t(y) * std::size_t(width) + std::size_t(x)], image.ink(x, y) ? 0 : 255)
                    << x << "," << y;
    }
}

TEST(MonoPng, WritingAPictureWritesItsEncoding) {
    test_support::TempDir folder;
    const images::MonoImage image = picture_fixtures::MonoFromText({"#..#", ".##.", "#..#"});
    images::WriteMonoPng(folder / "cross.png", image);
    // The file must hold exactly the encoder's bytes. The check that follows confirms that no
    // cross.png.part file is left over.
    EXPECT_EQ(fileBytes(folder / "cross.png"), images::EncodeMonoPng(image));
    EXPECT_FALSE(std::filesystem::exists(folder / "cross.png.part"));
}

// A preview page written over a symbolic link goes to its target; a FIFO there is refused and
// stays a FIFO.
TEST(MonoPng, WritingThroughALinkAndNotIntoAFifo) {
    test_support::TempDir folder;
    const images::MonoImage image = picture_fixtures::MonoFromText({"#."});
    // The link's target is relative and does not exist yet. The write has to create page.png
    // inside the folder through the link.
    std::filesystem::create_symlink("page.png", folder / "link.png");
    images::WriteMonoPng(folder / "link.png", image);
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.png"));
    EXPECT_EQ(fileBytes(folder / "page.png"), images::EncodeMonoPng(image));

    ASSERT_EQ(::mkfifo((folder / "fifo.png").c_str(), 0644), 0);
    EXPECT_THROW(images::WriteMonoPng(folder / "fifo.png", image), images::ImageError);
    // Writing to the FIFO throws. Afterwards the path must still be a FIFO, so it was not replaced
    // by a regular file.
    EXPECT_TRUE(std::filesystem::is_fifo(folder / "fifo.png"));
}

TEST(MonoPng, AnEmptyPictureIsRefused) {
    EXPECT_THROW(images::EncodeMonoPng(images::MonoImage{}), images::ImageError);
    // Both an empty picture and a zero-width one with rows are refused.
    EXPECT_THROW(images::EncodeMonoPng(images::MonoImage::blank(0, 5)), images::ImageError);
}

}  // namespace
