// What a picture file is, from its name and from its first bytes, and the size checks that
// refuse a picture before anything is decoded.
#include "images/image_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "images/image_error.h"
#include "images/picture_limits.h"
#include "tests/images/crafted_files.h"

namespace {

using images::ImageFormat;
using namespace crafted_files;

// Copies the characters byte for byte; callers that need zero bytes pass a std::string built with
// an explicit length, because a plain literal would stop at its first zero.
Bytes text(const std::string &value) { return Bytes(value.begin(), value.end()); }

TEST(FormatFromExtension, TheNamesExtensionInAnyCaseGivesTheCode) {
    struct Case {
        const char *file;
        ImageFormat format;
    };
    // Only the letters after the last dot of the last path part count, compared without case; a
    // dot in a folder name or a trailing second extension gives Unknown, emf shares the Wmf code,
    // and jp2/j2k and jpc/j2c map to two separate codes.
    const Case cases[] = {
        {"a.bmp", ImageFormat::Bmp},       {"a.GIF", ImageFormat::Gif},     {"a.jpg", ImageFormat::Jpeg},
        {"a.JPEG", ImageFormat::Jpeg},     {"a.png", ImageFormat::Png},     {"a.ico", ImageFormat::Ico},
        {"a.tif", ImageFormat::Tiff},      {"a.TIFF", ImageFormat::Tiff},   {"a.tga", ImageFormat::Tga},
        {"a.pcx", ImageFormat::Pcx},       {"a.wbmp", ImageFormat::Wbmp},   {"a.wmf", ImageFormat::Wmf},
        {"a.emf", ImageFormat::Wmf},       {"a.jp2", ImageFormat::Jp2},     {"a.j2k", ImageFormat::Jp2},
        {"a.jpc", ImageFormat::Jpc},       {"a.j2c", ImageFormat::Jpc},     {"a.pgx", ImageFormat::Pgx},
        {"a.pnm", ImageFormat::Pnm},       {"a.pgm", ImageFormat::Pnm},     {"a.ppm", ImageFormat::Pnm},
        {"a.ras", ImageFormat::Ras},       {"a.JPE", ImageFormat::Unknown}, {"a.png.txt", ImageFormat::Unknown},
        {"logo", ImageFormat::Unknown},    {"a.", ImageFormat::Unknown},    {"/tmp/x.png/logo", ImageFormat::Unknown},
        {"/tmp/my.pics/logo", ImageFormat::Unknown}, {"/tmp/my.pics/logo.Png", ImageFormat::Png},
    };
    for (const Case &c : cases) EXPECT_EQ(images::FormatFromExtension(c.file), c.format) << c.file;
}

TEST(InspectPicture, TheContentDecidesWhateverTheHint) {
    struct Case {
        const char *what;
        Bytes file;
        ImageFormat format;
    };
    const Case cases[] = {
        {"PNG", ClaimingPng(3, 2), ImageFormat::Png},
        {"BMP", BmpHeader(3, 2), ImageFormat::Bmp},
        {"GIF", Bytes{'G', 'I', 'F', '8', '9', 'a', 3, 0, 2, 0}, ImageFormat::Gif},
        {"JPEG", JpegHeader(3, 2), ImageFormat::Jpeg},
        {"PCX", PcxHeader(0, 0, 2, 1), ImageFormat::Pcx},
        {"TIFF", ClaimingTiff(3, 2), ImageFormat::Tiff},
        {"big-endian TIFF", text(std::string("MM\0*\0\0\0\x08", 8)), ImageFormat::Tiff},
        {"JPEG 2000", text(std::string("\0\0\0\x0CjP  \r\n\x87\n", 12)), ImageFormat::Jp2},
        {"JPEG 2000 code stream", Bytes{0xFF, 0x4F, 0xFF, 0x51, 0, 0}, ImageFormat::Jpc},
        {"PGX", text("PG ML + 8 3 2\n"), ImageFormat::Pgx},
        {"PNM", text("P5\n3 2\n255\n"), ImageFormat::Pnm},
        {"Sun raster", Bytes{0x59, 0xA6, 0x6A, 0x95, 0, 0, 0, 3, 0, 0, 0, 2}, ImageFormat::Ras},
        {"ICO", Bytes{0, 0, 1, 0, 1, 0}, ImageFormat::Ico},
        {"placeable WMF", Bytes{0xD7, 0xCD, 0xC6, 0x9A, 0, 0}, ImageFormat::Wmf},
        {"WMF", Bytes{1, 0, 9, 0, 0, 3, 0, 0}, ImageFormat::Wmf},
    };
    // Each file is inspected with no hint, with a wrong hint of a format that has a signature
    // (Jpeg) and with one that has none (Tga); the signature in the bytes must win every time.
    for (const Case &c : cases) {
        // A wrong hint, even a format without a signature, never overrides the content.
        for (const ImageFormat hint : {ImageFormat::Unknown, ImageFormat::Jpeg, ImageFormat::Tga}) {
            SCOPED_TRACE(std::string(c.what) + ", hint " + images::FormatName(hint));
            EXPECT_EQ(images::InspectPicture(c.file, hint).format, c.format);
        }
    }
}

TEST(InspectPicture, SimpleHeadersTellTheirSize) {
    struct Case {
        const char *what;
        Bytes file;
        uint64_t width, height;
    };
    // The PCX size is its inclusive window, 649 - 10 + 1 = 640 by 499 - 20 + 1 = 480, and a BMP
    // height of -480, rows stored top down, still reports 480.
    const Case cases[] = {
        {"PNG", ClaimingPng(100000, 70000), 100000, 70000},
        {"BMP bottom up", BmpHeader(640, 480), 640, 480},
        {"BMP top down", BmpHeader(640, -480), 640, 480},
        {"GIF", text("GIF87a\x80\x02\xE0\x01"), 640, 480},
        {"JPEG", JpegHeader(4000, 3000), 4000, 3000},
        {"PCX with an offset window", PcxHeader(10, 20, 649, 499), 640, 480},
        {"Sun raster", Bytes{0x59, 0xA6, 0x6A, 0x95, 0, 0, 2, 0x80, 0, 0, 1, 0xE0}, 640, 480},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const images::PictureHeader header = images::InspectPicture(c.file, ImageFormat::Unknown);
        // Width and height are optional values; both must be set before they are read.
        ASSERT_TRUE(header.width && header.height);
        EXPECT_EQ(*header.width, c.width);
        EXPECT_EQ(*header.height, c.height);
    }
    // Formats whose size only the decoder reads say nothing.
    EXPECT_FALSE(images::InspectPicture(ClaimingTiff(3, 2), ImageFormat::Tiff).width);
    // A JPEG without a frame header before its scan leaves the size open too.
    EXPECT_FALSE(images::InspectPicture(Bytes{0xFF, 0xD8, 0xFF, 0xDA, 0, 2}, ImageFormat::Jpeg).width);
}

TEST(InspectPicture, FormatsWithoutSignatureTakeTheHint) {
    // These bytes match no signature, so the hint is taken for Tga and Wbmp, formats with no
    // signature of their own, while a Png hint is not borne out by the bytes and is refused as
    // unsupported.
    const Bytes noSignature{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 2, 0, 24, 0};
    EXPECT_EQ(images::InspectPicture(noSignature, ImageFormat::Tga).format, ImageFormat::Tga);
    EXPECT_EQ(images::InspectPicture(noSignature, ImageFormat::Wbmp).format, ImageFormat::Wbmp);
    EXPECT_THROW(images::InspectPicture(noSignature, ImageFormat::Png), images::UnsupportedImageError);
}

TEST(InspectPicture, RefusesWhatItCannotRead) {
    // A metafile with " EMF" at byte 40, where an enhanced metafile carries it; even under a Wmf
    // hint it is refused with a message that names the kind.
    Bytes emf{1, 0, 0, 0};
    emf.resize(40, 0);
    AppendText(emf, " EMF");
    struct Case {
        const char *what;
        Bytes file;
        const char *named;
    };
    // The text starting with 0x0A, the first byte of a PCX header, is still refused as no known
    // kind rather than taken for a damaged PCX.
    const Case unsupported[] = {
        {"an enhanced metafile", emf, "enhanced metafile (EMF)"},
        {"text", text("hello, printer"), "no picture of a kind"},
        {"a PCX-like text line", text("\nversion 9"), "no picture of a kind"},
    };
    for (const Case &c : unsupported) {
        SCOPED_TRACE(c.what);
        try {
            images::InspectPicture(c.file, ImageFormat::Wmf);
            ADD_FAILURE() << "accepted";
        } catch (const images::UnsupportedImageError &error) {
            EXPECT_NE(std::string(error.what()).find(c.named), std::string::npos) << error.what();
        }
    }
    // Empty input throws an ImageError.
    EXPECT_THROW(images::InspectPicture(Bytes{}, ImageFormat::Png), images::ImageError);
}

TEST(InspectPicture, HostileHeadersAreDamaged) {
    Bytes pngWithoutHeader = ClaimingPng(3, 2);
    // Byte 12 is the first letter of the first chunk's type, after the 8-byte signature and the
    // 4-byte length.
    pngWithoutHeader[12] = 'X';  // the first chunk is no IHDR
    const Bytes png = ClaimingPng(3, 2);
    Bytes shortFrame = JpegHeader(3, 2);
    shortFrame.resize(shortFrame.size() - 6);
    // The first 20 bytes end after IHDR's width (8 signature + 4 length + 4 type + 4 width), so
    // the height is missing; INT32_MIN cannot be negated in 32 bits, so it gives no top-down size.
    const std::pair<const char *, Bytes> cases[] = {
        {"PNG cut inside its header", Bytes(png.begin(), png.begin() + 20)},
        {"PNG without IHDR first", pngWithoutHeader},
        {"BMP cut inside its header", Bytes{'B', 'M', 0, 0}},
        {"BMP of no width", BmpHeader(0, 5)},
        {"BMP of negative width", BmpHeader(-4, 5)},
        {"BMP of no height", BmpHeader(4, 0)},
        {"BMP whose height has no positive twin", BmpHeader(4, INT32_MIN)},
        {"GIF cut inside its header", text("GIF89a\x01")},
        {"JPEG frame header cut short", shortFrame},
        {"PCX window ending before it starts", PcxHeader(10, 0, 9, 5)},
        {"PCX header cut short", Bytes{0x0A, 5, 1, 1, 0, 0}},
        {"Sun raster cut short", Bytes{0x59, 0xA6, 0x6A, 0x95, 0}},
    };
    for (const auto &[what, file] : cases) {
        SCOPED_TRACE(what);
        // Each of these is refused as damaged rather than unsupported: the format is recognised,
        // but its header gives no usable size.
        EXPECT_THROW(images::InspectPicture(file, ImageFormat::Unknown), images::DamagedImageError);
    }
}

TEST(PictureLimits, SizesAreCheckedInSixtyFourBitsAndNamed) {
    // 16384 x 8192 x 8 = 2^14 x 2^13 x 2^3 = 2^30 bytes, exactly the 1 GiB limit, so one more row
    // tips it over.
    const images::PictureLimits limits;  // 16384 a side, 1 GiB
    struct Case {
        uint64_t width, height;
        int bytesPerPixel;
        bool fits;
    };
    // 2^32 x 2^32 x 8 does not fit in 64 bits; the check must refuse it rather than let the
    // product wrap round to a small number.
    const Case cases[] = {
        {16384, 8192, 8, true},           // 128 megapixels at 8 bytes: exactly 1 GiB
        {16384, 8193, 8, false},          // one row more
        {16385, 1, 1, false},             // a side too long
        {1, 16385, 1, false},
        {16384, 16384, 1, true},          // one byte a pixel: the sides limit
        {uint64_t(1) << 32, uint64_t(1) << 32, 8, false},  // a product past 64 bits
        {4000, 3000, 8, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        if (c.fits) EXPECT_NO_THROW(images::CheckPictureSize(c.width, c.height, c.bytesPerPixel, limits));
        else EXPECT_THROW(images::CheckPictureSize(c.width, c.height, c.bytesPerPixel, limits), images::ImageTooLargeError);
    }
    try {
        // 100000 is past the 16384 side limit, and the message names the size as width x height
        // pixels.
        images::CheckPictureSize(100000, 100000, images::kDecoderBytesPerPixel, limits);
        ADD_FAILURE() << "accepted";
    } catch (const images::ImageTooLargeError &error) {
        EXPECT_NE(std::string(error.what()).find("100000 x 100000 pixels"), std::string::npos) << error.what();
    }
    // A zero side is refused as damaged, not as too large.
    EXPECT_THROW(images::CheckPictureSize(0, 5, 1, limits), images::DamagedImageError);
    EXPECT_THROW(images::CheckPictureSize(5, 0, 1, limits), images::DamagedImageError);
}

}  // namespace
