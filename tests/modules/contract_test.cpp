// Rules that every language module keeps: its exports, its bitmap-font options and graphic
// formats, refusals that write nothing, and the capacities of the buffers the host owns.
#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/modules/module_test_support.h"

namespace kdxtest {
namespace {

// What each module accepts, so that one test can reach the same rule in all of them.
struct ModuleTraits {
    // Passed to procedures() and findProcedure(), and used as the test-name suffix.
    const char *name;
    uint8_t selector;          // a memory selector its queries take
    uint8_t kind;              // a query kind it takes
    const char16_t *format;    // a graphic format it takes
    bool unicodeFonts;         // its bitmap fonts use Unicode code tables
    const char16_t *fontType;  // the record type its font test print is chosen by
};

// One row per module. Its fields fill each refusal test with arguments the module accepts, so that
// only the broken argument can cause a refusal.
const ModuleTraits kModules[] = {
    {"KDXZ", 0, 0, u"BMP", true, u"Font"},         {"KDXT", 0, 0, u"BMP", true, u"Font"},
    {"KDXA", 0, 1, u"BMP", false, u"Bitmap Font"}, {"KDXC", 1, 0, u"PCX", true, u"Bitmap Font"},
    {"KDXE", 1, 1, u"PCX", false, u"Bitmap Font"},
};

// Gives each instance its module name as a suffix, for example KDXZ.
std::string moduleName(const ::testing::TestParamInfo<ModuleTraits> &info) { return info.param.name; }
void PrintTo(const ModuleTraits &m, std::ostream *os) { *os << m.name; }

// A small fixed-width font that every module takes: four characters from one row, FLASH.
BitmapFont smallFont(const ModuleTraits &m, std::u16string name) {
    // The code table's kind follows unicodeFonts, so each module gets the table form its fonts
    // use.
    BitmapFont font;
    font.table = m.unicodeFonts ? CodeTable::unicode({{0x41, 4}}) : CodeTable::mbcs({{0x41, 4}});
    font.name = std::move(name);
    font.setting.memory = 1;
    font.setting.fontId = 1;
    font.selectAll();
    font.fixedCells(8, 4);
    return font;
}

class EveryModule : public ::testing::TestWithParam<ModuleTraits> {
protected:
    // Binds the module named by the running parameter.
    const Procedures &module() const { return procedures(GetParam().name); }
};

INSTANTIATE_TEST_SUITE_P(Modules, EveryModule, ::testing::ValuesIn(kModules), moduleName);

// A null from findProcedure means that procedure is not exported.
TEST_P(EveryModule, ExportsAllFifteenProcedures) {
    for (const char *proc :
         {"GetCmdUIProp", "GetExportImgForm", "GetBmpFontLength", "GetBmpFontData", "GetTtfFontLength",
          "GetTtfFontData", "GetGraphicDataLength", "GetGraphicData", "GetModuleMemCmd", "GetModuleMemLen",
          "GetFileQueryCmd", "GetFileQueryResult", "GetFileDelCmd", "GetFileFormatCmd", "GetFilePrintCmd"})
        EXPECT_NE(findProcedure(GetParam().name, proc), nullptr) << proc;
}

// Covers a null reply and a reply with no line end. Both queries must fail and leave their outputs
// alone: -5 stays in freeBytes, and the record list keeps its sentinel count with no record
// written.
TEST_P(EveryModule, RefusesMissingAndUnmarkedReplies) {
    const auto &m = GetParam();
    for (const char *reply : {static_cast<const char *>(nullptr), "garbage without any line end"}) {
        SCOPED_TRACE(reply ? reply : "(no reply)");
        int64_t freeBytes = -5;
        EXPECT_FALSE(module().GetModuleMemLen(m.selector, reply, &freeBytes));
        EXPECT_EQ(freeBytes, -5);

        RecordList records;
        EXPECT_FALSE(module().GetFileQueryResult(m.selector, m.kind, reply, records.data(), records.count()));
        EXPECT_EQ(records.reported(), kLengthSentinel);
        EXPECT_TRUE(records.untouched(0));
    }
}

// Covers a null list with count 1, a zero count and a negative count. Both the delete and the
// format command must be refused without writing.
TEST_P(EveryModule, RefusesMissingOrEmptyRecordLists) {
    const FileRecord one = fileRecord(u"FLASH", u"LOGO.PCX", u"Graphic", u"300");
    struct Case {
        const FileRecord *records;
        int32_t count;
    };
    for (Case c : {Case{nullptr, 1}, Case{&one, 0}, Case{&one, -1}}) {
        SCOPED_TRACE(c.count);
        OutBuffer del, format;
        EXPECT_FALSE(module().GetFileDelCmd(c.records, c.count, del.data(), del.length()));
        EXPECT_TRUE(del.untouched());
        EXPECT_FALSE(module().GetFileFormatCmd(c.records, c.count, format.data(), format.length()));
        EXPECT_TRUE(format.untouched());
    }
}

// Each case breaks the name or the payload while the format and selector stay valid for the
// module.
TEST_P(EveryModule, RefusesGraphicsWithoutNameOrPayload) {
    const auto &m = GetParam();
    const Bytes payload = pattern(40);
    const auto *bytes = reinterpret_cast<const uint8_t *>(payload.data());
    struct Case {
        const char *what;
        const char16_t *name;
        const uint8_t *payload;
        int32_t size;
    };
    for (Case c : {Case{"empty name", u"", bytes, 40}, Case{"no name", nullptr, bytes, 40},
                   Case{"no payload", u"LOGO", nullptr, 40}, Case{"empty payload", u"LOGO", bytes, 0},
                   Case{"negative size", u"LOGO", bytes, -1}}) {
        SCOPED_TRACE(c.what);
        OutBuffer out(1024);
        EXPECT_FALSE(
            module().GetGraphicData(c.name, m.format, m.selector, c.payload, c.size, 0, 0, out.data(), out.length()));
        EXPECT_TRUE(out.untouched());
    }
}

TEST_P(EveryModule, RefusesFontsWithoutGlyphData) {
    BitmapFont font = smallFont(GetParam(), u"a");
    struct Case {
        const uint8_t *glyphs;
        int32_t length;
    };
    // Covers null glyphs with the right length, a zero length and a negative length.
    for (Case c : {Case{nullptr, font.glyphLength()}, Case{font.glyphArg(), 0}, Case{font.glyphArg(), -1}}) {
        SCOPED_TRACE(c.length);
        OutBuffer out(4096);
        EXPECT_FALSE(module().GetBmpFontData(font.rangeArg(), font.settingArg(), font.widths.get(), c.glyphs, c.length,
                                             out.data(), out.length()));
        EXPECT_TRUE(out.untouched());
    }
}

// A module may refuse a 100-unit name. If it builds the font, the reported length must be
// positive.
TEST_P(EveryModule, FontStreamOfALongNameStaysInsideItsBound) {
    BitmapFont font = smallFont(GetParam(), std::u16string(100, u'n'));
    const FontBuild build = buildFont(module(), font);  // checks the bound itself
    if (build.ok) {
        EXPECT_GT(build.out->reported(), 0);
    }
}

TEST_P(EveryModule, GraphicStreamOfALongNameStaysInsideItsBound) {
    const auto &m = GetParam();
    const std::u16string name(200, u'g');
    const Bytes payload = pattern(300);
    int32_t bound = 0;
    // A negative bound is clamped to 0 so the buffer size stays valid.
    module().GetGraphicDataLength(name.c_str(), 300, &bound);
    OutBuffer out(static_cast<std::size_t>(std::max(bound, 0)));
    if (module().GetGraphicData(name.c_str(), m.format, m.selector, reinterpret_cast<const uint8_t *>(payload.data()),
                                300, 0, 0, out.data(), out.length())) {
        EXPECT_TRUE(out.withinRoom());
        // A graphic that is built must end with the 300 raw payload bytes.
        EXPECT_EQ(out.written().substr(out.written().size() - 300), payload);
    } else {
        EXPECT_TRUE(out.untouched());
    }
}

// Deleting more files than a command buffer can name is refused instead of overflowing it.
TEST_P(EveryModule, DeleteCommandBeyondTheCommandCapacityIsRefused) {
    // 300 names of 259 units each cannot fit the default command buffer.
    const std::u16string longName(259, u'N');
    const std::vector<FileRecord> many(300, fileRecord(u"FLASH", longName, GetParam().fontType));
    OutBuffer out;
    EXPECT_FALSE(module().GetFileDelCmd(many.data(), 300, out.data(), out.length()));
    EXPECT_TRUE(out.untouched());
}

TEST_P(EveryModule, DeleteCommandForAFullListOfLongNamesFits) {
    const std::u16string longName(259, u'N');
    const std::vector<FileRecord> full(100, fileRecord(u"FLASH", longName, GetParam().fontType));
    OutBuffer out;
    ASSERT_TRUE(module().GetFileDelCmd(full.data(), 100, out.data(), out.length()));
    EXPECT_TRUE(out.withinRoom());
    // With 100 × 259 = 25,900 units of names alone, the reported length must exceed that, so no
    // name was cut.
    EXPECT_GT(out.reported(), 100 * 259);
}

TEST_P(EveryModule, TestPrintBeyondTheCommandCapacityReportsNothing) {
    PrintInput print;
    // 70,000 units of test text exceed the command buffer. The module must report 0 and leave byte
    // 0 as the sentinel.
    print.testText = std::u16string(70000, u't');
    const PrintSetting setting = print.view();
    const FileRecord record = fileRecord(u"FLASH", u"a", GetParam().fontType);
    OutBuffer out;
    module().GetFilePrintCmd(&record, &setting, out.data(), out.length());
    EXPECT_EQ(out.reported(), 0);
    EXPECT_TRUE(out.withinRoom());
    EXPECT_EQ(out.data()[0], kSentinelByte);
}

// Modules that read the glyph data cell by cell refuse data that ends before the last cell.
class CellReadingModule : public EveryModule {};

// KDXA and KDXE, the two modules whose traits mark non-Unicode font tables.
INSTANTIATE_TEST_SUITE_P(Modules, CellReadingModule, ::testing::Values(kModules[2], kModules[4]), moduleName);

TEST_P(CellReadingModule, RefusesGlyphDataShorterThanItsGlyphs) {
    BitmapFont font = smallFont(GetParam(), u"a");
    OutBuffer out(4096);
    EXPECT_FALSE(module().GetBmpFontData(font.rangeArg(), font.settingArg(), font.widths.get(), font.glyphArg(),
                                         font.glyphLength() - 1, out.data(), out.length()));
    EXPECT_TRUE(out.untouched());
}

// KDXQ is not built, so binding its procedures throws.
TEST(ModuleFiles, AModuleThatIsNotBuiltCannotBeBound) { EXPECT_ANY_THROW(procedures("KDXQ")); }

// ---------------------------------------------------------------------------------------------

struct UiCase {
    const char *module;
    CmdUIProp expected;
};
void PrintTo(const UiCase &c, std::ostream *os) { *os << c.module; }

class UiProperties : public ::testing::TestWithParam<UiCase> {};

TEST_P(UiProperties, MatchTheLanguage) {
    CmdUIProp prop;
    // Filling with the sentinel first means any field the module leaves unset will differ from an
    // expected value that is not the sentinel.
    std::memset(&prop, kSentinelByte, sizeof prop);
    procedures(GetParam().module).GetCmdUIProp(&prop);
    const CmdUIProp &e = GetParam().expected;
    EXPECT_EQ(prop.encodingSupport, e.encodingSupport);
    EXPECT_EQ(prop.setSizeSupport, e.setSizeSupport);
    EXPECT_EQ(prop.tableVariant, e.tableVariant);
    EXPECT_EQ(prop.widthMode, e.widthMode);
    EXPECT_EQ(prop.fontIdSupport, e.fontIdSupport);
    EXPECT_EQ(prop.maxNameLength, e.maxNameLength);
}

// The braces fill CmdUIProp's members in declaration order.
INSTANTIATE_TEST_SUITE_P(Modules, UiProperties,
                         ::testing::Values(UiCase{"KDXZ", {1, 2, 1, 2, 0, 8}}, UiCase{"KDXT", {1, 2, 1, 2, 0, 8}},
                                           UiCase{"KDXA", {0, 0, 0, 1, 1, 8}}, UiCase{"KDXC", {1, 2, 1, 2, 0, 8}},
                                           UiCase{"KDXE", {0, 0, 0, 2, 0, 1}}),
                         [](const auto &info) { return std::string(info.param.module); });

struct FormatCase {
    const char *module;
    std::u16string formats;
    int32_t count;
};
void PrintTo(const FormatCase &c, std::ostream *os) { *os << c.module; }

class ExportFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(ExportFormats, ListEveryFormatFollowedBySemicolon) {
    char16_t units[KDX_FORMATS_CAPACITY];
    // With no zero in the buffer beforehand, a terminator found afterwards must have come from the
    // module.
    std::fill(std::begin(units), std::end(units), char16_t{0xA5A5});
    int32_t count = -1;
    procedures(GetParam().module).GetExportImgForm(units, &count);
    bool terminated = false;
    EXPECT_TRUE(GetParam().formats == wideUpToNul(units, KDX_FORMATS_CAPACITY, &terminated));
    EXPECT_TRUE(terminated);
    // The count equals the number of ';'-ended entries: "BMP;GRF;PNG;" gives 3.
    EXPECT_EQ(count, GetParam().count);
}

INSTANTIATE_TEST_SUITE_P(Modules, ExportFormats,
                         ::testing::Values(FormatCase{"KDXZ", u"BMP;GRF;PNG;", 3}, FormatCase{"KDXT", u"BMP;PCX;", 2},
                                           FormatCase{"KDXA", u"BMP;PCX;", 2}, FormatCase{"KDXC", u"PCX;", 1},
                                           FormatCase{"KDXE", u"PCX;", 1}),
                         [](const auto &info) { return std::string(info.param.module); });

class WithoutTrueType : public ::testing::TestWithParam<const char *> {};

// Only KDXA and KDXE are instantiated. They must report a bound of 0 and leave the 1024-byte
// buffer unwritten.
TEST_P(WithoutTrueType, ReportsZeroAndWritesNothing) {
    const Procedures &m = procedures(GetParam());
    const Bytes file = pattern(500);
    int32_t bound = -1;
    m.GetTtfFontLength(u"ARIAL", 500, &bound);
    EXPECT_EQ(bound, 0);
    OutBuffer out(1024);
    m.GetTtfFontData(u"ARIAL", 1, reinterpret_cast<const uint8_t *>(file.data()), 500, out.data(), out.length());
    EXPECT_EQ(out.reported(), 0);
    EXPECT_EQ(out.data()[0], kSentinelByte);
    EXPECT_TRUE(out.withinRoom());
}

INSTANTIATE_TEST_SUITE_P(Modules, WithoutTrueType, ::testing::Values("KDXA", "KDXE"),
                         [](const auto &info) { return std::string(info.param); });

// ---------------------------------------------------------------------------------------------

struct ReplyCase {
    const char *module;
    uint8_t selector;
    uint8_t kind;
    std::string reply;
};

std::string replyCaseName(const ::testing::TestParamInfo<ReplyCase> &info) { return info.param.module; }
void PrintTo(const ReplyCase &c, std::ostream *os) { *os << c.module; }

class FreeMemory : public ::testing::TestWithParam<ReplyCase> {};

// Printers with more than 2 GiB of storage report counts beyond 32 bits.
TEST_P(FreeMemory, IsReadAsA64BitCount) {
    int64_t freeBytes = 0;
    EXPECT_TRUE(
        procedures(GetParam().module).GetModuleMemLen(GetParam().selector, GetParam().reply.c_str(), &freeBytes));
    // 5,000,000,000 exceeds both INT32_MAX and 2^32, so any 32-bit read would change it.
    EXPECT_EQ(freeBytes, 5'000'000'000LL);
}

INSTANTIATE_TEST_SUITE_P(Modules, FreeMemory,
                         ::testing::Values(ReplyCase{"KDXZ", 0, 0, "- DIR R:*.*\r\n-  5000000000 bytes free\r\n"},
                                           ReplyCase{"KDXT", 1, 0, "- DIR E:*.*\r\n-  5000000000 bytes free\r\n"},
                                           ReplyCase{"KDXA", 0, 0, "MODULE A\r\nAVAILABLE: 5000000000 BYTES\r\n"},
                                           ReplyCase{"KDXC", 1, 0, "LOGO.PCX 300\r\n5000000000 Bytes Free\r\n"},
                                           ReplyCase{"KDXE", 1, 0, "- DIR E:*.*\r\n-   5000000000 bytes free\r\n"}),
                         replyCaseName);

// Replies that name more files than the host's list can hold.
std::string manyEntries(const char *module) {
    // Each reply names more than 100 files: 101 for KDXZ and KDXT, 150 for KDXA and KDXE, and 120
    // for KDXC.
    std::string reply;
    const std::string m = module;
    if (m == "KDXZ" || m == "KDXT") {
        // Entries may follow each other on one line; each is read from its entry marker on.
        reply = "DIR R:*.*\r\n" + repeat("* R:A.BMP ", 101) + "\r\n";
    } else if (m == "KDXA") {
        reply = "MODULE A\r\n";
        for (int i = 0; i < 150; ++i) reply += std::to_string(100 + i) + "\r\n";
        reply += "AVAILABLE: 1 BYTES\r\n";
    } else if (m == "KDXC") {
        for (int i = 0; i < 120; ++i) reply += std::to_string(i) + ".PCX\r\n";
        reply += "0 Bytes Free\r\n";
    } else {
        // This form opens with a count line before the entries.
        reply = "150\r\n";
        for (int i = 0; i < 150; ++i) reply += std::to_string(100 + i) + ",\r\n";
    }
    return reply;
}

class FileListCapacity : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(FileListCapacity, HoldsAtMostOneHundredRecords) {
    const auto &c = GetParam();
    // The reply fits the capacity, so the cap at 100 comes from the record list and not from
    // truncation.
    ASSERT_LE(c.reply.size(), static_cast<std::size_t>(KDX_REPLY_CAPACITY));
    RecordList records;
    EXPECT_TRUE(
        procedures(c.module).GetFileQueryResult(c.selector, c.kind, c.reply.c_str(), records.data(), records.count()));
    // Exactly 100 records are filled, and no slot after them is written.
    EXPECT_EQ(records.reported(), 100);
    EXPECT_TRUE(records.tailUntouched());
}

INSTANTIATE_TEST_SUITE_P(Modules, FileListCapacity,
                         ::testing::Values(ReplyCase{"KDXZ", 0, 0, manyEntries("KDXZ")},
                                           ReplyCase{"KDXT", 0, 0, manyEntries("KDXT")},
                                           ReplyCase{"KDXA", 0, 1, manyEntries("KDXA")},
                                           ReplyCase{"KDXC", 1, 0, manyEntries("KDXC")},
                                           ReplyCase{"KDXE", 1, 1, manyEntries("KDXE")}),
                         replyCaseName);

// The listing of a printer that holds 500 objects, with 200 entries of kinds the language does
// not list ahead of them, and the free memory at its end: kilobytes, the markers far
// past the first 1,024 bytes.
struct LongListing {
    const char *module;
    uint8_t selector, kind;
    std::string reply;
    int64_t freeBytes;      // -1: the language's free memory is asked in another reply
    std::string hundredth;  // the last record, "memory|name|type|size"
};

LongListing longListing(const char *module) {
    const std::string m = module;
    std::string reply;
    if (m == "KDXZ" || m == "KDXT") {
        reply = "\r\n- DIR E:*.*\r\n";
        for (int i = 0; i < 200; ++i) reply += "* E:FORM" + std::to_string(i) + ".ZPL        300\r\n";
        for (int i = 0; i < 500; ++i) reply += "* E:F" + std::to_string(i) + ".TTF        " + std::to_string(1000 + i) + "\r\n";
        // The 200 .ZPL form entries come first and are skipped, so record 99 is F99.TTF with size
        // 1000 + 99 = 1099. Selector 1 shows as FLASH.
        return {module, 1, 0, reply + "-  7654321 bytes free\r\n", 7654321, "FLASH|F99.TTF|Font|1099"};
    }
    if (m == "KDXC") {
        reply = "Directory of FLASH\r\n";
        for (int i = 0; i < 200; ++i) reply += "FORM" + std::to_string(i) + ".FMT        300\r\n";
        for (int i = 0; i < 500; ++i) reply += "F" + std::to_string(i) + ".PCX        " + std::to_string(1000 + i) + "\r\n";
        return {module, 1, 0, reply + "7654321 Bytes Free\r\n", 7654321, "FLASH|F99.PCX|Graphic|1099"};
    }
    if (m == "KDXA") {
        reply = "MODULE A\r\n";
        for (int i = 0; i < 700; ++i) reply += "FONT" + std::to_string(i) + "\r\n";
        // Every line here is a font, so the hundredth record is simply FONT99. Selector 0 shows as
        // RAM, and no size is given.
        return {module, 0, 1, reply + "AVAILABLE: 7654321 BYTES\r\n", 7654321, "RAM|FONT99|Bitmap Font|"};
    }
    reply = "700\r\n";
    for (int i = 0; i < 700; ++i) reply += "f" + std::to_string(i) + ",16,8\r\n";
    // This reply carries no free-memory figure, so freeBytes is -1 and the memory check is
    // skipped.
    return {module, 1, 1, reply, -1, "FLASH|f99|Bitmap Font|"};
}

class LongReply : public ::testing::TestWithParam<const char *> {};

TEST_P(LongReply, IsReadPastItsFirstKilobyteAndFillsTheRecords) {
    const LongListing c = longListing(GetParam());
    // More than 4096 bytes, so the hundredth entry and the free-memory marker lie far past the
    // first kilobyte.
    ASSERT_GT(c.reply.size(), 4096u);
    ASSERT_LE(c.reply.size(), static_cast<std::size_t>(KDX_REPLY_CAPACITY));
    const Procedures &m = procedures(c.module);
    RecordList records;
    ASSERT_TRUE(m.GetFileQueryResult(c.selector, c.kind, c.reply.c_str(), records.data(), records.count()));
    EXPECT_EQ(records.reported(), 100);
    EXPECT_TRUE(records.tailUntouched());
    // Entries of other kinds took no room: the hundredth record is the hundredth listed file.
    EXPECT_EQ(records.describe(99), c.hundredth);
    if (c.freeBytes >= 0) {
        int64_t freeBytes = 0;
        EXPECT_TRUE(m.GetModuleMemLen(c.selector, c.reply.c_str(), &freeBytes));
        EXPECT_EQ(freeBytes, c.freeBytes);
    }
}

INSTANTIATE_TEST_SUITE_P(Modules, LongReply, ::testing::Values("KDXZ", "KDXT", "KDXA", "KDXC", "KDXE"),
                         [](const auto &info) { return std::string(info.param); });

// A reply is read up to KDX_REPLY_CAPACITY bytes: a marker beyond it is not seen.
TEST(ReplyCapacity, BytesPastItAreNotRead) {
    const std::string head = "\r\n- DIR E:*.*\r\n";
    const std::string tail = "-  42 bytes free\r\n";
    int64_t freeBytes = 0;
    // The sizes add up to exactly KDX_REPLY_CAPACITY, so the tail's last byte is the last byte
    // read.
    const std::string within = head + std::string(KDX_REPLY_CAPACITY - head.size() - tail.size(), '#') + tail;
    EXPECT_TRUE(procedures("KDXZ").GetModuleMemLen(1, within.c_str(), &freeBytes));
    EXPECT_EQ(freeBytes, 42);
    // Here the tail starts exactly at the capacity, so its marker is never seen and freeBytes
    // keeps -7.
    const std::string beyond = head + std::string(KDX_REPLY_CAPACITY - head.size(), '#') + tail;
    freeBytes = -7;
    EXPECT_FALSE(procedures("KDXZ").GetModuleMemLen(1, beyond.c_str(), &freeBytes));
    EXPECT_EQ(freeBytes, -7);
}

}  // namespace
}  // namespace kdxtest
