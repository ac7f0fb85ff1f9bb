/*
 * Recognises a picture file from its first bytes and, for BMP, GIF, JPEG, PNG, PCX and Sun raster,
 * reads the size the header states before any decoder runs. InspectPicture tries the fixed
 * signatures in turn and sends each to a small header reader. That reader checks the length it
 * needs and throws DamagedImageError through CutShort when the file is shorter. Kinds that only
 * the decoder can size come back without width and height, and the name's hint counts last, only
 * for the two kinds without a signature. FormatFromExtension and FormatName are plain table and
 * switch lookups, used for hints and messages.
 */
#include "images/image_format.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "images/image_error.h"

namespace images {
namespace {

using namespace std::literals;
using Bytes = std::span<const std::uint8_t>;

struct Extension {
    std::string_view text;
    ImageFormat format;
};

// The texts are lowercase because FormatFromExtension lowers the name before comparing; the count
// of 22 matches the entries listed.
constexpr std::array<Extension, 22> kExtensions{{
    {"bmp", ImageFormat::Bmp},  {"gif", ImageFormat::Gif},  {"jpg", ImageFormat::Jpeg}, {"jpeg", ImageFormat::Jpeg},
    {"png", ImageFormat::Png},  {"ico", ImageFormat::Ico},  {"tif", ImageFormat::Tiff}, {"tiff", ImageFormat::Tiff},
    {"tga", ImageFormat::Tga},  {"pcx", ImageFormat::Pcx},  {"wbmp", ImageFormat::Wbmp}, {"wmf", ImageFormat::Wmf},
    {"emf", ImageFormat::Wmf},  {"jp2", ImageFormat::Jp2},  {"j2k", ImageFormat::Jp2},  {"jpc", ImageFormat::Jpc},
    {"j2c", ImageFormat::Jpc},  {"pgx", ImageFormat::Pgx},  {"pnm", ImageFormat::Pnm},  {"pgm", ImageFormat::Pnm},
    {"ppm", ImageFormat::Pnm},  {"ras", ImageFormat::Ras},
}};

// The length is tested first, so a short file is just no match instead of a read past its end. The
// signatures are string_view literals so that embedded zero bytes count toward their length, where
// a plain C string would end.
bool StartsWith(Bytes file, std::string_view signature, std::size_t at = 0) {
    return file.size() >= at + signature.size() && std::memcmp(file.data() + at, signature.data(), signature.size()) == 0;
}

// These read bytes at and after `at` with no bounds check; every caller in this file tests the
// file size first. The results stay 32-bit so Le32 and Be32 can shift a 16-bit half by 16.
std::uint32_t Le16(Bytes file, std::size_t at) { return file[at] | (std::uint32_t{file[at + 1]} << 8); }
std::uint32_t Be16(Bytes file, std::size_t at) { return (std::uint32_t{file[at]} << 8) | file[at + 1]; }
std::uint32_t Le32(Bytes file, std::size_t at) { return Le16(file, at) | (Le16(file, at + 2) << 16); }
std::uint32_t Be32(Bytes file, std::size_t at) { return (Be16(file, at) << 16) | Be16(file, at + 2); }

// It never returns, so a header reader can call it in a condition and then read as if the bytes
// were there.
[[noreturn]] void CutShort(const char *format) {
    throw DamagedImageError(std::string("the ") + format + " file ends inside its header");
}

PictureHeader Sized(ImageFormat format, std::uint64_t width, std::uint64_t height) { return {format, width, height}; }

PictureHeader PngHeader(Bytes file) {
    // 24 bytes reach the end of the height, a big-endian value at 20 to 23 that follows the width
    // at 16 to 19.
    if (file.size() < 24 || !StartsWith(file, "IHDR", 12)) CutShort("PNG");
    return Sized(ImageFormat::Png, Be32(file, 16), Be32(file, 20));
}

PictureHeader BmpHeader(Bytes file) {
    // 26 bytes reach the end of the 32-bit height at 22. A value of 12 at 14 selects the layout
    // whose sides are 16 bits at 18 and 20.
    if (file.size() < 26) CutShort("BMP");
    if (Le32(file, 14) == 12) return Sized(ImageFormat::Bmp, Le16(file, 18), Le16(file, 20));  // the old core header
    const auto width = static_cast<std::int32_t>(Le32(file, 18));
    const auto height = static_cast<std::int32_t>(Le32(file, 22));
    // A negative height is a top-down picture; the most negative value has no positive twin.
    if (width <= 0 || height == 0 || height == INT32_MIN)
        throw DamagedImageError("the BMP header states a picture of " + std::to_string(width) + " x " +
                                std::to_string(height) + " pixels");
    // Example: a stated height of -600 gives 600, because the sign is widened to 64 bits before
    // the negation.
    return Sized(ImageFormat::Bmp, static_cast<std::uint64_t>(width),
                 static_cast<std::uint64_t>(height < 0 ? -std::int64_t{height} : height));
}

PictureHeader GifHeader(Bytes file) {
    // Width and height are 16-bit little-endian values at 6 and 8, so 10 bytes suffice.
    if (file.size() < 10) CutShort("GIF");
    // A logical screen of 0 leaves the size to the frames, which the decoder's header read sees.
    if (Le16(file, 6) == 0 || Le16(file, 8) == 0) return {ImageFormat::Gif, {}, {}};
    return Sized(ImageFormat::Gif, Le16(file, 6), Le16(file, 8));
}

// The size from the first start-of-frame segment; none found before the scan leaves it to the
// decoder. Segments are skipped by their stated lengths, never past the end.
PictureHeader JpegHeader(Bytes file) {
    // The walk starts past the first two bytes, whose signature the caller has already matched.
    std::size_t at = 2;
    // Four bytes are the least that a marker and its length need. Any byte other than 0xFF where a
    // marker should start ends the walk.
    while (at + 4 <= file.size()) {
        if (file[at] != 0xFF) break;
        while (at < file.size() && file[at] == 0xFF) ++at;
        if (at >= file.size()) break;
        const std::uint8_t marker = file[at++];
        if (marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        if (marker == 0xD9 || marker == 0xDA || at + 2 > file.size()) break;
        // After the code, `at` points at the big-endian length, which counts its own two bytes: a
        // length of 16 moves `at` 16 bytes on, to the next marker.
        const std::uint32_t length = Be16(file, at);
        const bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            // The height lies 3 bytes and the width 5 bytes past the length field's start, so 7
            // bytes from `at` must be present.
            if (length < 7 || at + 7 > file.size()) CutShort("JPEG");
            return Sized(ImageFormat::Jpeg, Be16(file, at + 5), Be16(file, at + 3));
        }
        // A length below 2 would not carry `at` past its own field, and the walk could loop, so it
        // stops instead.
        if (length < 2) break;
        at += length;
    }
    // Without a frame header before the scan or the end, the size is left to the reader's ping.
    return {ImageFormat::Jpeg, {}, {}};
}

bool LooksLikePcx(Bytes file) {
    // PCX has only a one-byte signature, so the version, encoding and bit depth in bytes 1 to 3
    // must also fall in the accepted sets.
    if (file.size() < 4 || file[0] != 0x0A) return false;
    const std::uint8_t version = file[1], encoding = file[2], bits = file[3];
    return (version == 0 || (version >= 2 && version <= 5)) && encoding <= 1 &&
           (bits == 1 || bits == 2 || bits == 4 || bits == 8);
}

PictureHeader PcxHeader(Bytes file) {
    // The whole 128-byte header must be present, though only the window at 4 to 11 is read.
    if (file.size() < 128) CutShort("PCX");
    const std::uint32_t xMin = Le16(file, 4), yMin = Le16(file, 6), xMax = Le16(file, 8), yMax = Le16(file, 10);
    if (xMax < xMin || yMax < yMin)
        throw DamagedImageError("the PCX header states a window from (" + std::to_string(xMin) + ", " +
                                std::to_string(yMin) + ") to (" + std::to_string(xMax) + ", " + std::to_string(yMax) +
                                ")");
    // The window is inclusive: xMin 0 and xMax 639 give 640 columns. Each bound is 16 bits, so the
    // sum fits in 32.
    return Sized(ImageFormat::Pcx, xMax - xMin + 1, yMax - yMin + 1);
}

PictureHeader RasHeader(Bytes file) {
    if (file.size() < 12) CutShort("Sun raster");
    // Width and height are big-endian 32-bit values at 4 and 8.
    return Sized(ImageFormat::Ras, Be32(file, 4), Be32(file, 8));
}

bool IsWhitespace(std::uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Formats recognised by their signature whose size only the decoder reads.
ImageFormat SignatureOnly(Bytes file) {
    if (StartsWith(file, "II*\0"sv) || StartsWith(file, "MM\0*"sv) || StartsWith(file, "II+\0"sv) ||
        StartsWith(file, "MM\0+"sv))
        return ImageFormat::Tiff;
    if (StartsWith(file, "\0\0\0\x0CjP  \r\n\x87\n"sv)) return ImageFormat::Jp2;
    if (StartsWith(file, "\xFF\x4F\xFF\x51"sv)) return ImageFormat::Jpc;
    if (StartsWith(file, "PG ML"sv) || StartsWith(file, "PG LM"sv)) return ImageFormat::Pgx;
    if (file.size() >= 3 && file[0] == 'P' && file[1] >= '1' && file[1] <= '7' && IsWhitespace(file[2]))
        return ImageFormat::Pnm;
    // A nonzero 16-bit value at offset 4 is required as well, so those four leading bytes alone
    // are not enough.
    if ((StartsWith(file, "\0\0\1\0"sv) || StartsWith(file, "\0\0\2\0"sv)) && file.size() >= 6 && Le16(file, 4) > 0)
        return ImageFormat::Ico;
    if (StartsWith(file, "\xD7\xCD\xC6\x9A"sv)) return ImageFormat::Wmf;  // placeable metafile
    if (file.size() >= 6 && (file[0] == 1 || file[0] == 2) && file[1] == 0 && file[2] == 9 && file[3] == 0 &&
        file[4] == 0 && (file[5] == 1 || file[5] == 3))
        return ImageFormat::Wmf;
    return ImageFormat::Unknown;
}

}  // namespace

const char *FormatName(ImageFormat format) {
    switch (format) {
        case ImageFormat::Bmp: return "BMP";
        case ImageFormat::Gif: return "GIF";
        case ImageFormat::Jpeg: return "JPEG";
        case ImageFormat::Png: return "PNG";
        case ImageFormat::Ico: return "ICO";
        case ImageFormat::Tiff: return "TIFF";
        case ImageFormat::Tga: return "TGA";
        case ImageFormat::Pcx: return "PCX";
        case ImageFormat::Wbmp: return "WBMP";
        case ImageFormat::Wmf: return "WMF";
        case ImageFormat::Jp2: return "JPEG 2000";
        case ImageFormat::Jpc: return "JPEG 2000 code stream";
        case ImageFormat::Pgx: return "PGX";
        case ImageFormat::Pnm: return "PNM";
        case ImageFormat::Ras: return "Sun raster";
        case ImageFormat::Unknown: break;
    }
    return "unknown";
}

ImageFormat FormatFromExtension(const std::filesystem::path &file) {
    // Only the last path component is searched, so a dot in a folder name never counts. A name
    // that ends in a dot leaves nothing to match.
    const std::string name = file.filename().string();
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return ImageFormat::Unknown;
    std::string extension = name.substr(dot + 1);
    // Only A to Z are lowered, byte by byte, whatever the locale: "Scan.JPG" gives "jpg" and so
    // Jpeg.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c); });
    for (const Extension &known : kExtensions)
        if (known.text == extension) return known.format;
    return ImageFormat::Unknown;
}

PictureHeader InspectPicture(Bytes file, ImageFormat hint) {
    // This is checked first, so every later test can count on at least one byte.
    if (file.empty()) throw ImageError("the file is empty");
    // Once a signature matches, its header reader decides. A DamagedImageError it throws goes to
    // the caller and never falls through to the other kinds.
    if (StartsWith(file, "\x89PNG\r\n\x1A\n"sv)) return PngHeader(file);
    if (StartsWith(file, "BM"sv)) return BmpHeader(file);
    if (StartsWith(file, "GIF87a"sv) || StartsWith(file, "GIF89a"sv)) return GifHeader(file);
    if (StartsWith(file, "\xFF\xD8\xFF"sv)) return JpegHeader(file);
    if (StartsWith(file, "\x59\xA6\x6A\x95"sv)) return RasHeader(file);
    if (LooksLikePcx(file)) return PcxHeader(file);
    // An enhanced metafile is known by its first four bytes together with the text at offset 40.
    // It is refused by name, so the user is told what to convert the file to.
    if (StartsWith(file, "\1\0\0\0"sv) && StartsWith(file, " EMF"sv, 40))
        throw UnsupportedImageError("the file is an enhanced metafile (EMF), which this program cannot read; "
                                    "save the picture as PNG or BMP first");
    // These kinds come back without a size, so CheckPicture relies on the reader's ping alone for
    // them.
    if (const ImageFormat format = SignatureOnly(file); format != ImageFormat::Unknown) return {format, {}, {}};
    // The hint counts only for the two kinds without a signature; any other hint cannot rescue a
    // file nothing recognised.
    if (hint == ImageFormat::Tga || hint == ImageFormat::Wbmp) return {hint, {}, {}};
    throw UnsupportedImageError("the file holds no picture of a kind this program reads (BMP, GIF, JPEG, PNG, "
                                "TIFF, PCX, ICO, TGA, WBMP, WMF, JPEG 2000, PGX, PNM, Sun raster)");
}

}  // namespace images
