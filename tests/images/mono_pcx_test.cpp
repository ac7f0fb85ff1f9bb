// One-bit PCX files decoded by a small reader of our own: header fields, the palette, and
// every dot of pictures of any width, through runs long and short.
#include "images/mono_pcx.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "images/image_error.h"
#include "tests/images/picture_fixtures.h"

namespace {

uint32_t le16(const std::vector<uint8_t> &file, std::size_t at) { return file.at(at) | (uint32_t(file.at(at + 1)) << 8); }

struct DecodedPcx {
    int width = 0, height = 0;
    std::size_t lineBytes = 0;
    std::vector<std::vector<uint8_t>> lines;  // each line's bytes, pad byte included
};

// Reads a version-5, run-length encoded, one-plane, one-bit PCX; nothing when any of that does
// not hold, a run crosses a line, or bytes are left over.
std::optional<DecodedPcx> decodePcx(const std::vector<uint8_t> &file) {
    if (file.size() < 128 || file[0] != 0x0A || file[1] != 5 || file[2] != 1 || file[3] != 1 || file[65] != 1)
        return std::nullopt;
    DecodedPcx pcx;
    pcx.width = int(le16(file, 8) - le16(file, 4) + 1);
    pcx.height = int(le16(file, 10) - le16(file, 6) + 1);
    pcx.lineBytes = le16(file, 66);
    std::size_t at = 128;
    for (int y = 0; y < pcx.height; ++y) {
        std::vector<uint8_t> line;
        while (line.size() < pcx.lineBytes) {
            if (at >= file.size()) return std::nullopt;
            std::size_t count = 1;
            uint8_t value = file[at++];
            if ((value & 0xC0) == 0xC0) {
                count = value & 0x3F;
                if (at >= file.size() || count == 0) return std::nullopt;
                value = file[at++];
            }
            if (line.size() + count > pcx.lineBytes) return std::nullopt;
            line.insert(line.end(), count, value);
        }
        pcx.lines.push_back(line);
    }
    if (at != file.size()) return std::nullopt;
    return pcx;
}

TEST(MonoPcx, HeaderStatesAOneBitPictureWithBlackThenWhite) {
    const std::vector<uint8_t> file = images::EncodeMonoPcx(picture_fixtures::RandomMono(21, 4, 3));
    ASSERT_GE(file.size(), 128u);
    EXPECT_EQ(file[0], 0x0A);
    EXPECT_EQ(file[1], 5) << "version";
    EXPECT_EQ(file[2], 1) << "run-length encoded";
    EXPECT_EQ(file[3], 1) << "bits a pixel";
    EXPECT_EQ(le16(file, 4), 0u);
    EXPECT_EQ(le16(file, 6), 0u);
    EXPECT_EQ(le16(file, 8), 20u) << "last column";
    EXPECT_EQ(le16(file, 10), 3u) << "last row";
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 16, file.begin() + 22), (std::vector<uint8_t>{0, 0, 0, 255, 255, 255}));
    EXPECT_EQ(file[65], 1) << "planes";
    EXPECT_EQ(le16(file, 66), 4u) << "bytes a line: three packed bytes made even";
    EXPECT_EQ(le16(file, 68), 1u) << "palette information";
}

TEST(MonoPcx, EveryDotReadsBackAndThePaddingIsWhite) {
    const std::pair<int, int> sizes[] = {{1, 1}, {7, 3}, {8, 2}, {9, 5}, {16, 4}, {17, 3}, {100, 9}, {600, 2}};
    for (const auto &[width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        const images::MonoImage image = picture_fixtures::RandomMono(width, height, unsigned(7 * width + height));
        const std::optional<DecodedPcx> pcx = decodePcx(images::EncodeMonoPcx(image));
        ASSERT_TRUE(pcx.has_value());
        ASSERT_EQ(pcx->width, width);
        ASSERT_EQ(pcx->height, height);
        ASSERT_EQ(pcx->lineBytes, images::MonoPcxRowBytes(width));
        ASSERT_EQ(pcx->lineBytes % 2, 0u);
        for (int y = 0; y < height; ++y) {
            const std::vector<uint8_t> &line = pcx->lines[std::size_t(y)];
            for (std::size_t bit = 0; bit < pcx->lineBytes * 8; ++bit) {
                const bool white = line[bit / 8] & (0x80 >> (bit % 8));
                const bool expected = int(bit) >= width || !image.ink(int(bit), y);
                ASSERT_EQ(white, expected) << "dot " << bit << " of row " << y;
            }
        }
    }
}

TEST(MonoPcx, LongRunsAndBytesThatLookLikeCountsAreEncoded) {
    // All white: 0xFF bytes, each a run or escaped; 1000 dots make runs longer than 63.
    // A pattern of 0xC3 / 0x3C bytes: single bytes at and above 0xC0 need a count of 1.
    images::MonoImage white = images::MonoImage::blank(1000, 2);
    images::MonoImage pattern = images::MonoImage::blank(32, 1);
    for (std::size_t i = 0; i < pattern.rows.size(); ++i) pattern.rows[i] = i % 2 ? 0x3C : 0xC3;
    for (const images::MonoImage *image : {&white, &pattern}) {
        const std::vector<uint8_t> file = images::EncodeMonoPcx(*image);
        const std::optional<DecodedPcx> pcx = decodePcx(file);
        ASSERT_TRUE(pcx.has_value());
        for (int y = 0; y < image->height; ++y)
            for (std::size_t i = 0; i < image->rowBytes(); ++i)
                EXPECT_EQ(pcx->lines[std::size_t(y)][i], uint8_t(~image->row(y)[i]));
    }
    // Two lines of 126 bytes of 0xFF: two runs of 63 each, two bytes a run.
    EXPECT_EQ(images::EncodeMonoPcx(white).size(), 128u + 2 * 2 * 2);
}

TEST(MonoPcx, PicturesTheHeaderCannotStateAreRefused) {
    EXPECT_THROW(images::EncodeMonoPcx(images::MonoImage{}), images::ImageError);
    EXPECT_THROW(images::EncodeMonoPcx(images::MonoImage::blank(65537, 1)), images::ImageTooLargeError);
}

}  // namespace
