// The reader on the image library, through real files of every kind the tests can make: the
// first frame, transparency on white, colour spaces, the hint for formats without signature,
// our own encoders read back by the library, and bombs refused before decoding.
#include <Magick++.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "images/binarisation.h"
#include "images/image_error.h"
#include "images/image_reader.h"
#include "images/mono_bmp.h"
#include "images/mono_pcx.h"
#include "images/mono_png.h"
#include "images/picture_file.h"
#include "tests/images/crafted_files.h"
#include "tests/images/picture_fixtures.h"
#include "tests/link/support/temp_dir.h"

namespace {

using images::ImageFormat;
using images::PixelFormat;
using crafted_files::Bytes;

// Each test gets its own reader from MakeImageMagickReader. Its member initialiser runs before the
// test body, so the library is ready before any file is made.
class MagickReader : public ::testing::Test {
protected:
    // Made first: it sets the library up, which the fixtures below use too.
    std::unique_ptr<images::ImageReader> reader = images::MakeImageMagickReader();

    // The hint defaults to Unknown, so the file's contents decide the format unless a test passes
    // a hint.
    images::PixelImage decode(const Bytes &file, PixelFormat pixels, ImageFormat hint = ImageFormat::Unknown) {
        return images::DecodePicture(*reader, file, hint, pixels);
    }
};

// A file of the library's own making: width x height pixels of the colours in `pixels` (a map
// such as "RGB" or "RGBA", 8 bits a sample), written in `format`.
Bytes Made(int width, int height, const std::string &map, const std::vector<uint8_t> &pixels, const std::string &format) {
    // CharPixel means one unsigned byte per sample, laid out in the order that `map` names, row
    // after row.
    Magick::Image image(size_t(width), size_t(height), map, MagickCore::CharPixel, pixels.data());
    // Setting magick selects the encoder that write will use for the blob.
    image.magick(format);
    Magick::Blob blob;
    image.write(&blob);
    const auto *data = static_cast<const uint8_t *>(blob.data());
    // The blob's bytes are copied out so that the returned vector does not depend on the blob's
    // lifetime.
    return Bytes(data, data + blob.length());
}

// The six colours are red, green, blue, white, black and (200, 100, 50).
const std::vector<uint8_t> kSixColours{255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 200, 100, 50};

images::PixelImage SixColours() {
    images::PixelImage image = images::PixelImage::filled(3, 2, PixelFormat::Rgb, 0);
    image.pixels = kSixColours;
    return image;
}

// The expected greys are consistent with weights 0.299, 0.587 and 0.114, rounded. Red gives 76,
// green 150 and blue 29. The last colour gives 59.8 + 58.7 + 5.7, which rounds to 124.
TEST_F(MagickReader, LosslessFilesGiveTheirSamplesAndOurGrey) {
    for (const char *format : {"PNG", "BMP", "TIFF", "PPM", "TGA"}) {
        SCOPED_TRACE(format);
        const Bytes file = Made(3, 2, "RGB", kSixColours, format);
        // TGA is the only one of these formats that gets a hint; the others go through with
        // Unknown.
        const ImageFormat hint = std::string(format) == "TGA" ? ImageFormat::Tga : ImageFormat::Unknown;
        EXPECT_EQ(decode(file, PixelFormat::Rgb, hint), SixColours());
        EXPECT_EQ(decode(file, PixelFormat::Grey, hint), picture_fixtures::Grey(3, 2, {76, 150, 29, 255, 0, 124}));
    }
}

TEST_F(MagickReader, TransparencyIsFlattenedOntoWhite) {
    // Transparent red, half-transparent black, opaque blue.
    const Bytes file = Made(3, 1, "RGBA", {255, 0, 0, 0, 0, 0, 0, 128, 0, 0, 255, 255}, "PNG");
    images::PixelImage rgb = images::PixelImage::filled(3, 1, PixelFormat::Rgb, 0);
    // Half-transparent black (alpha 128) over white gives 255 × (1 − 128/255) = 127. Transparent
    // red becomes plain white.
    rgb.pixels = {255, 255, 255, 127, 127, 127, 0, 0, 255};
    EXPECT_EQ(decode(file, PixelFormat::Rgb), rgb);
    EXPECT_EQ(decode(file, PixelFormat::Grey), picture_fixtures::GreyRow({255, 127, 29}));
}

TEST_F(MagickReader, OnlyTheFirstFrameIsDecoded) {
    Magick::Image white(Magick::Geometry(4, 3), Magick::Color("white"));
    Magick::Image black(Magick::Geometry(8, 8), Magick::Color("black"));
    white.magick("GIF");
    black.magick("GIF");
    std::vector<Magick::Image> frames{white, black};
    Magick::Blob blob;
    // Passing true for adjoin writes both frames into one GIF blob. A 4 x 3 white result then
    // proves that only the first frame was read.
    Magick::writeImages(frames.begin(), frames.end(), &blob, true);
    const auto *data = static_cast<const uint8_t *>(blob.data());
    const images::PixelImage first = decode(Bytes(data, data + blob.length()), PixelFormat::Grey, ImageFormat::Gif);
    EXPECT_EQ(first, images::PixelImage::filled(4, 3, PixelFormat::Grey, 255));
}

TEST_F(MagickReader, ACmykPictureComesBackInRgb) {
    // Red stored in CMYK must come back as RGB (255, 0, 0) in every pixel.
    Magick::Image image(Magick::Geometry(2, 2), Magick::Color("red"));
    image.colorSpace(MagickCore::CMYKColorspace);
    image.magick("TIFF");
    Magick::Blob blob;
    image.write(&blob);
    const auto *data = static_cast<const uint8_t *>(blob.data());
    const images::PixelImage rgb = decode(Bytes(data, data + blob.length()), PixelFormat::Rgb);
    EXPECT_EQ(rgb, [] {
        images::PixelImage red = images::PixelImage::filled(2, 2, PixelFormat::Rgb, 0);
        for (std::size_t i = 0; i < red.pixels.size(); i += 3) red.pixels[i] = 255;
        return red;
    }());
}

TEST_F(MagickReader, AJpegNamedPngIsReadAsJpeg) {
    const Bytes file = Made(3, 2, "RGB", std::vector<uint8_t>(18, 128), "JPEG");
    // Even with a PNG hint the JPEG bytes are decoded. JPEG is lossy, so each sample is only
    // required to be within 2 of 128.
    const images::PixelImage grey = decode(file, PixelFormat::Grey, ImageFormat::Png);
    ASSERT_EQ(grey.width, 3);
    for (const uint8_t sample : grey.pixels) EXPECT_NEAR(sample, 128, 2);
}

TEST_F(MagickReader, OurOwnOneBitFilesReadBackDotForDot) {
    // A width of 37 is not a multiple of 8, so the last byte of each row carries padding bits that
    // must not show up as dots.
    const images::MonoImage mono = picture_fixtures::RandomMono(37, 11, 5);
    const images::PixelImage expected = [&] {
        images::PixelImage grey = images::PixelImage::filled(37, 11, PixelFormat::Grey, 255);
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 37; ++x)
                if (mono.ink(x, y)) grey.row(y)[x] = 0;
        return grey;
    }();
    EXPECT_EQ(decode(images::EncodeMonoBmp(mono), PixelFormat::Grey), expected) << "BMP";
    EXPECT_EQ(decode(images::EncodeMonoPng(mono), PixelFormat::Grey), expected) << "PNG";
    EXPECT_EQ(decode(images::EncodeMonoPcx(mono), PixelFormat::Grey), expected) << "PCX";
}

TEST_F(MagickReader, BombsAreRefusedNamingTheirSize) {
    struct Case {
        const char *what;
        Bytes file;
    };
    const Case cases[] = {
        {"PNG", crafted_files::ClaimingPng(100000, 100000)},
        {"TIFF", crafted_files::ClaimingTiff(100000, 100000)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        try {
            // Both files only claim 100000 x 100000 in their headers. The refusal must come as
            // ImageTooLargeError and name that size.
            decode(c.file, PixelFormat::Grey);
            ADD_FAILURE() << "decoded";
        } catch (const images::ImageTooLargeError &error) {
            EXPECT_NE(std::string(error.what()).find("100000 x 100000"), std::string::npos) << error.what();
        }
    }
}

TEST_F(MagickReader, BrokenFilesAreDamaged) {
    Bytes brokenPng = crafted_files::ClaimingPng(3, 2);
    brokenPng.resize(brokenPng.size() - 20);  // cut inside the compressed data
    struct Case {
        const char *what;
        Bytes file;
        ImageFormat hint;
    };
    const Case cases[] = {
        {"a PNG cut inside its data", brokenPng, ImageFormat::Png},
        {"noise named TGA", Bytes(40, 0x5A), ImageFormat::Tga},
        {"a GIF of a header alone", Bytes{'G', 'I', 'F', '8', '9', 'a', 3, 0, 2, 0}, ImageFormat::Gif},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        try {
            decode(c.file, PixelFormat::Grey, c.hint);
            ADD_FAILURE() << "decoded";
        } catch (const images::DamagedImageError &error) {
            // The library's reason, without its program name, file name or source location.
            const std::string text = error.what();
            // The message is expected to carry the library's reason after "cannot be read: ", but
            // no " @ " location or backtick-quoted name.
            EXPECT_EQ(text.find(" @ "), std::string::npos) << text;
            EXPECT_EQ(text.find('`'), std::string::npos) << text;
            EXPECT_NE(text.find("cannot be read: "), std::string::npos) << text;
        }
    }
}

TEST_F(MagickReader, FilesAreReadWholeAndTheirFailuresNameThem) {
    test_support::TempDir folder;
    const Bytes png = images::EncodeMonoPng(picture_fixtures::MonoFromText({"#.", ".#"}));
    // The bytes are PNG even though the name says JPEG, and the load below still gets the 2 x 2
    // picture.
    images::WritePictureFile(folder / "logo.jpg", png);  // the name's format is only a hint
    EXPECT_EQ(images::LoadPicture(*reader, folder / "logo.jpg", PixelFormat::Grey),
              picture_fixtures::Grey(2, 2, {0, 255, 255, 0}));

    images::WritePictureFile(folder / "huge.png", crafted_files::ClaimingPng(100000, 100000));
    images::WritePictureFile(folder / "empty.png", {});
    struct Case {
        const char *name;
        const char *named;
    };
    // Each failure message must name both the file and its reason: the claimed size, "empty", or
    // the file's own name when it does not exist.
    for (const Case &c : {Case{"huge.png", "100000 x 100000"}, Case{"empty.png", "empty"}, Case{"gone.png", "gone.png"}}) {
        SCOPED_TRACE(c.name);
        try {
            images::LoadPicture(*reader, folder / c.name, PixelFormat::Grey);
            ADD_FAILURE() << "loaded";
        } catch (const images::ImageError &error) {
            const std::string text = error.what();
            EXPECT_NE(text.find(c.name), std::string::npos) << text;
            EXPECT_NE(text.find(c.named), std::string::npos) << text;
        }
    }
    // The oversized file must fail specifically as ImageTooLargeError, not just as some
    // ImageError.
    EXPECT_THROW(images::LoadPicture(*reader, folder / "huge.png", PixelFormat::Grey), images::ImageTooLargeError);
    // With 10 as the second argument, the same PNG is refused as too large. A PNG's signature and
    // header chunk alone come to more than 10 bytes.
    EXPECT_THROW(images::ReadPictureFile(folder / "logo.jpg", 10), images::ImageTooLargeError);
}

}  // namespace
