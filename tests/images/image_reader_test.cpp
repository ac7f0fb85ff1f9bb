// The checks every decode passes, shown with a test double of the reader: a picture that is too
// large, or of a kind the program does not read, never reaches the decoder.
#include "images/image_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "images/image_error.h"
#include "tests/images/crafted_files.h"
#include "tests/images/picture_fixtures.h"

namespace {

using images::ImageFormat;
using namespace crafted_files;

// Answers with a set size and picture, and counts what it was asked.
class ReaderDouble : public images::ImageReader {
public:
    // ping reports this size whatever bytes it is given. That lets a test make the library's
    // answer differ from the file's header.
    images::PictureSize pingSize{3, 2};
    images::PixelImage picture = picture_fixtures::Grey(3, 2, {1, 2, 3, 4, 5, 6});
    // The counters are mutable because ping and decode are const overrides and the tests hold the
    // reader as const.
    mutable int pings = 0;
    mutable int decodes = 0;
    // This records the format most recently passed to ping or decode, so a test can see which
    // format DecodePicture settled on.
    mutable ImageFormat askedFormat = ImageFormat::Unknown;

    images::PictureSize ping(std::span<const uint8_t>, ImageFormat format) const override {
        ++pings;
        askedFormat = format;
        return pingSize;
    }
    images::PixelImage decode(std::span<const uint8_t>, ImageFormat format, images::PixelFormat) const override {
        ++decodes;
        askedFormat = format;
        return picture;
    }
};

// The caller hints JPEG, but the bytes carry a PNG header. The reader is still asked for PNG, so
// the contents win over the hint. It is pinged once and then decoded once.
TEST(DecodePicture, ThePictureOfTheContentsFormatComesBack) {
    const ReaderDouble reader;
    const images::PixelImage image =
        images::DecodePicture(reader, ClaimingPng(3, 2), ImageFormat::Jpeg, images::PixelFormat::Grey);
    EXPECT_EQ(image, reader.picture);
    EXPECT_EQ(reader.askedFormat, ImageFormat::Png);
    EXPECT_EQ(reader.pings, 1);
    EXPECT_EQ(reader.decodes, 1);
}

// The header alone claims 100000 x 100000. The picture is refused before any ping, and the message
// carries that size.
TEST(DecodePicture, ABombIsRefusedFromItsHeaderBeforeTheLibrarySeesIt) {
    const ReaderDouble reader;
    try {
        images::DecodePicture(reader, ClaimingPng(100000, 100000), ImageFormat::Png, images::PixelFormat::Grey);
        ADD_FAILURE() << "decoded";
    } catch (const images::ImageTooLargeError &error) {
        EXPECT_NE(std::string(error.what()).find("100000 x 100000"), std::string::npos) << error.what();
    }
    EXPECT_EQ(reader.pings, 0);
    EXPECT_EQ(reader.decodes, 0);
}

// In both cases ping is consulted once. Its 20000 x 3 answer is then refused under the default
// limits before decode is reached.
TEST(DecodePicture, ASizeOnlyTheLibraryReadsIsCheckedBeforeDecoding) {
    struct Case {
        const char *what;
        Bytes file;
    };
    const Case cases[] = {
        {"a TIFF, whose size we do not read", ClaimingTiff(3, 2)},
        {"a PNG whose header says less than the library finds", ClaimingPng(3, 2)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The reader is not const because pingSize is changed. It is made fresh for each case so
        // that its counters start at zero.
        ReaderDouble reader;
        reader.pingSize = {20000, 3};
        EXPECT_THROW(images::DecodePicture(reader, c.file, ImageFormat::Unknown, images::PixelFormat::Grey),
                     images::ImageTooLargeError);
        EXPECT_EQ(reader.pings, 1);
        EXPECT_EQ(reader.decodes, 0);
    }
}

TEST(DecodePicture, TheCallersLimitsApply) {
    images::PictureLimits limits;
    limits.maxSide = 100;
    const ReaderDouble reader;
    EXPECT_THROW(images::DecodePicture(reader, ClaimingPng(101, 1), ImageFormat::Png, images::PixelFormat::Grey, limits),
                 images::ImageTooLargeError);
    limits.maxSide = 16384;
    // A 3 x 2 picture is 6 pixels, or 48 bytes at 8 bytes a pixel. A limit of 40 therefore refuses
    // it, while 48 admits it, so the byte bound is inclusive.
    limits.maxBytes = 8 * 5;  // five pixels at the decoder's eight bytes
    EXPECT_THROW(images::CheckPicture(reader, ClaimingPng(3, 2), ImageFormat::Png, limits), images::ImageTooLargeError);
    limits.maxBytes = 8 * 6;
    // CheckPicture reports the format and size it found without decoding, so decodes stays at
    // zero.
    const images::CheckedPicture checked = images::CheckPicture(reader, ClaimingPng(3, 2), ImageFormat::Png, limits);
    EXPECT_EQ(checked.format, ImageFormat::Png);
    EXPECT_EQ(checked.size.width, 3u);
    EXPECT_EQ(checked.size.height, 2u);
    EXPECT_EQ(reader.decodes, 0);
}

TEST(DecodePicture, UnreadableKindsNeverReachTheReader) {
    // The bytes look like an EMF record. They are refused as unsupported even with a Wmf hint,
    // before the reader is asked anything.
    Bytes emf{1, 0, 0, 0};
    emf.resize(40, 0);
    AppendText(emf, " EMF");
    const ReaderDouble reader;
    EXPECT_THROW(images::DecodePicture(reader, emf, ImageFormat::Wmf, images::PixelFormat::Grey),
                 images::UnsupportedImageError);
    // Empty input throws ImageError. Neither case ever reaches ping.
    EXPECT_THROW(images::DecodePicture(reader, Bytes{}, ImageFormat::Png, images::PixelFormat::Grey), images::ImageError);
    EXPECT_EQ(reader.pings, 0);
}

TEST(DecodePicture, ADecoderThatGivesNoPictureIsAFailure) {
    ReaderDouble empty;
    empty.picture = images::PixelImage{};
    // A decoder that returns an empty picture counts as damaged input.
    EXPECT_THROW(images::DecodePicture(empty, ClaimingPng(3, 2), ImageFormat::Png, images::PixelFormat::Grey),
                 images::DamagedImageError);
    ReaderDouble wrongFormat;
    // The default double returns a Grey picture, so asking for Rgb gets back the wrong pixel
    // format, and that is also treated as damage.
    EXPECT_THROW(images::DecodePicture(wrongFormat, ClaimingPng(3, 2), ImageFormat::Png, images::PixelFormat::Rgb),
                 images::DamagedImageError);
}

}  // namespace
