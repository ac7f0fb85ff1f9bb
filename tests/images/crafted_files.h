// Hand-made picture files for the tests of the format checks and the reader: headers that
// claim what a test needs, with valid checksums where the format has them.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace crafted_files {

using Bytes = std::vector<std::uint8_t>;

inline void AppendBe32(Bytes &bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(std::uint8_t(value >> shift));
}
inline void AppendLe16(Bytes &bytes, std::uint32_t value) {
    bytes.push_back(std::uint8_t(value));
    bytes.push_back(std::uint8_t(value >> 8));
}
inline void AppendLe32(Bytes &bytes, std::uint32_t value) {
    AppendLe16(bytes, value & 0xFFFF);
    AppendLe16(bytes, value >> 16);
}
inline void AppendText(Bytes &bytes, const std::string &text) { bytes.insert(bytes.end(), text.begin(), text.end()); }

inline void AppendPngChunk(Bytes &png, const std::string &type, const Bytes &data) {
    AppendBe32(png, std::uint32_t(data.size()));
    Bytes typed(type.begin(), type.end());
    typed.insert(typed.end(), data.begin(), data.end());
    png.insert(png.end(), typed.begin(), typed.end());
    AppendBe32(png, std::uint32_t(crc32(0, typed.data(), uInt(typed.size()))));
}

// A well-formed PNG that claims width x height grey dots of bit depth 1 but carries only a
// few compressed bytes: the shape of a decompression bomb.
inline Bytes ClaimingPng(std::uint32_t width, std::uint32_t height) {
    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    AppendBe32(header, width);
    AppendBe32(header, height);
    header.insert(header.end(), {1, 0, 0, 0, 0});
    AppendPngChunk(png, "IHDR", header);
    Bytes zeros(64, 0), deflated(compressBound(64));
    uLongf length = deflated.size();
    compress(deflated.data(), &length, zeros.data(), zeros.size());
    deflated.resize(length);
    AppendPngChunk(png, "IDAT", deflated);
    AppendPngChunk(png, "IEND", {});
    return png;
}

// A little-endian TIFF of one strip of width x height one-bit dots whose data is a few bytes:
// a directory that claims a size and points at next to nothing.
inline Bytes ClaimingTiff(std::uint32_t width, std::uint32_t height) {
    Bytes tiff{'I', 'I', 42, 0};
    AppendLe32(tiff, 8);
    const std::pair<std::uint32_t, std::uint32_t> entries[] = {
        {256, width},   // ImageWidth
        {257, height},  // ImageLength
        {258, 1},       // BitsPerSample
        {259, 1},       // Compression: none
        {262, 1},       // PhotometricInterpretation: black is 0
        {273, 0},       // StripOffsets: the header itself
        {278, height},  // RowsPerStrip
        {279, 8},       // StripByteCounts
    };
    AppendLe16(tiff, std::size(entries));
    for (const auto &[tag, value] : entries) {
        AppendLe16(tiff, tag);
        AppendLe16(tiff, 4);  // LONG
        AppendLe32(tiff, 1);
        AppendLe32(tiff, value);
    }
    AppendLe32(tiff, 0);
    return tiff;
}

// The start of a BMP file: the 14-byte file header and the width and height of a 40-byte header.
inline Bytes BmpHeader(std::int32_t width, std::int32_t height) {
    Bytes bmp{'B', 'M'};
    AppendLe32(bmp, 0);
    AppendLe32(bmp, 0);
    AppendLe32(bmp, 54);
    AppendLe32(bmp, 40);
    AppendLe32(bmp, std::uint32_t(width));
    AppendLe32(bmp, std::uint32_t(height));
    return bmp;
}

// A JPEG's start: SOI, an APP0 segment, and a baseline start of frame of width x height.
inline Bytes JpegHeader(std::uint16_t width, std::uint16_t height) {
    Bytes jpeg{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x06, 'J', 'F', 'I', 'F'};
    jpeg.insert(jpeg.end(), {0xFF, 0xC0, 0x00, 0x0B, 0x08, std::uint8_t(height >> 8), std::uint8_t(height),
                             std::uint8_t(width >> 8), std::uint8_t(width), 0x01, 0x01, 0x11, 0x00});
    return jpeg;
}

// A PCX header (128 bytes) of the window (xMin, yMin) to (xMax, yMax).
inline Bytes PcxHeader(std::uint16_t xMin, std::uint16_t yMin, std::uint16_t xMax, std::uint16_t yMax) {
    Bytes pcx{0x0A, 5, 1, 1};
    for (const std::uint16_t value : {xMin, yMin, xMax, yMax}) AppendLe16(pcx, value);
    pcx.resize(128, 0);
    return pcx;
}

}  // namespace crafted_files
