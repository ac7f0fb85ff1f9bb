/*
 * Turns a monochrome picture into the bytes a printer graphic command carries, in one of four
 * formats chosen by name. PrepareGraphicPayload loads the compression library, resolves the name
 * through the format table, rejects an empty picture and dispatches to one builder per format. GRF
 * and PNG go through the library: GRF compression of the BMP's rows, and Base64 with CRC-16 of a
 * PNG file. BMP and PCX are whole files with 0 for both counts. An ImageError from a reader or
 * encoder becomes a Failure rather than leaving these functions.
 */
#include "printer/graphic_payload.h"

#include <cstdint>

#include "images/image_error.h"
#include "images/mono_bmp.h"
#include "images/mono_pcx.h"
#include "images/mono_png.h"
#include "modules/host/compression_library.h"
#include "platform/text_codec.h"

namespace printer {
namespace {

using platform::Failure;
using platform::Result;

struct NamedFormat {
    GraphicFormat format;
    const char16_t *name;
};
// The one table behind both lookups. Names compare exactly, so a lowercase "bmp" finds nothing.
constexpr NamedFormat kFormats[] = {
    {GraphicFormat::Bmp, u"BMP"}, {GraphicFormat::Grf, u"GRF"}, {GraphicFormat::Png, u"PNG"}, {GraphicFormat::Pcx, u"PCX"}};

// The checked picture a BMP file holds, or why it is not one of the layout we write.
Result<images::MonoImage> ReadBmp(std::span<const uint8_t> bmp) {
    try {
        return images::ReadMonoBmp(bmp);
    } catch (const images::ImageError &error) {
        return Failure{error.what()};
    }
}

Failure TooLarge(const char *what) { return Failure{std::string(what) + " of the graphic would pass 2 GiB"}; }

// The module's numbers are 32-bit: a payload of more bytes cannot be described to it.
bool Fits32(std::size_t bytes) { return bytes <= std::size_t(INT32_MAX); }

// The picture is written as a BMP and read back, so the rows handed to the compressor are the ones
// the BMP reader yields. The payload carries the uncompressed row byte count and the bytes per
// row.
Result<GraphicPayload> GrfPayload(const images::MonoImage &picture, const kdx::CompressionLibrary &plugin) {
    const std::vector<uint8_t> bmp = images::EncodeMonoBmp(picture);
    Result<RawRows> raw = RawRowsOfBmp(bmp);
    if (!raw) return Failure{raw.cause()};
    if (!Fits32(raw->rows.size())) return TooLarge("the rows");
    Result<std::vector<uint8_t>> text = plugin.compressGrf(raw->rows, raw->rowBytes);
    if (!text) return Failure{text.cause()};
    return GraphicPayload{*std::move(text), int32_t(raw->rows.size()), raw->rowBytes};
}

// The second count is the PNG file's size before Base64; the third is the picture's bytes per row.
Result<GraphicPayload> PngPayload(const images::MonoImage &picture, const kdx::CompressionLibrary &plugin) {
    const std::vector<uint8_t> png = images::EncodeMonoPng(picture);
    if (!Fits32(png.size())) return TooLarge("the PNG file");
    Result<std::vector<uint8_t>> text = plugin.encodeBase64Crc16(png);
    if (!text) return Failure{text.cause()};
    return GraphicPayload{*std::move(text), int32_t(png.size()), int32_t(picture.rowBytes())};
}

// A BMP payload is the encoded file with its padding bits cleared; it states no counts.
Result<GraphicPayload> BmpPayload(const images::MonoImage &picture) {
    Result<std::vector<uint8_t>> file = BmpWithClearedPadding(images::EncodeMonoBmp(picture));
    if (!file) return Failure{file.cause()};
    return GraphicPayload{*std::move(file), 0, 0};
}

Result<GraphicPayload> PcxPayload(const images::MonoImage &picture) {
    std::vector<uint8_t> file = images::EncodeMonoPcx(picture);
    if (!Fits32(file.size())) return TooLarge("the PCX file");
    return GraphicPayload{std::move(file), 0, 0};
}

}  // namespace

std::optional<GraphicFormat> GraphicFormatNamed(std::u16string_view name) {
    for (const NamedFormat &entry : kFormats)
        if (name == entry.name) return entry.format;
    return std::nullopt;
}

std::u16string GraphicFormatName(GraphicFormat format) {
    for (const NamedFormat &entry : kFormats)
        if (entry.format == format) return entry.name;
    return {};
}

Result<RawRows> RawRowsOfBmp(std::span<const uint8_t> bmp) {
    // The reader checks every field against the bytes there are and builds the rows apart from
    // the file, bottom row last read, so no row is overwritten before it is taken.
    Result<images::MonoImage> picture = ReadBmp(bmp);
    if (!picture) return Failure{picture.cause()};
    images::MonoImage rows = *std::move(picture);
    // Bytes per row come before the height, the reverse of the order GraphicPayload's counts use
    // for GRF.
    return RawRows{std::move(rows.rows), int32_t(rows.rowBytes()), int32_t(rows.height)};
}

// Works on a copy of the file; the caller's bytes stay unchanged. Each row is found at the pixel
// offset plus row times stride.
Result<std::vector<uint8_t>> BmpWithClearedPadding(std::span<const uint8_t> bmp) {
    Result<images::MonoImage> picture = ReadBmp(bmp);
    if (!picture) return Failure{picture.cause()};
    const int width = picture->width;
    const std::size_t stride = images::MonoBmpStride(width);
    const std::size_t dataBytes = images::PackedRowBytes(width);
    // Keeps only the bits inside the width. For a width of 13, 13 % 8 is 5, and 0xFF << 3 cast to
    // a byte is 0xF8, which keeps the 5 leftmost bits.
    const auto lastMask = static_cast<uint8_t>(width % 8 == 0 ? 0xFF : 0xFF << (8 - width % 8));
    std::vector<uint8_t> file(bmp.begin(), bmp.end());
    for (int row = 0; row < picture->height; ++row) {
        uint8_t *stored = file.data() + images::kMonoBmpPixelOffset + std::size_t(row) * stride;
        stored[dataBytes - 1] &= lastMask;
        // Zeroes the bytes between the row's data and its stride.
        for (std::size_t i = dataBytes; i < stride; ++i) stored[i] = 0;
    }
    return file;
}

Result<GraphicPayload> PrepareGraphicPayload(const images::MonoImage &picture, std::u16string_view format,
                                             const std::filesystem::path &programFolder) {
    // Loaded for every format, so a program folder without it fails alike for all of them;
    // released when this returns.
    const Result<kdx::CompressionLibrary> plugin = kdx::LoadCompression(programFolder);
    if (!plugin) return Failure{plugin.cause()};
    const std::optional<GraphicFormat> kind = GraphicFormatNamed(format);
    // The format name is checked after the library has loaded, so a missing library is reported
    // first, even for an unknown name.
    if (!kind) return Failure{"\"" + platform::ToUtf8(format) + "\" is no graphic format this program prepares"};
    if (picture.width < 1 || picture.height < 1) return Failure{"the graphic is empty"};
    try {
        switch (*kind) {
            case GraphicFormat::Grf: return GrfPayload(picture, *plugin);
            case GraphicFormat::Png: return PngPayload(picture, *plugin);
            case GraphicFormat::Bmp: return BmpPayload(picture);
            case GraphicFormat::Pcx: return PcxPayload(picture);
        }
    } catch (const images::ImageError &error) {
        return Failure{error.what()};
    }
    // Reached only when the format value matches none of the four cases.
    return Failure{"unknown graphic format"};
}

}  // namespace printer
