// One-bit pictures written as PNG files and read back with the PNG library.
#include "images/mono_png.h"

#include <gtest/gtest.h>
#include <png.h>

#include <fstream>

#include "tests/link/support/temp_dir.h"

namespace {

// The picture as one byte a dot, 0 black.
std::vector<uint8_t> readGrey(const std::filesystem::path &file, int &width, int &height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return {};
    image.format = PNG_FORMAT_GRAY;
    std::vector<uint8_t> dots(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, dots.data(), 0, nullptr)) return {};
    width = int(image.width);
    height = int(image.height);
    return dots;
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
            const bool black = rows[std::size_t(y) * 2 + std::size_t(x) / 8] & (0x80 >> (x % 8));
            EXPECT_EQ(grey[std::size_t(y) * 10 + std::size_t(x)], black ? 0 : 255) << x << "," << y;
        }
}

TEST(MonoPng, FailureNamesTheFileAndLeavesNothing) {
    test_support::TempDir folder;
    const std::filesystem::path file = folder / "missing" / "page.png";
    try {
        images::WriteMonoPng(file, 2, 2, std::vector<uint8_t>{0, 0});
        ADD_FAILURE() << "written into a missing folder";
    } catch (const images::ImageError &error) {
        EXPECT_NE(std::string(error.what()).find("page.png"), std::string::npos) << error.what();
    }
    EXPECT_THROW(images::WriteMonoPng(folder / "short.png", 16, 4, std::vector<uint8_t>(7)), images::ImageError);
    EXPECT_FALSE(std::filesystem::exists(folder / "short.png"));
}

}  // namespace
