// How each language's interpreter lays out a label, through print jobs written by hand for a
// font the language's module made: magnification, turns and origins, copies, text encodings,
// and what a label cannot show (a font or graphic not stored, a character the font lacks, a
// command outside the interpreted set), which leaves nothing and is reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>

#include "tests/emulator/emulator_client.h"
#include "tests/emulator/language_traits.h"
#include "tests/emulator/module_client.h"
#include "tests/emulator/sample_payloads.h"
#include "tests/emulator/stored_glyphs.h"
#include "tools/printer-emulator/graphic_decoding.h"

namespace emulator_test {
namespace {

using emulator::Memory;
using emulator::ObjectKind;
using emulator::Picture;
using emulator::Printer;

// Checks how each language's interpreter lays out a label from hand-written print jobs.
// printerWithFont stores a font of three distinct glyphs made by the language's module,
// labelsAfter sends a job and waits for the labels, and each test compares the resulting pictures
// with ones built from the stored glyphs. Rejections are read as the printer's report of what it
// could not draw. Tests for a language whose module is not built are skipped. kLabelHeight is used
// as the label's height in dots, to turn KDXA's rows, which count up from the bottom, into
// top-down rows.
constexpr int64_t kLabelHeight = 1218;

// Three 8 x 8 glyphs for A, B and C, each different.
SampleFont distinctFont(const LanguageTraits &traits) {
    // Glyph g has row g filled with 0xF0, and every other row holds one dot shifted by 3·g
    // positions, plus bit 0x01. Example: row 0 of glyph 0 is 0x80|0xF0 = 0xF0, while row 0 of
    // glyph 1 is 0x10|0x01 = 0x11. Because no two glyphs match and none is symmetric, a wrong
    // order, turn or magnification changes the picture.
    SampleFont font;
    font.name = wide(traits.fontName);
    for (size_t glyph = 0; glyph < 3; ++glyph)
        for (size_t row = 0; row < 8; ++row)
            font.glyphs[glyph * 8 + row] = uint8_t((0x80 >> ((row + glyph * 3) % 8)) | (row == glyph ? 0xF0 : 0x01));
    return font;
}

// Searches the known languages one by one and throws for a name it does not know, so a mistyped
// case fails loudly instead of using the wrong traits.
const LanguageTraits &traitsOf(const std::string &language) {
    for (const LanguageTraits &traits : allLanguages())
        if (traits.language == language) return traits;
    throw std::runtime_error("no language " + language);
}

// A printer of the language holding the distinct font in FLASH.
std::unique_ptr<Printer> printerWithFont(const std::string &language, emulator::Options options = {}) {
    // options is taken by value, so setting the language here leaves the caller's copy unchanged.
    options.language = language;
    auto printer = std::make_unique<Printer>(options);
    const LanguageTraits &traits = traitsOf(language);
    // Builds the font's download through the language's module and delivers it. If the module
    // gives no stream, the failure is recorded and the printer comes back without the font.
    const auto stream = ModuleClient(language).bitmapFont(distinctFont(traits), 1);
    EXPECT_TRUE(stream);
    if (stream) deliver(*printer, *stream);
    EXPECT_TRUE(printer->object(Memory::Flash, traits.fontFileName(traits.fontName)));
    return printer;
}

// Waits up to 5 s until at least `labels` labels exist, then returns all of them. More labels than
// asked for can come back, so callers check the size themselves.
std::vector<Picture> labelsAfter(Printer &printer, const std::string &job, size_t labels = 1) {
    deliver(printer, job);
    EXPECT_TRUE(printer.waitUntil([&] { return printer.labels().size() >= labels; }, 5s));
    return printer.labels();
}

// Puts each rejection on its own "object: reason" line, for failure messages.
std::string rejectionsOf(const Printer &printer) {
    std::string text;
    for (const emulator::Rejection &rejection : printer.rejections()) text += rejection.object + ": " + rejection.reason + "\n";
    return text;
}

// One layout case. across and down are the magnification factors, quarters counts clockwise
// quarter turns, and label also names the generated test.
struct LayoutCase {
    std::string label;
    std::string language;
    std::string job;
    uint32_t across, down;  // factors
    int quarters;           // clockwise
    int64_t x, y;           // the box's left, and its top (or with fromBottom its lower side's row)
    bool fromBottom = false;
};

void PrintTo(const LayoutCase &c, std::ostream *out) { *out << c.label; }

class LabelLayout : public ::testing::TestWithParam<LayoutCase> {};

// The expected box is the run A, B, C scaled and then turned, in that order, so across always
// scales the run's unturned width. Example for KDXA_factors: if glyphRun puts the three 8-dot
// glyphs side by side, 24 × 8 scaled by 2 and 3 is 48 × 24, so the top is 1218 − 6 − 24 = 1188.
TEST_P(LabelLayout, PlacesTheGlyphsByTheLanguagesRules) {
    const LayoutCase &c = GetParam();
    if (!moduleAvailable(c.language)) GTEST_SKIP() << moduleFile(c.language) << " is not built";
    auto printer = printerWithFont(c.language);
    const LanguageTraits &traits = traitsOf(c.language);
    const emulator::StoredObject font = *printer->object(Memory::Flash, traits.fontFileName(traits.fontName));
    const std::vector<Picture> labels = labelsAfter(*printer, c.job);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_TRUE(printer->rejections().empty()) << rejectionsOf(*printer);
    const Picture box = turnedClockwise(scaledBy(glyphRun(font, {'A', 'B', 'C'}), c.across, c.down), c.quarters);
    const int64_t top = c.fromBottom ? kLabelHeight - c.y - box.height() : c.y;
    EXPECT_EQ(labels[0], labelWith(box, c.x, top));
}

// The STX control byte that starts each KDXA job in these cases.
const std::string kStx = "\x02";

// The factors in the KDXZ cases are the dot sizes divided by the 8-dot cell and rounded down. For
// ^CFJ,20,47 this gives 47/8 = 5 across and 20/8 = 2 down, while 7,7 would give 0, which is raised
// to 1. A height alone (^AJR,24) sets both factors to 3. KDXT's 270 and KDXC's T90 both count as
// three clockwise quarters. KDXC's header offset of 10 moves x from 5 to 15.
INSTANTIATE_TEST_SUITE_P(
    Languages, LabelLayout,
    ::testing::Values(
        // KDXZ: ^FO is the box's top left corner; sizes divided by the 8 x 8 cell.
        LayoutCase{"KDXZ_default_size", "KDXZ", "^XA^CWJ,E:FONT.TTF^CFJ,16,16^FO5,6^FDABC^FS^XZ", 2, 2, 0, 5, 6},
        LayoutCase{"KDXZ_rounded_down", "KDXZ", "^XA^CWJ,E:FONT.TTF^CFJ,20,47^FO5,6^FDABC^FS^XZ", 5, 2, 0, 5, 6},
        LayoutCase{"KDXZ_at_least_one", "KDXZ", "^XA^CWJ,E:FONT.TTF^FO5,6^AJN,7,7^FDABC^FS^XZ", 1, 1, 0, 5, 6},
        LayoutCase{"KDXZ_height_only_turned", "KDXZ", "^XA^CWJ,E:FONT.TTF^FO5,6^AJR,24^FDABC^FS^XZ", 3, 3, 1, 5, 6},
        LayoutCase{"KDXZ_by_name_inverted", "KDXZ", "^XA^FO5,6^A@I,16,8,E:FONT.TTF^FDABC^FS^XZ", 1, 2, 2, 5, 6},
        LayoutCase{"KDXZ_no_origin_no_size", "KDXZ", "^XA^CWK,E:FONT.TTF^CFK^FDABC^FS^XZ", 1, 1, 0, 0, 0},
        // KDXT: TEXT x,y is the box's top left corner; the factors are given.
        LayoutCase{"KDXT_factors", "KDXT", "CLS\r\nTEXT 5,6,\"FONT.TTF\",0,3,2,\"ABC\"\r\nPRINT 1\r\n", 3, 2, 0, 5, 6},
        LayoutCase{"KDXT_turned", "KDXT", "CLS\r\nTEXT 5,6,\"FONT.TTF\",270,1,1,\"ABC\"\r\nPRINT 1\r\n", 1, 1, 3, 5, 6},
        // KDXA: rows count up from the bottom edge to the box's lower side.
        LayoutCase{"KDXA_factors", "KDXA", kStx + "L\r1923A0000060005ABC\rE\r", 2, 3, 0, 5, 6, true},
        LayoutCase{"KDXA_turned", "KDXA", kStx + "L\rN\r4911A0000060005ABC\rQ0001\rE\r", 1, 1, 1, 5, 6, true},
        LayoutCase{"KDXA_turned_back", "KDXA", kStx + "L\r2911A0000060005ABC\rE\r", 1, 1, 3, 5, 6, true},
        // KDXC: the size field leaves a stored font at its cell; the offset moves x.
        LayoutCase{"KDXC_cell", "KDXC", "\r\n! 0 200 200 300 1\r\nT FONT.FNT 7 5 6 ABC\r\nPRINT\r\n", 1, 1, 0, 5, 6},
        LayoutCase{"KDXC_offset_turned", "KDXC", "! 10 200 200 300 1\r\nT90 FONT.FNT 0 5 6 ABC\r\nPRINT\r\n", 1, 1, 3, 15, 6},
        // KDXE: A x,y is the box's top left corner; the factors are given.
        LayoutCase{"KDXE_factors", "KDXE", "N\r\nA5,6,0,a,2,3,N,\"ABC\"\r\nP1\r\n", 2, 3, 0, 5, 6},
        LayoutCase{"KDXE_turned", "KDXE", "N\r\nA5,6,2,a,1,1,N,\"ABC\"\r\nP1\r\n", 1, 1, 2, 5, 6}),
    [](const auto &info) { return info.param.label; });

// With the reverse flag, every dot of the box is the opposite of the run's dot. So the ink on the
// label equals the box's area minus the run's ink, which also shows that nothing is drawn outside
// the box. KDXE names the stored font "a".
TEST(LabelLayout, ReversePrintingInvertsTheBox) {
    if (!moduleAvailable("KDXE")) GTEST_SKIP();
    auto printer = printerWithFont("KDXE");
    const Picture label = labelsAfter(*printer, "N\r\nA5,6,0,a,1,1,R,\"ABC\"\r\nP1\r\n").at(0);
    const Picture run = glyphRun(*printer->object(Memory::Flash, "a"), {'A', 'B', 'C'});
    EXPECT_EQ(label.inkCount(), uint64_t(run.width()) * run.height() - run.inkCount());
    for (uint32_t y = 0; y < run.height(); ++y)
        for (uint32_t x = 0; x < run.width(); ++x) ASSERT_NE(label.ink(5 + x, 6 + y), run.ink(x, y)) << x << "," << y;
}

// A job paired with the number of identical labels it should produce.
struct CopiesCase {
    std::string language, job;
    size_t labels;
};

// Expected counts: KDXT's PRINT 2,2 gives 2 × 2 = 4, KDXA's Q0003 gives 3, KDXC's header count and
// KDXE's P2 give 2, and the KDXZ job gives 1. Every copy must equal the first and carry ink. A
// language whose module is not built is skipped with continue, so the other cases still run.
TEST(LabelCopies, EachCopyIsALabel) {
    const CopiesCase cases[] = {
        {"KDXZ", "^XA^CWJ,E:FONT.TTF^CFJ^FO5,6^FDABC^FS^XZ", 1},
        {"KDXT", "TEXT 5,6,\"FONT.TTF\",0,1,1,\"ABC\"\r\nPRINT 2,2\r\n", 4},
        {"KDXA", kStx + "L\r1911A0000060005ABC\rQ0003\rE\r", 3},
        {"KDXC", "! 0 200 200 300 2\r\nT FONT.FNT 0 5 6 ABC\r\nPRINT\r\n", 2},
        {"KDXE", "N\r\nA5,6,0,a,1,1,N,\"ABC\"\r\nP2\r\n", 2},
    };
    for (const CopiesCase &c : cases) {
        if (!moduleAvailable(c.language)) continue;
        auto printer = printerWithFont(c.language);
        const std::vector<Picture> labels = labelsAfter(*printer, c.job, c.labels);
        ASSERT_EQ(labels.size(), c.labels) << c.language;
        for (const Picture &label : labels) EXPECT_EQ(label, labels[0]) << c.language;
        EXPECT_GT(labels[0].inkCount(), 0u) << c.language;
    }
}

// A count of 5000 stops at 100 labels. labelsAfter waits for those 100, and one rejection must
// quote the requested count.
TEST(LabelCopies, AHugeCountIsCappedAndSaysSo) {
    if (!moduleAvailable("KDXE")) GTEST_SKIP();
    auto printer = printerWithFont("KDXE");
    EXPECT_EQ(labelsAfter(*printer, "N\r\nA5,6,0,a,1,1,N,\"A\"\r\nP5000\r\n", 100).size(), 100u);
    ASSERT_EQ(printer->rejections().size(), 1u);
    EXPECT_NE(printer->rejections()[0].reason.find("5000 copies"), std::string::npos);
}

// What a drawing failure must report: the object named, which is empty for the printer's built-in
// fonts, and a phrase from the reason.
struct MissingCase {
    std::string language, job;
    std::string object;   // what the report names
    std::string mention;  // a word of the reason
};

// A font or graphic that is not stored, or a character the font lacks, leaves nothing; the
// rest of the label is drawn all the same.
TEST(LabelProblems, WhatCannotBeShownLeavesNothingAndIsReported) {
    // Each job refers to something absent: a font or graphic name that was never stored, a stored
    // font asked for in RAM, or a built-in font (^CFA, a KDXA font field, KDXE font 3), which
    // names no object.
    const MissingCase cases[] = {
        {"KDXZ", "^XA^CWJ,E:GONE.TTF^CFJ,8,8^FO5,6^FDABC^FS^XZ", "GONE.TTF", "not stored in FLASH"},
        {"KDXZ", "^XA^CWJ,R:FONT.TTF^CFJ,8,8^FO5,6^FDABC^FS^XZ", "FONT.TTF", "not stored in RAM"},
        {"KDXZ", "^XA^CFA,8,8^FO5,6^FDABC^FS^XZ", "", "printer's own"},
        {"KDXZ", "^XA^FO5,6^IME:GONE.GRF^FS^XZ", "GONE.GRF", "graphic that is not stored"},
        {"KDXT", "TEXT 5,6,\"GONE.TTF\",0,1,1,\"ABC\"\r\nPRINT 1\r\n", "GONE.TTF", "font that is not stored"},
        {"KDXT", "PUTPCX 5,6,\"GONE.PCX\"\r\nPRINT 1\r\n", "GONE.PCX", "graphic that is not stored"},
        {"KDXA", kStx + "L\r1911B0000060005ABC\rE\r", "B00", "font that is not stored"},
        {"KDXA", kStx + "L\r1211000000600050ABC\rE\r", "", "printer's own"},
        {"KDXC", "! 0 200 200 300 1\r\nT GONE.FNT 0 5 6 ABC\r\nPRINT\r\n", "GONE.FNT", "font that is not stored"},
        {"KDXC", "! 0 200 200 300 1\r\nPCX 5 6 !<GONE.PCX\r\nPRINT\r\n", "GONE.PCX", "graphic that is not stored"},
        {"KDXE", "N\r\nA5,6,0,z,1,1,N,\"ABC\"\r\nP1\r\n", "z", "font that is not stored"},
        {"KDXE", "N\r\nA5,6,0,3,1,1,N,\"ABC\"\r\nP1\r\n", "", "printer's own"},
        {"KDXE", "N\r\nGG5,6,\"GONE\"\r\nP1\r\n", "GONE", "graphic that is not stored"},
    };
    // SCOPED_TRACE tags every failure with the job. A label must still come out, completely blank,
    // with exactly one rejection.
    for (const MissingCase &c : cases) {
        SCOPED_TRACE(c.language + " " + c.job);
        if (!moduleAvailable(c.language)) continue;
        auto printer = printerWithFont(c.language);
        const std::vector<Picture> labels = labelsAfter(*printer, c.job);
        ASSERT_EQ(labels.size(), 1u) << "the label is printed, empty";
        EXPECT_EQ(labels[0].inkCount(), 0u);
        ASSERT_EQ(printer->rejections().size(), 1u) << rejectionsOf(*printer);
        EXPECT_EQ(printer->rejections()[0].object, c.object);
        EXPECT_NE(printer->rejections()[0].reason.find(c.mention), std::string::npos) << printer->rejections()[0].reason;
    }
}

// The font holds only A, B and C, so Z (0x5A) is dropped and B is drawn right after A with no gap.
// The reason must give the missing code in hex.
TEST(LabelProblems, ACharacterTheFontLacksIsLeftOutAndTheRestClosesUp) {
    if (!moduleAvailable("KDXZ")) GTEST_SKIP();
    auto printer = printerWithFont("KDXZ");
    const Picture label = labelsAfter(*printer, "^XA^CWJ,E:FONT.TTF^CFJ,8,8^FO5,6^FDAZB^FS^XZ").at(0);
    const emulator::StoredObject font = *printer->object(Memory::Flash, "FONT.TTF");
    EXPECT_EQ(label, labelWith(glyphRun(font, {'A', 'B'}), 5, 6));
    ASSERT_EQ(printer->rejections().size(), 1u);
    EXPECT_EQ(printer->rejections()[0].object, "FONT.TTF");
    EXPECT_NE(printer->rejections()[0].reason.find("0x5A"), std::string::npos) << printer->rejections()[0].reason;
}

// Each job puts one command outside the interpreted set before the text. That command must be
// named in the one rejection, while the text field is still drawn.
TEST(LabelProblems, CommandsOutsideTheSetAreReportedAndTheFieldsStillDrawn) {
    struct Case {
        std::string language, job, command;
    };
    const Case cases[] = {
        {"KDXZ", "^XA^CWJ,E:FONT.TTF^CFJ,8,8^FO5,6^GB100,100,3^FS^FO5,6^FDABC^FS^XZ", "^GB"},
        {"KDXT", "SIZE 4,3\r\nTEXT 5,6,\"FONT.TTF\",0,1,1,\"ABC\"\r\nPRINT 1\r\n", "SIZE 4,3"},
        {"KDXA", kStx + "L\r1911A0000060005ABC\r1a6210000300030123\rE\r", "1a62100"},
        {"KDXC", "! 0 200 200 300 1\r\nBOX 0 0 10 10 1\r\nT FONT.FNT 0 5 6 ABC\r\nPRINT\r\n", "BOX 0 0"},
        {"KDXE", "N\r\nLO5,6,100,2\r\nA5,6,0,a,1,1,N,\"ABC\"\r\nP1\r\n", "LO5,6"},
    };
    for (const Case &c : cases) {
        if (!moduleAvailable(c.language)) continue;
        auto printer = printerWithFont(c.language);
        const LanguageTraits &traits = traitsOf(c.language);
        const emulator::StoredObject font = *printer->object(Memory::Flash, traits.fontFileName(traits.fontName));
        const Picture label = labelsAfter(*printer, c.job).at(0);
        const Picture run = glyphRun(font, {'A', 'B', 'C'});
        // KDXA's row counts up from the bottom, so its top is kLabelHeight − 6 − the run's height,
        // as in the layout cases.
        EXPECT_EQ(label, labelWith(run, 5, c.language == "KDXA" ? kLabelHeight - 6 - run.height() : 6)) << c.language;
        ASSERT_EQ(printer->rejections().size(), 1u) << c.language << "\n" << rejectionsOf(*printer);
        EXPECT_NE(printer->rejections()[0].reason.find(c.command), std::string::npos) << printer->rejections()[0].reason;
    }
}

// A small indexed font of one range, for text encodings: `codes` from `first`, each glyph
// 8 x 8 dots of its own.
emulator::StoredObject indexedFont(const std::string &name, uint32_t first, uint32_t count, bool unicode) {
    // Builds the font's bytes directly, without a module. put writes `bytes` bytes of value,
    // lowest first. Layout: a 56-byte header, one 8-byte range record at 56 (first code, last
    // code, index offset), a 4-byte entry per glyph at 64, then 8 bytes per glyph. Example: with
    // count 2 the glyphs start at 72 and the payload is 88 bytes.
    std::string payload(56, '\0');
    auto put = [&](size_t at, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) payload[at + size_t(i)] = char((value >> (8 * i)) & 0xFF);
    };
    const uint32_t index = 56 + 8, glyphs = index + 4 * count;
    put(0, 56, 1), put(1, unicode ? 1 : 0, 1), put(2, 1, 1), put(4, count, 4), put(8, 8, 2), put(10, 8, 2);
    put(16, 56, 4), put(20, glyphs, 4), put(24, 4, 4), put(28, index, 4), put(32, 1, 4);
    // The buffer is grown only after the header fields are written. It must grow before the range
    // record at 56 and the index are written, since put indexes the string without bounds checks.
    payload.resize(glyphs + 8 * count);
    put(56, first, 2), put(58, first + count - 1, 2), put(60, index, 4);
    for (uint32_t i = 0; i < count; ++i) {
        // The low part of each entry, 8·i, matches glyph i's byte offset inside the glyph area.
        // The glyph rows form a diagonal moved one dot per glyph, so neighbouring glyphs differ.
        put(index + 4 * i, (8u << 26) | (8 * i), 4);
        for (uint32_t row = 0; row < 8; ++row) payload[glyphs + 8 * i + row] = char(0x80 >> ((i + row) % 8));
    }
    // The total size goes in last, because it is known only after the resize.
    put(52, uint32_t(payload.size()), 4);
    return {name, ObjectKind::BitmapFont, "INDEXED", payload};
}

// The printers are given their fonts directly, so no module is needed and no case is skipped.
// Example: without ^CI28 the bytes C3 and A9 are two codes, so that font spans 0xA9 + 26 = 0xC3.
// With ^CI28, C3 A9 and C3 AA decode to 0xE9 and 0xEA. An empty codes list marks the two-byte font
// case.
TEST(LabelText, EachLanguageReadsItsTextEncoding) {
    struct Case {
        std::string language, font, job;
        emulator::StoredObject stored;
        std::vector<uint32_t> codes;
    };
    const Case cases[] = {
        // UTF-8 with "^CI28"; without it each byte is a code.
        {"KDXZ", "U.TTF", "^XA^CWJ,E:U.TTF^CFJ^CI28^FO5,6^FD\xC3\xA9\xC3\xAA^FS^XZ", indexedFont("U.TTF", 0xE9, 2, true), {0xE9, 0xEA}},
        {"KDXZ", "U.TTF", "^XA^CWJ,E:U.TTF^CFJ^FO5,6^FD\xC3\xA9^FS^XZ", indexedFont("U.TTF", 0xA9, 27, true), {0xC3, 0xA9}},
        // KDXT's code page turns bytes into Unicode characters for a Unicode font.
        {"KDXT", "U.TTF", "CODEPAGE 936\r\nTEXT 5,6,\"U.TTF\",0,1,1,\"\xC4\xE3\"\r\nPRINT 1\r\n", indexedFont("U.TTF", 0x4F60, 1, true), {0x4F60}},
        {"KDXT", "U.TTF", "CODEPAGE 1252\r\nTEXT 5,6,\"U.TTF\",0,1,1,\"\x80\"\r\nPRINT 1\r\n", indexedFont("U.TTF", 0x20AC, 1, true), {0x20AC}},
        // A font of code-page bytes takes a lead byte and its trail as one code it holds.
        {"KDXT", "M.TTF", "TEXT 5,6,\"M.TTF\",0,1,1,\"\xB0\xA1\x41\"\r\nPRINT 1\r\n", indexedFont("M.TTF", 0x41, 1, false), {}},
        {"KDXC", "U.FNT", "! 0 200 200 300 1\r\nENCODING UTF-8\r\nT U.FNT 0 5 6 \xE4\xBD\xA0\r\nPRINT\r\n", indexedFont("U.FNT", 0x4F60, 1, true), {0x4F60}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.job);
        emulator::Options options;
        options.language = c.language;
        Printer printer(options);
        emulator::StoredObject font = c.stored;
        // In the code-page case the font that is stored holds only 0xB0A1. B0 A1 must draw as that
        // one glyph, and the trailing 41, which this font lacks, is the single rejection.
        if (c.codes.empty()) {
            // Two codes: B0A1 and 41.
            font = indexedFont(c.font, 0x41, 1, false);
            emulator::StoredObject wide = indexedFont(c.font, 0xB0A1, 1, false);
            ASSERT_TRUE(printer.addObject(Memory::Flash, wide));
            const Picture label = labelsAfter(printer, c.job).at(0);
            EXPECT_EQ(label, labelWith(glyphRun(wide, {0xB0A1}), 5, 6)) << "the pair is one character; 41 is not in it";
            ASSERT_EQ(printer.rejections().size(), 1u);
            EXPECT_NE(printer.rejections()[0].reason.find("0x41"), std::string::npos);
            continue;
        }
        ASSERT_TRUE(printer.addObject(Memory::Flash, font));
        const Picture label = labelsAfter(printer, c.job).at(0);
        EXPECT_TRUE(printer.rejections().empty()) << rejectionsOf(printer);
        EXPECT_EQ(label, labelWith(glyphRun(font, c.codes), 5, 6));
    }
}

// "\xFF" and "B" are separate literals because "\xFFB" would be read as one hex escape. The
// invalid byte is left out and reported, and A and B are drawn next to each other.
TEST(LabelText, BytesThatAreNoCharacterAreReported) {
    emulator::Options options;
    Printer printer(options);
    ASSERT_TRUE(printer.addObject(Memory::Flash, indexedFont("U.TTF", 0x41, 2, true)));
    const Picture label = labelsAfter(printer, "^XA^CWJ,E:U.TTF^CFJ^CI28^FO5,6^FDA\xFF" "B^FS^XZ").at(0);
    EXPECT_EQ(label, labelWith(glyphRun(indexedFont("U.TTF", 0x41, 2, true), {0x41, 0x42}), 5, 6));
    ASSERT_EQ(printer.rejections().size(), 1u);
    EXPECT_NE(printer.rejections()[0].reason.find("not UTF-8"), std::string::npos);
}

// On a 100 × 50 label, ^XG draws the 20 × 10 graphic magnified 2 × 3 at 40,5, giving 40 × 30,
// which fits. ^IM places it unscaled at 90,45, so only 10 columns and 5 rows remain. The expected
// label merges the cut copy's ink into the magnified one, dot by dot.
TEST(LabelGraphic, IsDrawnMagnifiedAndCutAtTheLabelsEdge) {
    const Art art = patternArt(20, 10);
    emulator::Options options;
    options.labelWidth = 100;
    options.labelHeight = 50;
    Printer printer(options);
    const std::string rows = grfRows(art);
    // Stored in RAM because the job refers to it as R:LOGO.GRF.
    ASSERT_TRUE(printer.addObject(Memory::Ram, {"LOGO.GRF", ObjectKind::Graphic, "GRF", rows, emulator::grfPicture(rows, 3)}));
    const std::vector<Picture> labels = labelsAfter(printer, "^XA^FO40,5^XGR:LOGO.GRF,2,3^FS^FO90,45^IMR:LOGO.GRF^FS^XZ");
    Picture expected = labelWith(scaledBy(pictureOf(art), 2, 3), 40, 5, 100, 50);
    const Picture cut = labelWith(pictureOf(art), 90, 45, 100, 50);
    for (uint32_t y = 0; y < 50; ++y)
        for (uint32_t x = 0; x < 100; ++x)
            if (cut.ink(x, y)) expected.set(x, y);
    EXPECT_EQ(labels.at(0).width(), 100u);
    EXPECT_EQ(labels.at(0), expected);
    EXPECT_TRUE(printer.rejections().empty()) << rejectionsOf(printer);
}

// The graphic is stored as PCX but the job asks for it with PUTBMP. The label comes out blank, and
// the reason must mention the format the command expects.
TEST(LabelGraphic, AGraphicOfAnotherFormatThanTheCommandsIsRefused) {
    emulator::Options options;
    options.language = "KDXT";
    Printer printer(options);
    ASSERT_TRUE(printer.addObject(Memory::Flash, {"LOGO.PCX", ObjectKind::Graphic, "PCX", pcxFile(patternArt(8, 8))}));
    EXPECT_EQ(labelsAfter(printer, "PUTBMP 5,6,\"LOGO.PCX\"\r\nPRINT 1\r\n").at(0).inkCount(), 0u);
    ASSERT_EQ(printer.rejections().size(), 1u);
    EXPECT_NE(printer.rejections()[0].reason.find("BMP"), std::string::npos);
}

TEST(LabelFiles, EachLabelIsWrittenAsANumbered1BitPngAndReported) {
    if (!moduleAvailable("KDXE")) GTEST_SKIP();
    // A nested folder below a parent that is removed first, so the printer has to create more than
    // one missing level.
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "emulator-labels" / "inner";
    std::filesystem::remove_all(folder.parent_path());
    std::mutex mutex;
    std::vector<emulator::Report> reports;
    emulator::Options options;
    options.renderDir = folder;
    // Reports are collected under a lock, which guards the pushes if the callback runs on a thread
    // other than the test's.
    options.report = [&](const emulator::Report &report) {
        std::lock_guard lock(mutex);
        reports.push_back(report);
    };
    auto printer = printerWithFont("KDXE", options);
    // Two copies of the text plus one label whose graphic is not stored make three labels and one
    // rejection.
    const std::vector<Picture> labels = labelsAfter(*printer, "N\r\nA5,6,0,a,1,1,N,\"ABC\"\r\nP2\r\nN\r\nGG0,0,\"NONE\"\r\nP1\r\n", 3);
    ASSERT_EQ(labels.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // The names are zero-padded to four digits. Prefixing "label-000" gives that padding only
        // for numbers 1 to 9.
        const std::filesystem::path file = folder / ("label-000" + std::to_string(i + 1) + ".png");
        std::ifstream in(file, std::ios::binary);
        const std::string png(std::istreambuf_iterator<char>(in), {});
        // A PNG file has an 8-byte signature, then the IHDR chunk with its length, type, 13 data
        // bytes and CRC, which together make 33 bytes. Bytes 24 and 25 are IHDR's bit depth and
        // colour type.
        ASSERT_GT(png.size(), 33u) << file;
        EXPECT_EQ(png[24], 1) << "one bit a dot";
        EXPECT_EQ(png[25], 0) << "grey";
        EXPECT_NE(png.find(std::string("pHYs\0\0\x1F\x38\0\0\x1F\x38\x01", 13)), std::string::npos) << "203 dots per inch";
        EXPECT_EQ(emulator::pngPicture(png), labels[size_t(i)]) << "ink is black";
    }
    std::lock_guard lock(mutex);
    std::vector<std::string> files, rejected;
    // Splits the reports by kind into the label file paths and the other reports, here the single
    // rejection.
    for (const emulator::Report &report : reports)
        (report.kind == emulator::Report::Kind::LabelFile ? files : rejected).push_back(report.text);
    EXPECT_EQ(files, (std::vector<std::string>{(folder / "label-0001.png").string(), (folder / "label-0002.png").string(),
                                               (folder / "label-0003.png").string()}));
    EXPECT_EQ(rejected.size(), 1u) << "the graphic that is not stored";
    std::filesystem::remove_all(folder.parent_path());
}

// A render folder below an ordinary file cannot be created, so the constructor throws before any
// job runs. A label width of 0 is refused in the same way. The file is removed afterwards.
TEST(LabelFiles, AFolderThatCannotBeMadeIsRefusedAtTheStart) {
    const std::filesystem::path file = std::filesystem::path(testing::TempDir()) / "emulator-label-file";
    std::ofstream(file) << "a file";
    emulator::Options options;
    options.renderDir = file / "labels";
    EXPECT_THROW(Printer{options}, emulator::EmulatorError);
    options.renderDir.clear();
    options.labelWidth = 0;
    EXPECT_THROW(Printer{options}, emulator::EmulatorError);
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace emulator_test
