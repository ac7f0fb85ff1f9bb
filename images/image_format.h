// The kinds of picture file the program reads, numbered as the graphic command's format codes,
// and what a file's first bytes tell about it before any decoder sees it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace images {

enum class ImageFormat {
    Unknown = 0,
    Bmp = 1,
    Gif = 2,
    Jpeg = 3,
    Png = 4,
    Ico = 5,
    Tiff = 6,
    Tga = 7,
    Pcx = 8,
    Wbmp = 9,
    Wmf = 10,  // also what an ".emf" name suggests; enhanced metafiles themselves are refused
    Jp2 = 11,
    Jpc = 12,
    Pgx = 13,
    Pnm = 14,
    Ras = 15,
};

// "PNG", "JPEG", ...; "unknown" for Unknown.
const char *FormatName(ImageFormat format);

// The format a file name suggests: the text after the last "." of the name itself (never of a
// folder), in any case: "bmp", "gif", "jpg"/"jpeg", "png", "ico", "tif"/"tiff", "tga", "pcx",
// "wbmp", "wmf"/"emf", "jp2"/"j2k", "jpc"/"j2c", "pgx", "pnm"/"pgm"/"ppm", "ras"; anything else
// Unknown. Only ever a hint: the content decides.
ImageFormat FormatFromExtension(const std::filesystem::path &file);

struct PictureHeader {
    ImageFormat format = ImageFormat::Unknown;
    // Width and height as the header states them, where the format's header is simple enough to
    // read here (BMP, GIF, JPEG, PNG, PCX, Sun raster); otherwise the decoder's header read tells.
    std::optional<std::uint64_t> width, height;
};

// Recognises the file by its content. TGA and WBMP files carry no signature: for them, and only
// for them, the hint decides. ImageError for an empty file; UnsupportedImageError for an
// enhanced metafile (EMF) or content of no kind listed above; DamagedImageError for a header
// that is cut short or contradicts itself.
PictureHeader InspectPicture(std::span<const std::uint8_t> file, ImageFormat hint);

}  // namespace images
