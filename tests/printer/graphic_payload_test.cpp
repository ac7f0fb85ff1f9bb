// The graphic payloads: a BMP file's rows for GRF and its cleared padding for BMP, checked
// field by field against hostile headers, and each format's payload with its two numbers,
// made with the compression plug-in of the program folder and read back by the emulated
// printer's own decoders.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "images/mono_bmp.h"
#include "images/mono_pcx.h"
#include "images/mono_png.h"
#include "printer/graphic_payload.h"
#include "tests/support/graphic_patterns.h"
#include "tools/printer-emulator/graphic_decoding.h"

namespace {

namespace fs = std::filesystem;
using images::MonoImage;
using printer::GraphicPayload;
using printer::RawRows;
using test_graphics::Pattern;

// A blank picture, or one with every dot inked.
MonoImage Filled(int width, int height, bool ink) {
    MonoImage image = MonoImage::blank(width, height);
    if (ink)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) image.setInk(x, y);
    return image;
}

// Turns bytes into a string, both for readable comparisons and for the emulator decoders, which
// take text.
std::string Text(const std::vector<uint8_t> &bytes) { return std::string(bytes.begin(), bytes.end()); }

// Writes a 32-bit value little-endian at the given offset, as BMP header fields are stored. The
// caller keeps at + 4 within the file.
void Put32(std::vector<uint8_t> &file, std::size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) file[at + std::size_t(i)] = uint8_t(value >> (8 * i));
}

// rowBytes is the width rounded up to whole bytes. For width 10 that is 2 bytes, or 16 bits with 6
// unused, giving a mask of 0x3F. For width 33 it is 5 bytes with 7 unused, giving 0x7F.
struct PadCase {
    int width;
    uint8_t padMask;   // the unused low bits of a row's last byte
    int rowBytes;
};

void PrintTo(const PadCase &c, std::ostream *out) { *out << "width " << c.width; }

class PadMasks : public ::testing::TestWithParam<PadCase> {};

// Each width is run blank and all-inked, three rows each.
TEST_P(PadMasks, InkRowsKeepTheirDotsAndBlankRowsTheirPaddingClear) {
    const PadCase c = GetParam();
    // The BMP writer leaves the unused bits 0, which is black in a BMP: the rows must not take
    // them for ink. An all-ink row has exactly the dots' bits set.
    for (const bool ink : {false, true}) {
        const auto raw = printer::RawRowsOfBmp(images::EncodeMonoBmp(Filled(c.width, 3, ink)));
        ASSERT_TRUE(raw) << raw.cause();
        EXPECT_EQ(raw->rowBytes, c.rowBytes);
        EXPECT_EQ(raw->height, 3);
        ASSERT_EQ(raw->rows.size(), std::size_t(c.rowBytes) * 3);
        for (int row = 0; row < 3; ++row) {
            const uint8_t *bytes = raw->rows.data() + row * c.rowBytes;
            // Every byte before the last is fully inked or fully clear.
            for (int i = 0; i + 1 < c.rowBytes; ++i) EXPECT_EQ(bytes[i], ink ? 0xFF : 0x00);
            // Dots fill a byte from its high bit down, so an inked width-10 row ends in ~0x3F,
            // which is 0xC0.
            EXPECT_EQ(bytes[c.rowBytes - 1], ink ? uint8_t(~c.padMask) : 0x00) << "width " << c.width;
        }
    }
}

// The widths cover one dot, a byte short by one, an exact byte, a partial second byte, an exact
// 4-byte BMP stride and one bit past it.
INSTANTIATE_TEST_SUITE_P(Widths, PadMasks,
                         ::testing::Values(PadCase{1, 0x7F, 1}, PadCase{7, 0x01, 1}, PadCase{8, 0x00, 1},
                                           PadCase{10, 0x3F, 2}, PadCase{32, 0x00, 4}, PadCase{33, 0x7F, 5}),
                         [](const auto &info) { return "width_" + std::to_string(info.param.width); });

struct SizeCase {
    int width;
    int height;
};

void PrintTo(const SizeCase &c, std::ostream *out) { *out << c.width << " x " << c.height; }

class BmpRows : public ::testing::TestWithParam<SizeCase> {};

// BMP files store rows bottom-up, so matching picture.rows proves the rows are reversed and the
// polarity flipped to ink as 1.
TEST_P(BmpRows, AreThePictureTopRowFirstWithInkAsOne) {
    // 8 x 200 is the size whose rows a conversion in place over the file would overwrite
    // before it reads them.
    const MonoImage picture = Pattern(GetParam().width, GetParam().height);
    const auto raw = printer::RawRowsOfBmp(images::EncodeMonoBmp(picture));
    ASSERT_TRUE(raw) << raw.cause();
    EXPECT_EQ(raw->rows, picture.rows);
}

TEST_P(BmpRows, ClearedPaddingKeepsTheFilesOrderAndPolarity) {
    const MonoImage picture = Pattern(GetParam().width, GetParam().height);
    std::vector<uint8_t> file = images::EncodeMonoBmp(picture);
    // Dirty every bit past the width and every padding byte, as another writer might.
    const std::size_t stride = images::MonoBmpStride(picture.width);
    const std::size_t data = picture.rowBytes();
    const int spare = int(data * 8) - picture.width;
    for (int row = 0; row < picture.height; ++row) {
        uint8_t *stored = file.data() + images::kMonoBmpPixelOffset + std::size_t(row) * stride;
        // When the width fills its bytes, spare is 0 and the mask is 0, so nothing is dirtied.
        stored[data - 1] |= uint8_t((1u << spare) - 1);
        for (std::size_t i = data; i < stride; ++i) stored[i] = 0xA5;
    }
    const auto cleared = printer::BmpWithClearedPadding(file);
    ASSERT_TRUE(cleared) << cleared.cause();
    // The header, the palette and the dots stay; the padding is back to what our writer makes.
    EXPECT_EQ(*cleared, images::EncodeMonoBmp(picture));
    // Reading the cleared file back gives the same picture, not only the same bytes.
    EXPECT_EQ(images::ReadMonoBmp(*cleared), picture);
}

// 8 x 200 and 33 x 200 are the tall cases; 1 x 1 and 100 x 1 are the smallest heights.
INSTANTIATE_TEST_SUITE_P(Sizes, BmpRows,
                         ::testing::Values(SizeCase{1, 1}, SizeCase{8, 200}, SizeCase{10, 7}, SizeCase{32, 3},
                                           SizeCase{33, 200}, SizeCase{100, 1}),
                         [](const auto &info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// A hostile header: one field of a good file changed.
struct HeaderCase {
    const char *label;
    std::function<void(std::vector<uint8_t> &)> spoil;
};

void PrintTo(const HeaderCase &c, std::ostream *out) { *out << c.label; }

class HostileBmp : public ::testing::TestWithParam<HeaderCase> {};

// Both readers must fail and must give a cause that is not empty.
TEST_P(HostileBmp, IsRefusedByBothPaths) {
    std::vector<uint8_t> file = images::EncodeMonoBmp(Pattern(20, 6));
    GetParam().spoil(file);
    const auto rows = printer::RawRowsOfBmp(file);
    EXPECT_FALSE(rows);
    EXPECT_FALSE(rows.cause().empty());
    const auto cleared = printer::BmpWithClearedPadding(file);
    EXPECT_FALSE(cleared);
    EXPECT_FALSE(cleared.cause().empty());
}

// The fields are at these offsets: 0 holds "BM", 2 the file size, 10 the offset of the dots, 14
// the info header size (12 is the core header), 18 the width, 22 the height, 28 the bits per dot
// and 30 the compression. The palette holds two 4-byte blue-green-red entries, black at 54 and
// white at 58. Height 7 needs 28 bytes of rows where only 24 exist. cut_short updates the size
// field, so only the row count disagrees.
INSTANTIATE_TEST_SUITE_P(
    Fields, HostileBmp,
    ::testing::Values(
        HeaderCase{"not_BM", [](auto &f) { f[0] = 'P'; }},
        HeaderCase{"file_size_past_the_bytes", [](auto &f) { Put32(f, 2, uint32_t(f.size() + 1)); }},
        HeaderCase{"file_size_short_of_the_bytes", [](auto &f) { Put32(f, 2, 62); }},
        HeaderCase{"pixels_elsewhere", [](auto &f) { Put32(f, 10, 64); }},
        HeaderCase{"core_header", [](auto &f) { Put32(f, 14, 12); }},
        HeaderCase{"width_0", [](auto &f) { Put32(f, 18, 0); }},
        HeaderCase{"width_past_the_rows", [](auto &f) { Put32(f, 18, 0x7FFFFFFF); }},
        HeaderCase{"height_0", [](auto &f) { Put32(f, 22, 0); }},
        HeaderCase{"top_down", [](auto &f) { Put32(f, 22, uint32_t(-6)); }},
        HeaderCase{"height_past_the_rows", [](auto &f) { Put32(f, 22, 7); }},
        HeaderCase{"height_huge", [](auto &f) { Put32(f, 22, 0x7FFFFFFF); }},
        HeaderCase{"eight_bits", [](auto &f) { f[28] = 8; }},
        HeaderCase{"run_length_encoded", [](auto &f) { Put32(f, 30, 1); }},
        HeaderCase{"white_first", [](auto &f) { std::swap_ranges(f.begin() + 54, f.begin() + 58, f.begin() + 58); }},
        HeaderCase{"entry_0_red", [](auto &f) { f[56] = 0xFF; }},          // blue still 0
        HeaderCase{"entry_1_yellow", [](auto &f) { f[58] = 0x00; }},      // red and green still 255
        HeaderCase{"entry_1_blue_only", [](auto &f) { f[59] = f[60] = 0; }},
        HeaderCase{"cut_short", [](auto &f) { f.resize(f.size() - 4); Put32(f, 2, uint32_t(f.size())); }},
        HeaderCase{"header_only", [](auto &f) { f.resize(40); }},
        HeaderCase{"empty", [](auto &f) { f.clear(); }}),
    [](const auto &info) { return std::string(info.param.label); });

// The program folder of the build, where Datacompress.so is.
fs::path AppFolder() { return KDX_TEST_APP_DIR; }

// The format name passed to the payload, and the picture's size.
struct FormatCase {
    const char16_t *format;
    int width;
    int height;
};

// Every format name here is three ASCII letters, so its first three units print as characters.
void PrintTo(const FormatCase &c, std::ostream *out) {
    *out << std::string(c.format, c.format + 3) << " " << c.width << " x " << c.height;
}

class Payloads : public ::testing::TestWithParam<FormatCase> {};

// A GRF payload of 10 x 5 has rowBytes 2 and imageBytes 10. A PNG payload is text, so its
// imageBytes is the decoded file's length. BMP and PCX carry whole files and leave both numbers 0.
TEST_P(Payloads, CarryThePictureWithTheirNumbers) {
    const FormatCase c = GetParam();
    const MonoImage picture = Pattern(c.width, c.height);
    // The compression plug-in is looked up in this program folder.
    const auto payload = printer::PrepareGraphicPayload(picture, c.format, AppFolder());
    ASSERT_TRUE(payload) << payload.cause();
    const int32_t rowBytes = int32_t(picture.rowBytes());
    const std::string bytes = Text(payload->bytes);
    // The picture as the emulated printer should end up with it, which is shared by the PNG, BMP
    // and PCX checks.
    const emulator::Picture meant = test_graphics::PrinterPicture(picture);
    switch (*printer::GraphicFormatNamed(c.format)) {
        case printer::GraphicFormat::Grf:
            EXPECT_EQ(payload->imageBytes, rowBytes * c.height);
            EXPECT_EQ(payload->rowBytes, rowBytes);
            // GRF is checked by decoding, not byte for byte: the payload text, read with its total
            // size and row length, must give what the raw rows give.
            EXPECT_EQ(emulator::grfTextPicture(bytes, uint64_t(rowBytes) * uint64_t(c.height), uint64_t(rowBytes)),
                      emulator::grfPicture(Text(picture.rows), uint64_t(rowBytes)));
            break;
        case printer::GraphicFormat::Png: {
            const std::string png = emulator::decodeBase64WithCrc(bytes);
            EXPECT_EQ(png, Text(images::EncodeMonoPng(picture)));
            EXPECT_EQ(payload->imageBytes, int32_t(png.size())) << "the PNG file's length, not the text's";
            EXPECT_EQ(payload->rowBytes, rowBytes);
            EXPECT_EQ(emulator::pngPicture(png), meant);
            break;
        }
        case printer::GraphicFormat::Bmp:
            EXPECT_EQ(payload->imageBytes, 0);
            EXPECT_EQ(payload->rowBytes, 0);
            EXPECT_EQ(bytes, Text(images::EncodeMonoBmp(picture)));
            EXPECT_EQ(emulator::bmpPicture(bytes), meant);
            break;
        case printer::GraphicFormat::Pcx:
            EXPECT_EQ(payload->imageBytes, 0);
            EXPECT_EQ(payload->rowBytes, 0);
            EXPECT_EQ(bytes, Text(images::EncodeMonoPcx(picture)));
            EXPECT_EQ(emulator::pcxPicture(bytes), meant);
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, Payloads,
    ::testing::Values(FormatCase{u"GRF", 10, 5}, FormatCase{u"GRF", 32, 40}, FormatCase{u"GRF", 8, 200},
                      FormatCase{u"PNG", 10, 5}, FormatCase{u"PNG", 33, 2}, FormatCase{u"BMP", 10, 5},
                      FormatCase{u"BMP", 33, 200}, FormatCase{u"PCX", 10, 5}, FormatCase{u"PCX", 1, 1}),
    [](const auto &info) {
        // Narrowing each unit to char is safe only because the names are ASCII.
        const std::u16string format = info.param.format;
        return std::string(format.begin(), format.end()) + "_" + std::to_string(info.param.width) + "x" +
               std::to_string(info.param.height);
    });

// The folder name takes the process id so that concurrent runs do not share a folder.
TEST(GraphicPayload, WithoutTheCompressionPlugInEveryFormatFails) {
    // A program folder of its own that lacks Datacompress.so: BMP and PCX, which need none of
    // its procedures, fail alike.
    const fs::path folder = fs::temp_directory_path() / ("graphic-payload-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    for (const char16_t *format : {u"BMP", u"GRF", u"PNG", u"PCX"}) {
        const auto payload = printer::PrepareGraphicPayload(Pattern(16, 4), format, folder);
        EXPECT_FALSE(payload);
        EXPECT_NE(payload.cause().find("Datacompress.so"), std::string::npos) << payload.cause();
    }
    // The folder is removed after all four formats are tried.
    fs::remove_all(folder);
}

// Lower case, mixed case, an unknown name, an empty name and a trailing space are all refused,
// both by name lookup and by payload preparation.
TEST(GraphicPayload, OnlyTheFourFormatsInUpperCaseArePrepared) {
    for (const char16_t *format : {u"grf", u"Png", u"JPG", u"", u"GRF "}) {
        EXPECT_FALSE(printer::GraphicFormatNamed(format));
        EXPECT_FALSE(printer::PrepareGraphicPayload(Pattern(8, 8), format, AppFolder()));
    }
    // Each of the four formats comes back from its own name unchanged.
    for (const auto format : {printer::GraphicFormat::Bmp, printer::GraphicFormat::Grf, printer::GraphicFormat::Png,
                              printer::GraphicFormat::Pcx})
        EXPECT_EQ(printer::GraphicFormatNamed(printer::GraphicFormatName(format)), format);
}

// A default-built picture has no dots and gets no payload, even as BMP.
TEST(GraphicPayload, AnEmptyPictureHasNoPayload) {
    EXPECT_FALSE(printer::PrepareGraphicPayload(MonoImage{}, u"BMP", AppFolder()));
}

}  // namespace
