// One-bit BMP files: the layout the graphic payload is made from, field by field, and the
// strict reader that refuses every other layout.
#include "images/mono_bmp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "images/image_error.h"
#include "tests/images/picture_fixtures.h"

namespace {

using picture_fixtures::MonoFromText;
using picture_fixtures::RandomMono;

uint32_t le16(const std::vector<uint8_t> &file, std::size_t at) { return file.at(at) | (uint32_t(file.at(at + 1)) << 8); }
uint32_t le32(const std::vector<uint8_t> &file, std::size_t at) { return le16(file, at) | (le16(file, at + 2) << 16); }
void put32(std::vector<uint8_t> &file, std::size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) file.at(at + std::size_t(i)) = uint8_t(value >> (8 * i));
}
std::vector<uint8_t> slice(const std::vector<uint8_t> &file, std::size_t at, std::size_t count) {
    return {file.begin() + std::ptrdiff_t(at), file.begin() + std::ptrdiff_t(at + count)};
}

// 10 x 3: ink at both ends of the top row, none in the middle row, all of the bottom row.
images::MonoImage tenByThree() { return MonoFromText({"#........#", "..........", "##########"}); }

TEST(MonoBmp, HeadersHoldTheClassicOneBitLayout) {
    const std::vector<uint8_t> file = images::EncodeMonoBmp(tenByThree());
    ASSERT_EQ(file.size(), 62u + 3 * 4);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(le32(file, 2), file.size()) << "file size";
    EXPECT_EQ(le32(file, 6), 0u) << "reserved";
    EXPECT_EQ(le32(file, 10), 62u) << "pixel offset";
    EXPECT_EQ(le32(file, 14), 40u) << "information header size";
    EXPECT_EQ(le32(file, 18), 10u) << "width";
    EXPECT_EQ(le32(file, 22), 3u) << "height, positive: bottom row first";
    EXPECT_EQ(le16(file, 26), 1u) << "planes";
    EXPECT_EQ(le16(file, 28), 1u) << "bits a pixel";
    EXPECT_EQ(le32(file, 30), 0u) << "no compression";
    EXPECT_EQ(le32(file, 34), 12u) << "pixel bytes";
    EXPECT_EQ(le32(file, 46), 2u) << "colours used";
    EXPECT_EQ(slice(file, 54, 8), (std::vector<uint8_t>{0, 0, 0, 0, 255, 255, 255, 0})) << "black, then white";
}

TEST(MonoBmp, RowsAreStoredBottomFirstWhiteAsOneAndPaddedWithZero) {
    const std::vector<uint8_t> file = images::EncodeMonoBmp(tenByThree());
    // Each row: two bytes of pixels, the six bits past the width 0, then two bytes of padding.
    EXPECT_EQ(slice(file, 62, 4), (std::vector<uint8_t>{0x00, 0x00, 0, 0})) << "bottom row, all black";
    EXPECT_EQ(slice(file, 66, 4), (std::vector<uint8_t>{0xFF, 0xC0, 0, 0})) << "middle row, all white";
    EXPECT_EQ(slice(file, 70, 4), (std::vector<uint8_t>{0x7F, 0x80, 0, 0})) << "top row, black at both ends";
}

TEST(MonoBmp, PicturesOfEveryPaddingReadBackUnchanged) {
    // 1: seven pad bits; 8 and 32: none; 31 and 33: a stride that is not the packed width;
    // 8 x 200: more rows than the header and palette bytes, so rows must not overwrite each other.
    const std::pair<int, int> sizes[] = {{1, 1}, {8, 2}, {31, 3}, {32, 4}, {33, 5}, {8, 200}, {100, 7}};
    for (const auto &[width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        const images::MonoImage image = RandomMono(width, height, unsigned(width + 1000 * height));
        const std::vector<uint8_t> file = images::EncodeMonoBmp(image);
        EXPECT_EQ(file.size(), 62 + images::MonoBmpStride(width) * std::size_t(height));
        EXPECT_EQ(images::ReadMonoBmp(file), image);
    }
}

TEST(MonoBmp, AnEmptyPictureIsRefused) {
    EXPECT_THROW(images::EncodeMonoBmp(images::MonoImage{}), images::ImageError);
}

struct Damage {
    const char *what;
    void (*apply)(std::vector<uint8_t> &file);
    const char *named;  // part of the refusal's text
};

const Damage kDamages[] = {
    {"cut before the pixels", [](auto &f) { f.resize(61); }, "holds only 61 bytes"},
    {"no BM", [](auto &f) { f[1] = 'A'; }, "\"BM\""},
    {"file size beyond the bytes", [](auto &f) { put32(f, 2, uint32_t(f.size() + 1)); }, "file size field is 75"},
    {"pixels elsewhere", [](auto &f) { put32(f, 10, 66); }, "pixel offset is 66"},
    {"a newer header", [](auto &f) { put32(f, 14, 108); }, "information header size is 108"},
    {"no width", [](auto &f) { put32(f, 18, 0); }, "size is 0 x 3"},
    {"negative width", [](auto &f) { put32(f, 18, uint32_t(-5)); }, "size is -5 x 3"},
    {"top row first", [](auto &f) { put32(f, 22, uint32_t(-3)); }, "size is 10 x -3"},
    {"two planes", [](auto &f) { f[26] = 2; }, "plane count is 2"},
    {"eight bits", [](auto &f) { f[28] = 8; }, "bit count is 8"},
    {"run-length encoded", [](auto &f) { put32(f, 30, 1); }, "compression is 1"},
    {"three colours", [](auto &f) { put32(f, 46, 3); }, "colour count is 3"},
    {"white first", [](auto &f) { std::swap_ranges(f.begin() + 54, f.begin() + 58, f.begin() + 58); }, "palette"},
    {"entry 0 dark red", [](auto &f) { f[56] = 1; }, "palette"},
    {"entry 1 not white", [](auto &f) { f[59] = 0xFE; }, "palette"},
    {"more rows than bytes", [](auto &f) { put32(f, 22, 4); }, "need 78 bytes"},
    {"a size whose bytes pass 32 bits",
     [](auto &f) {
         put32(f, 18, 0x7FFFFFFF);
         put32(f, 22, 0x7FFFFFFF);
     },
     "need 576460752034988094 bytes"},
};

TEST(MonoBmp, ReaderRefusesEveryOtherLayoutNamingTheField) {
    for (const Damage &damage : kDamages) {
        SCOPED_TRACE(damage.what);
        std::vector<uint8_t> file = images::EncodeMonoBmp(tenByThree());
        damage.apply(file);
        try {
            images::ReadMonoBmp(file);
            ADD_FAILURE() << "read";
        } catch (const images::DamagedImageError &error) {
            EXPECT_NE(std::string(error.what()).find(damage.named), std::string::npos) << error.what();
        }
    }
}

TEST(MonoBmp, ReaderClearsTheBitsPastTheWidth) {
    std::vector<uint8_t> file = images::EncodeMonoBmp(tenByThree());
    file[67] = 0xFF;  // the middle row's six pad bits set, which reads as black there
    file[68] = 0x5A;  // and a padding byte
    EXPECT_EQ(images::ReadMonoBmp(file), tenByThree());
}

}  // namespace
