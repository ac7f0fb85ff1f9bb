// The pictures of graphics: each format decodes to the dots that were meant, through its
// palette whichever index holds black, and data that disagrees with its stated size, or a
// Base64 text whose CRC does not match, is rejected by the printer with the reason.
#include <gtest/gtest.h>

#include "tests/emulator/emulator_client.h"
#include "tests/emulator/sample_payloads.h"
#include "tools/printer-emulator/graphic_decoding.h"

namespace emulator_test {
namespace {

using emulator::GraphicError;
using emulator::Memory;
using emulator::Picture;

// Eleven dots wide and five high, so one row needs two bytes; '#' marks ink, and the asymmetric
// shape exposes flipped rows or mirrored columns.
const Art kArt = {
    "##........#",
    "#.#......##",
    "#..#....#.#",
    "#...####..#",
    "..........#",
};

// In the refusal test below, label is the word that the error message must contain.
struct FileCase {
    std::string label;
    std::string format;
    std::string file;
};

// Shows the label in gtest's output instead of the file's bytes.
void PrintTo(const FileCase &c, std::ostream *out) { *out << c.label; }

class GraphicFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(GraphicFile, DecodesToTheDotsThatWereMeant) {
    EXPECT_EQ(emulator::graphicPicture(GetParam().format, GetParam().file), pictureOf(kArt));
}

// The variants cover palette order, top-down rows, bit depths from 1 to 24 and several PCX
// palettes, all expected to decode to the same dots; the labels also name the instances.
INSTANTIATE_TEST_SUITE_P(
    Formats, GraphicFile,
    ::testing::Values(FileCase{"bmp1", "BMP", bmpFile(kArt)},
                      FileCase{"bmp1WhiteFirst", "BMP", bmpFile(kArt, {.bits = 1, .whiteFirst = true})},
                      FileCase{"bmp1TopDown", "BMP", bmpFile(kArt, {.bits = 1, .topDown = true})},
                      FileCase{"bmp4", "BMP", bmpFile(kArt, {.bits = 4, .whiteFirst = true})},
                      FileCase{"bmp8", "BMP", bmpFile(kArt, {.bits = 8})},
                      FileCase{"bmp24", "BMP", bmpFile(kArt, {.bits = 24})},
                      FileCase{"pcxBlackFirst", "PCX", pcxFile(kArt, PcxStyle::BlackFirst)},
                      FileCase{"pcxWhiteFirst", "PCX", pcxFile(kArt, PcxStyle::WhiteFirst)},
                      FileCase{"pcxBlankPalette", "PCX", pcxFile(kArt, PcxStyle::BlankPalette)},
                      FileCase{"pcx256", "PCX", pcxFile(kArt, PcxStyle::Colours256)},
                      FileCase{"pcxRgb", "PCX", pcxFile(kArt, PcxStyle::Rgb)},
                      FileCase{"pngGrey", "PNG", pngFile(kArt)},
                      FileCase{"pngPalette", "PNG", pngFile(kArt, true)}),
    [](const auto &info) { return info.param.label; });

TEST(GrfPicture, RowsAreReadSetBitsInkAndWholeRowsWide) {
    // With 2 bytes a row the picture is 16 dots wide, so columns 11 to 15 are each row's padding
    // and must be blank.
    const Picture picture = emulator::grfPicture(grfRows(kArt), 2);
    EXPECT_EQ(picture.width(), 16u) << "two bytes a row";
    EXPECT_EQ(picture.height(), 5u);
    for (uint32_t y = 0; y < 5; ++y)
        for (uint32_t x = 0; x < 16; ++x) EXPECT_EQ(picture.ink(x, y), x < 11 && kArt[y][x] == '#') << x << "," << y;
    EXPECT_THROW(emulator::grfPicture("abc", 2), GraphicError) << "not whole rows";
    EXPECT_THROW(emulator::grfPicture("", 2), GraphicError) << "no dots";
    EXPECT_THROW(emulator::grfPicture("ab", 0), GraphicError);
}

struct GrfTextCase {
    std::string text;
    uint64_t total, rowBytes;
    std::string rows;      // the bytes meant; empty when the text is refused
    std::string mention;   // a word of the refusal
};

TEST(GrfText, CompressionIsUndoneAndEveryByteIsAccountedFor) {
    // Examples: "gF" repeats F 20 times, giving 10 bytes of 0xFF; "hFG0F" gives 40 F, then one 0
    // and an F, 21 bytes; in "F,\r\n!" the comma fills the first row as F000 and "!" fills the
    // second with F, giving F0 00 FF FF.
    const GrfTextCase cases[] = {
        {"FF00", 2, 2, std::string("\xFF\x00", 2), ""},
        {"GFH0", 1, 1, "\xF0", ""},                                       // G = 1, H = 2
        {"gF", 10, 10, std::string(10, '\xFF'), ""},                      // g = 20
        {"hFG0F", 21, 21, std::string(20, '\xFF') + "\x0F", ""},          // h = 40, plus one
        {"zF", 200, 200, std::string(200, '\xFF'), ""},                   // z = 400
        {"YGF", 10, 10, std::string(10, '\xFF'), ""},                     // 19 + 1 adding up
        {"F,\r\n!", 4, 2, std::string("\xF0\x00\xFF\xFF", 4), ""},        // "," zeros, "!" F to the row's end
        {"A!", 2, 2, std::string("\xAF\xFF", 2), ""},
        {",:", 4, 2, std::string(4, '\0'), ""},                          // ":" repeats the row
        {"0F\r\n:  \r\n", 2, 1, "\x0F\x0F", ""},                         // blanks may follow
        {"FF0", 2, 2, "", "ends after 1 of its 2 bytes"},                 // shorter
        {"FF00F", 2, 2, "", "goes on past its 2 bytes"},                  // longer
        {"FF00:", 2, 2, "", "goes on past"},
        {"F:", 2, 1, "", "complete row"},
        {"FQ", 2, 1, "", "ends after"},
    };
    // An empty rows field marks a refusal whose message must contain mention; ADD_FAILURE records
    // a text that was wrongly accepted.
    for (const GrfTextCase &c : cases) {
        SCOPED_TRACE(c.text);
        if (c.rows.empty()) {
            try {
                emulator::grfTextPicture(c.text, c.total, c.rowBytes);
                ADD_FAILURE() << "accepted";
            } catch (const GraphicError &error) {
                EXPECT_NE(std::string(error.what()).find(c.mention), std::string::npos) << error.what();
            }
        } else {
            EXPECT_EQ(emulator::grfTextPicture(c.text, c.total, c.rowBytes).rows(),
                      std::vector<uint8_t>(c.rows.begin(), c.rows.end()));
        }
    }
}

TEST(Crc16, IsTheXmodemVariant) {
    EXPECT_EQ(emulator::crc16Xmodem("123456789"), 0x31C3);
    // An empty input giving 0 shows that the CRC starts from 0.
    EXPECT_EQ(emulator::crc16Xmodem(""), 0x0000);
    EXPECT_EQ(emulator::crc16Xmodem("A"), 0x58E5);
}

TEST(Base64WithCrc, TheCrcOfTheTextIsChecked) {
    EXPECT_EQ(emulator::decodeBase64WithCrc(base64WithCrc("ABC")), "ABC");
    // "QUJD" has the CRC 0x5CF6, taken in either case of its digits.
    EXPECT_EQ(emulator::crc16Xmodem("QUJD"), 0x5CF6);
    EXPECT_EQ(emulator::decodeBase64WithCrc("QUJD:5cf6"), "ABC");
    // Refused in turn: a wrong CRC, none at all, one digit short, one digit too many, a character
    // outside Base64, and non-hex digits.
    for (const char *bad : {"QUJD:5CF7", "QUJD", "QUJD:5CF", "QUJD:5CF66", "QU*D:5CF6", "QUJD:XYZW"})
        EXPECT_THROW(emulator::decodeBase64WithCrc(bad), GraphicError) << bad;
}

TEST(GraphicFile, BrokenOrMisstatedFilesAreRefused) {
    // Each case pairs a damaged or mislabelled file with a word its error must contain: a cut BMP,
    // a PCX passed as BMP, extra and missing PCX bytes, a BMP passed as PCX, a corrupted PNG, text
    // passed as PNG, and an unsupported format.
    std::string shortBmp = bmpFile(kArt);
    shortBmp.pop_back();  // one byte less than its header says
    // One byte beyond the file's end must be refused as data that follows it.
    std::string longPcx = pcxFile(kArt) + "x";
    std::string shortPcx = pcxFile(kArt);
    shortPcx.resize(shortPcx.size() - 2);
    std::string png = pngFile(kArt);
    png[40] = char(png[40] ^ 0x55);  // the dots no longer match their checksum
    const FileCase cases[] = {
        {"bytes", "BMP", shortBmp},           {"BMP", "BMP", pcxFile(kArt)},
        {"follow", "PCX", longPcx},           {"end after", "PCX", shortPcx},
        {"PCX", "PCX", bmpFile(kArt)},        {"PNG", "PNG", png},
        {"PNG", "PNG", "not a png"},          {"format", "TIFF", bmpFile(kArt)},
    };
    // A file that decodes counts as a failure; otherwise the message must contain the label.
    for (const FileCase &c : cases) {
        try {
            emulator::graphicPicture(c.format, c.file);
            ADD_FAILURE() << c.format << " accepted";
        } catch (const GraphicError &error) {
            EXPECT_NE(std::string(error.what()).find(c.label), std::string::npos) << error.what();
        }
    }
}

TEST(GraphicFile, HeadersThatAskForHugePicturesAreRefusedBeforeAllocating) {
    std::string bmp = bmpFile(kArt);
    // Bytes 18 to 20 and 22 to 24 are the low bytes of the BMP header's width and height, each set
    // to 65,535, so the picture would hold about 4.3 billion dots.
    bmp[18] = '\xFF', bmp[19] = '\xFF', bmp[20] = '\x00';  // 65,535 dots wide
    bmp[22] = '\xFF', bmp[23] = '\xFF', bmp[24] = '\x00';
    EXPECT_THROW(emulator::bmpPicture(bmp), GraphicError);
    std::string pcx = pcxFile(kArt);
    // In the PCX header, bytes 8 to 11 set the maximum x and y to 65,535, and bytes 66 and 67 set
    // the bytes per row to 0x1FFF.
    pcx[8] = '\xFF', pcx[9] = '\xFF', pcx[10] = '\xFF', pcx[11] = '\xFF', pcx[66] = '\xFF', pcx[67] = '\x1F';
    EXPECT_THROW(emulator::pcxPicture(pcx), GraphicError);
    // A stated total of 2^40 bytes, about a terabyte, must be refused however short the text is.
    EXPECT_THROW(emulator::grfTextPicture("F", uint64_t(1) << 40, 100), GraphicError);
}

// Downloads of KDXZ built by hand: each stored graphic carries its picture; a misstated one
// is rejected with its reason and not stored.
struct DownloadCase {
    std::string label;
    std::string stream;
    std::string name;     // stored under this name, or rejected
    bool stored;
    std::string mention;  // a word of the rejection
};

void PrintTo(const DownloadCase &c, std::ostream *out) { *out << c.label; }

// Stored as LOGO.GRF, with the total and the row bytes stated before the text, so that either can
// be made to disagree with it.
std::string grfDownload(const std::string &text, size_t total, size_t rowBytes) {
    return "~DGR:LOGO.GRF," + std::to_string(total) + "," + std::to_string(rowBytes) + "," + text;
}

// The file size is stated apart from the Base64 text it is taken from, and rowBytes can be set
// wrong.
std::string pngDownload(const std::string &file, const std::string &text, size_t rowBytes) {
    return "~DYR:LOGO,P,P," + std::to_string(file.size()) + "," + std::to_string(rowBytes) + ",:B64:" + text;
}

// The announced size is a separate argument so that it can differ from the file's length.
std::string bmpDownload(const std::string &file, size_t announced) {
    return "~DYR:LOGO,B,B," + std::to_string(announced) + ",," + file;
}

// Attaches a given CRC text, for the cases whose checksum must not match.
std::string withCrc(const std::string &file, const char *crc) { return base64(file) + ":" + crc; }

const std::string kRows = grfRows(kArt);
const std::string kPng = pngFile(kArt);
const std::string kBmp = bmpFile(kArt);

class KdxzGraphicDownload : public ::testing::TestWithParam<DownloadCase> {};

TEST_P(KdxzGraphicDownload, StoresThePictureOrRejectsWithTheReason) {
    const DownloadCase &c = GetParam();
    emulator::Options options;
    emulator::Printer printer(options);
    deliver(printer, c.stream + "^XA^HWR:*.*^XZ");
    // deliver waits until the printer has used the whole stream, so the object and the rejections
    // are final when read.
    const auto stored = printer.object(Memory::Ram, c.name);
    if (c.stored) {
        // On failure the first rejection's reason is shown.
        ASSERT_TRUE(stored) << (printer.rejections().empty() ? "" : printer.rejections()[0].reason);
        // A GRF picture is 16 dots wide from its two row bytes, so it is compared with grfPicture
        // rather than with the art.
        EXPECT_EQ(stored->picture, c.name.ends_with(".GRF") ? emulator::grfPicture(kRows, 2) : pictureOf(kArt));
        EXPECT_TRUE(printer.rejections().empty());
    } else {
        EXPECT_FALSE(stored);
        // A rejected download leaves exactly one rejection, recorded under the name it would have
        // had.
        ASSERT_EQ(printer.rejections().size(), 1u);
        EXPECT_EQ(printer.rejections()[0].object, c.name);
        EXPECT_NE(printer.rejections()[0].reason.find(c.mention), std::string::npos) << printer.rejections()[0].reason;
    }
}

// grfPlain spells the art's rows in hex, 10 bytes at 2 a row; grfShorter gives 8 digits (4 bytes)
// and grfLonger 22 (11 bytes); grfRagged states 9 bytes, not whole rows of 2; the PNG cases
// misstate the CRC, the size, the row bytes or the format; the last BMP carries 2 bytes more than
// its header says.
INSTANTIATE_TEST_SUITE_P(
    Cases, KdxzGraphicDownload,
    ::testing::Values(
        DownloadCase{"grfEmpty", grfDownload("", 0, 2), "LOGO.GRF", false, "no dots"},
        DownloadCase{"grfPlain", grfDownload("C020\r\nA060\r\n90A0\r\n8F20\r\n0020\r\n", 10, 2), "LOGO.GRF", true, ""},
        DownloadCase{"grfShorter", grfDownload("C020A060", 10, 2), "LOGO.GRF", false, "ends after 4 of its 10 bytes"},
        DownloadCase{"grfLonger", grfDownload("C020A06090A08F200020FF", 10, 2), "LOGO.GRF", false, "past its 10 bytes"},
        DownloadCase{"grfRagged", grfDownload("C020A06090A08F2000", 9, 2), "LOGO.GRF", false, "whole rows"},
        DownloadCase{"png", pngDownload(kPng, base64WithCrc(kPng), 2), "LOGO.PNG", true, ""},
        DownloadCase{"pngBadCrc", pngDownload(kPng, withCrc(kPng, "0000"), 2), "LOGO.PNG", false, "CRC"},
        DownloadCase{"pngNoCrc", pngDownload(kPng, base64(kPng), 2), "LOGO.PNG", false, "CRC"},
        DownloadCase{"pngSizeMisstated", "~DYR:LOGO,P,P,9,2,:B64:" + base64WithCrc(kPng), "LOGO.PNG", false, "announces 9"},
        DownloadCase{"pngRowsMisstated", pngDownload(kPng, base64WithCrc(kPng), 3), "LOGO.PNG", false, "bytes a row"},
        DownloadCase{"pngNotPng", pngDownload(kBmp, base64WithCrc(kBmp), 2), "LOGO.PNG", false, "PNG"},
        DownloadCase{"bmp", bmpDownload(kBmp, kBmp.size()), "LOGO.BMP", true, ""},
        DownloadCase{"bmpLongerThanItsHeader", bmpDownload(kBmp + "xy", kBmp.size() + 2), "LOGO.BMP", false, "BMP file header"}),
    [](const auto &info) { return info.param.label; });

TEST(GraphicDownload, EveryLanguageStoresThePictureOfItsFormats) {
    struct Case {
        std::string language, stream, name;
        Memory memory;
    };
    // A white-first PCX and an 8-bit white-first BMP make every language go through its palette.
    const std::string pcx = pcxFile(kArt, PcxStyle::WhiteFirst);
    const std::string bmp = bmpFile(kArt, {.bits = 8, .whiteFirst = true});
    uint32_t sum = 0;
    for (char byte : pcx) sum += uint8_t(byte);
    char frame[40];
    // The KDXC frame states the size in 8 hex digits and a checksum that brings the 16-bit byte
    // sum to zero: a sum of 0x1234 gives 0xEDCC, since 0x1234 + 0xEDCC = 0x10000.
    std::snprintf(frame, sizeof frame, "%08zX\r\n%04X\r\n", pcx.size(), (0x10000 - (sum & 0xFFFF)) & 0xFFFF);
    // The "\x01" "D" split keeps D out of the hex escape, which would otherwise read \x01D as a
    // single character.
    const Case cases[] = {
        {"KDXT", "~DYE:LOGO,B,X," + std::to_string(pcx.size()) + ",," + pcx, "LOGO.PCX", Memory::Flash},
        {"KDXT", "~DYR:LOGO,B,B," + std::to_string(bmp.size()) + ",," + bmp, "LOGO.BMP", Memory::Ram},
        {"KDXA", "\x01" "D\r\n\x02IBPLOGO\r" + pcx, "LOGO", Memory::Flash},
        {"KDXA", "\x01" "D\r\n\x02IABLOGO\r" + bmp, "LOGO", Memory::Ram},
        {"KDXC", "! CISDF\r\nLOGO.PCX\r\n" + std::string(frame) + pcx, "LOGO.PCX", Memory::Flash},
        {"KDXE", "GK\"LOGO\"\r\nGM\"LOGO\"" + std::to_string(pcx.size()) + "\r\n" + pcx, "LOGO", Memory::Flash},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language + " " + c.name);
        emulator::Options options;
        options.language = c.language;
        emulator::Printer printer(options);
        deliver(printer, c.stream);
        const auto stored = printer.object(c.memory, c.name);
        ASSERT_TRUE(stored) << (printer.rejections().empty() ? "" : printer.rejections()[0].reason);
        EXPECT_EQ(stored->picture, pictureOf(kArt));
    }
}

TEST(GraphicDownload, AFileThatDoesNotDecodeIsRejectedInEveryLanguage) {
    const std::string junk = "0123456789";
    const std::string bmpJunk = "BM" + std::string("\x3A\0\0\0", 4) + std::string(52, '\0');  // 58 bytes, no dots
    struct Case {
        std::string language, stream, name;
    };
    // The KDXC frame is itself correct: 0000000A is the 10 bytes of junk, and FDF3 is 0x10000
    // minus their sum, 10 × 48 + 45 = 525 = 0x20D, so only the decoding fails.
    const Case cases[] = {
        {"KDXZ", "~DYR:LOGO,B,X,10,," + junk, "LOGO.PCX"},
        {"KDXA", "\x02IABLOGO\r" + bmpJunk, "LOGO"},
        {"KDXC", "! CISDF\r\nLOGO.PCX\r\n0000000A\r\nFDF3\r\n" + junk, "LOGO.PCX"},
        {"KDXE", "GM\"LOGO\"10\r\n" + junk, "LOGO"},
    };
    for (const Case &c : cases) {
        emulator::Options options;
        options.language = c.language;
        emulator::Printer printer(options);
        deliver(printer, c.stream);
        // Neither memory may hold anything, and the single rejection names the object.
        EXPECT_TRUE(printer.objects(Memory::Ram).empty() && printer.objects(Memory::Flash).empty()) << c.language;
        ASSERT_EQ(printer.rejections().size(), 1u) << c.language;
        EXPECT_EQ(printer.rejections()[0].object, c.name);
    }
}

TEST(AddedGraphic, IsDecodedUnlessItIsGrfOrBroken) {
    emulator::Options options;
    emulator::Printer printer(options);
    // addObject decodes a graphic from its stated format when no picture is given; junk is still
    // stored, without a picture.
    ASSERT_TRUE(printer.addObject(Memory::Flash, {"A.PCX", emulator::ObjectKind::Graphic, "PCX", pcxFile(kArt)}));
    ASSERT_TRUE(printer.addObject(Memory::Flash, {"B.PCX", emulator::ObjectKind::Graphic, "PCX", "junk"}));
    ASSERT_TRUE(printer.addObject(Memory::Flash, {"C.GRF", emulator::ObjectKind::Graphic, "GRF", kRows}));
    ASSERT_TRUE(printer.addObject(Memory::Flash,
                                  {"D.GRF", emulator::ObjectKind::Graphic, "GRF", kRows, emulator::grfPicture(kRows, 2)}));
    EXPECT_EQ(printer.object(Memory::Flash, "A.PCX")->picture, pictureOf(kArt));
    EXPECT_FALSE(printer.object(Memory::Flash, "B.PCX")->picture);
    EXPECT_FALSE(printer.object(Memory::Flash, "C.GRF")->picture) << "GRF rows need their width";
    EXPECT_EQ(printer.object(Memory::Flash, "D.GRF")->picture->height(), 5u);
}

}  // namespace
}  // namespace emulator_test
