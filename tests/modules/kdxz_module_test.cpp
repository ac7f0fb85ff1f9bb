// The KDXZ module, and the downloads and queries that KDXT printers take in the same form: both
// modules must write them byte for byte alike.
#include <string>
#include <vector>

#include "tests/modules/module_test_support.h"

namespace kdxtest {
namespace {

const Bytes kSongTi = raw({0xCB, 0xCE, 0xCC, 0xE5});                 // "宋体" in code page 936
const Bytes kCeShiUtf8 = raw({0xE6, 0xB5, 0x8B, 0xE8, 0xAF, 0x95});  // "测试" in UTF-8

// Views a test byte string as the unsigned pointer the module procedures take for file and image
// payloads. The pointer is valid only while that Bytes object lives.
const uint8_t *bytes(const Bytes &b) { return reinterpret_cast<const uint8_t *>(b.data()); }

// Each test in this fixture runs once per module name, so one expectation checks that both modules
// give the same bytes for the same call.
class ZFamily : public ::testing::TestWithParam<const char *> {
protected:
    // procedures() loads and binds a module once and caches the result, so calling this in every
    // test does not reload the library.
    const Procedures &module() const { return procedures(GetParam()); }
};

// The name generator turns each parameter into the test's suffix, so the two runs are told apart
// as /KDXZ and /KDXT.
INSTANTIATE_TEST_SUITE_P(Modules, ZFamily, ::testing::Values("KDXZ", "KDXT"),
                         [](const auto &info) { return std::string(info.param); });

TEST_P(ZFamily, MemoryQueryListsTheChosenDrive) {
    // Selector 0 names the R: drive and selector 1 the E: drive. The memory command and a kind-0
    // file query must produce the same directory request, which has no line end after ^XZ.
    struct Case {
        uint8_t selector;
        Bytes expected;
    };
    for (const Case &c : {Case{0, "^XA\r\n^HWR:*.*\r\n^XZ"}, Case{1, "^XA\r\n^HWE:*.*\r\n^XZ"}}) {
        OutBuffer mem, query;
        ASSERT_TRUE(module().GetModuleMemCmd(c.selector, mem.data(), mem.length()));
        EXPECT_BYTES(c.expected, mem.written());
        ASSERT_TRUE(module().GetFileQueryCmd(c.selector, 0, query.data(), query.length()));
        EXPECT_BYTES(c.expected, query.written());
    }
}

TEST_P(ZFamily, QueriesRefuseOtherSelectorsAndKinds) {
    OutBuffer mem;
    // Selector 2 is neither drive. A refusal must leave both the bytes and the out length at their
    // sentinels, which untouched() checks.
    EXPECT_FALSE(module().GetModuleMemCmd(2, mem.data(), mem.length()));
    EXPECT_TRUE(mem.untouched());
    struct Case {
        uint8_t selector, kind;
    };
    // Each pair has a nonzero kind, selector 2, or both. Only kind 0 with selector 0 or 1 is
    // answered.
    for (Case c : {Case{0, 1}, Case{0, 2}, Case{1, 1}, Case{2, 0}}) {
        // The trace prints selector/kind so a failing pair can be identified, because the loop
        // body is the same for all four.
        SCOPED_TRACE(testing::Message() << int(c.selector) << "/" << int(c.kind));
        OutBuffer query;
        EXPECT_FALSE(module().GetFileQueryCmd(c.selector, c.kind, query.data(), query.length()));
        EXPECT_TRUE(query.untouched());
    }
}

TEST_P(ZFamily, FreeMemoryIsReadFromTheDirectoryReply) {
    struct Case {
        const char *what;
        uint8_t selector;
        const char *reply;
        bool ok;
        int64_t freeBytes;
    };
    // A reply counts only if it opens with the directory line of the drive that matches the
    // selector. The free count is read from a line of one hyphen, two spaces and "bytes free".
    // Spaces inside the number are dropped, so "12 345" gives 12345.
    const Case cases[] = {
        {"RAM listing", 0, "- DIR R:*.*\r\n* R:LOGO.GRF      1234\r\n-  123456 bytes free\r\n", true, 123456},
        {"spaces inside the number", 1, "- DIR E:*.*\r\n-  12 345 bytes free\r\n", true, 12345},
        {"the other drive's listing", 0, "- DIR E:*.*\r\n-  123456 bytes free\r\n", false, 0},
        {"selector 2", 2, "- DIR R:*.*\r\n-  123456 bytes free\r\n", false, 0},
        {"no hyphen and two spaces", 0, "- DIR R:*.*\r\n- 123456 bytes free\r\n", false, 0},
        {"no bytes free", 0, "- DIR R:*.*\r\n-  123456 free\r\n", false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from -5 shows that a refused reply leaves the out value as it was rather than
        // zeroing it.
        int64_t freeBytes = -5;
        EXPECT_EQ(module().GetModuleMemLen(c.selector, c.reply, &freeBytes), c.ok);
        EXPECT_EQ(freeBytes, c.ok ? c.freeBytes : -5);
    }
}

TEST_P(ZFamily, TrueTypeFileFollowsItsHeader) {
    const Bytes file = pattern(5000);
    struct Case {
        uint8_t selector;
        const char *drive;
    };
    // Selector 0 writes to R:, while 1 and 7 both write to E:. The TrueType download therefore
    // maps every nonzero selector to E: instead of refusing it as the queries do.
    for (Case c : {Case{0, "~DYR:"}, Case{1, "~DYE:"}, Case{7, "~DYE:"}}) {
        SCOPED_TRACE(c.drive);
        int32_t bound = 0;
        // The length call gives the exact room the data call needs. The buffer is sized to that
        // bound, so a write past it changes the guard bytes that withinRoom() checks.
        module().GetTtfFontLength(u"ARIAL", 5000, &bound);
        OutBuffer out(static_cast<std::size_t>(bound));
        module().GetTtfFontData(u"ARIAL", c.selector, bytes(file), 5000, out.data(), out.length());
        EXPECT_TRUE(out.withinRoom());
        // The header is the drive, the name, ",b,T,", the decimal size and an empty field, and the
        // raw file bytes follow at once. For example, "~DYR:ARIAL,b,T,5000,," is 21 bytes, so the
        // whole stream is 5021 bytes.
        EXPECT_BYTES(c.drive + Bytes("ARIAL,b,T,5000,,") + file, out.written());
        EXPECT_EQ(out.reported(), bound) << "the TrueType length is exact";
    }
}

TEST_P(ZFamily, TrueTypeNameIsInTheCodePage) {
    // With the code page variable set to 936, the UTF-16 name is written as its code-page bytes.
    // The bound must count those converted bytes. ScopedEnv restores the variable when the test
    // ends.
    ScopedEnv codePage("KDX_CODEPAGE", "936");
    const Bytes file = pattern(12);
    int32_t bound = 0;
    module().GetTtfFontLength(u"宋体", 12, &bound);
    OutBuffer out(static_cast<std::size_t>(bound));
    module().GetTtfFontData(u"宋体", 1, bytes(file), 12, out.data(), out.length());
    EXPECT_TRUE(out.withinRoom());
    EXPECT_BYTES("~DYE:" + kSongTi + ",b,T,12,," + file, out.written());
    EXPECT_EQ(out.reported(), bound);
}

TEST_P(ZFamily, TrueTypeWithoutFileBytesWritesNothing) {
    OutBuffer out(1024);
    // A null file pointer with a nonzero length must produce a reported length of zero and leave
    // the first buffer byte at the sentinel.
    module().GetTtfFontData(u"ARIAL", 1, nullptr, 10, out.data(), out.length());
    EXPECT_EQ(out.reported(), 0);
    EXPECT_EQ(out.data()[0], kSentinelByte);
}

// Ten glyphs of 8 x 113 dots make a payload of 1,234 bytes.
TEST_P(ZFamily, BitmapFontHeaderCarriesTheTenDigitPayloadSize) {
    // The glyph bitmaps take 8-dot rows at one byte each, so a glyph is 113 bytes and ten glyphs
    // are 1130. With a 64-byte block and 4 bytes per glyph, the payload is 64 + 40 + 1130 = 1234.
    BitmapFont font;
    font.table = CodeTable::unicode({{0x30, 10}});
    // selectAll must run before fixedCells, because fixedCells sizes the glyph bytes from the
    // selected character count.
    font.selectAll();
    font.fixedCells(8, 113);
    // Memory 1 puts the font on the E: drive.
    font.setting.memory = 1;
    const FontBuild build = buildFont(module(), font);
    ASSERT_TRUE(build.ok);
    const Bytes stream = build.stream();
    // The payload size is written as ten zero-padded digits.
    const Bytes head = "~DYE:FONT,B,T,0000001234,10,";
    EXPECT_BYTES(head, stream.substr(0, head.size()));
    // The stream is the header plus the payload and nothing else, so the bound checked below is
    // exact.
    EXPECT_EQ(stream.size(), head.size() + 1234);
    EXPECT_EQ(build.bound, static_cast<int32_t>(head.size() + 64 + 4 * 10 + 1130));
    // The 64-byte block stores the payload's total size again, as a little-endian 32-bit value at
    // offset 52.
    EXPECT_BYTES(le32(1234), stream.substr(head.size() + 52, 4));
}

TEST_P(ZFamily, BitmapFontDriveFollowsTheSelector) {
    struct Case {
        uint8_t memory;
        const char *head;
    };
    // Memory 0 writes to R:, while 1 and 9 both write to E:.
    for (Case c : {Case{0, "~DYR:a,B,T,"}, Case{1, "~DYE:a,B,T,"}, Case{9, "~DYE:a,B,T,"}}) {
        SCOPED_TRACE(c.head);
        BitmapFont font;
        font.table = CodeTable::unicode({{0x41, 2}});
        font.selectAll();
        font.fixedCells(8, 2);
        font.name = u"a";
        font.setting.memory = c.memory;
        const FontBuild build = buildFont(module(), font);
        ASSERT_TRUE(build.ok);
        // The 25 bytes are the 11-byte drive and name part and the 14-byte size field. The size is
        // 76 = 64 + 4 × 2 + 2 glyphs of two 1-byte rows.
        EXPECT_BYTES(Bytes(c.head) + "0000000076,10,", build.stream().substr(0, 25));
    }
}

TEST_P(ZFamily, BitmapFontBoundCountsTheConvertedName) {
    ScopedEnv codePage("KDX_CODEPAGE", "936");
    BitmapFont font;
    font.table = CodeTable::unicode({{0x4E00, 100}, {0x4F00, 100}, {0x5000, 100}});
    // Rows of 100 codes from offset 10 of row 0 to offset 4 of row 2 give 90 + 100 + 5 = 195
    // characters.
    font.select(0, 10, 2, 4);  // 90 + 100 + 5 characters
    font.fixedCells(12, 12);
    font.name = u"宋体";
    int32_t bound = 0;
    module().GetBmpFontLength(font.rangeArg(), font.settingArg(), &bound);
    // The bracket covers the drive (5), the four name bytes, ",B,T," (5), ten size digits and four
    // more bytes. The other terms are the 64-byte block, 8 × 2, 4 bytes per character, and 12-dot
    // rows of two bytes over 12 rows. The total is 28 + 64 + 16 + 780 + 4680 = 5568.
    EXPECT_EQ(bound, (5 + 4 + 5 + 10 + 4) + 64 + 8 * 2 + 4 * 195 + 2 * 12 * 195);
    font.setting.memory = 1;
    const FontBuild build = buildFont(module(), font);
    ASSERT_TRUE(build.ok);
    // The first 14 bytes are "~DYE:", the four code-page name bytes and ",B,T,".
    EXPECT_BYTES("~DYE:" + kSongTi + ",B,T,", build.stream().substr(0, 14));
}

TEST_P(ZFamily, GraphicLengthIsThePayloadPlus100) {
    int32_t bound = 0;
    // The bound is the payload size plus 100, whatever the name.
    module().GetGraphicDataLength(u"LOGO", 300, &bound);
    EXPECT_EQ(bound, 400);
}

TEST_P(ZFamily, BmpAndPcxGraphicsAreDownloadedAsFiles) {
    const Bytes payload = pattern(300);
    struct Case {
        const char16_t *format;
        uint8_t selector;
        Bytes head;
    };
    // BMP and PCX files are sent raw after a header with B or X as the format letter. The two
    // numbers passed after the size (9, 9) do not appear in the header.
    const Case cases[] = {
        {u"BMP", 0, "~DYR:LOGO,B,B,300,,"},
        {u"BMP", 1, "~DYE:LOGO,B,B,300,,"},
        {u"PCX", 0, "~DYR:LOGO,B,X,300,,"},
        {u"PCX", 1, "~DYE:LOGO,B,X,300,,"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.head);
        // A room of 400 is the bound for a 300-byte payload.
        OutBuffer out(400);
        ASSERT_TRUE(module().GetGraphicData(u"LOGO", c.format, c.selector, bytes(payload), 300, 9, 9, out.data(),
                                            out.length()));
        EXPECT_TRUE(out.withinRoom());
        EXPECT_BYTES(c.head + payload, out.written());
    }
}

TEST_P(ZFamily, GraphicRefusesUnknownFormatsAndSelectors) {
    const Bytes payload = pattern(30);
    struct Case {
        const char16_t *format;
        uint8_t selector;
    };
    // The format is matched case-sensitively, so "bmp" is refused like "JPG" and the empty string.
    // Selector 2 is refused even for BMP.
    for (Case c : {Case{u"bmp", 0}, Case{u"JPG", 0}, Case{u"", 0}, Case{u"BMP", 2}}) {
        // 130 bytes is the bound for a 30-byte payload, so a refusal here is not caused by lack of
        // room.
        OutBuffer out(130);
        EXPECT_FALSE(
            module().GetGraphicData(u"LOGO", c.format, c.selector, bytes(payload), 30, 0, 0, out.data(), out.length()));
        EXPECT_TRUE(out.untouched());
    }
}

// ---------------------------------------------------------------------------------------------

const Procedures &kdxz() { return procedures("KDXZ"); }

TEST(KdxzModule, CompressedGraphicsCarryTheirImageNumbers) {
    const Bytes payload = "compressed image text";
    const auto size = static_cast<int32_t>(payload.size());
    struct Case {
        const char16_t *format;
        uint8_t selector;
        Bytes head;
    };
    // GRF goes out as ~DG with ".GRF" added to the name, and PNG as ~DY with a ":B64:" marker.
    // Both carry the two numbers given after the size. The payload follows unchanged, so the
    // caller supplies the already encoded text.
    const Case cases[] = {
        {u"GRF", 0, "~DGR:LOGO.GRF,4800,20,"},
        {u"GRF", 1, "~DGE:LOGO.GRF,4800,20,"},
        {u"PNG", 0, "~DYR:LOGO,P,P,4800,20,:B64:"},
        {u"PNG", 1, "~DYE:LOGO,P,P,4800,20,:B64:"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.head);
        int32_t bound = 0;
        // Payload plus 100 is enough room even for the longer PNG header.
        kdxz().GetGraphicDataLength(u"LOGO", size, &bound);
        OutBuffer out(static_cast<std::size_t>(bound));
        ASSERT_TRUE(kdxz().GetGraphicData(u"LOGO", c.format, c.selector, bytes(payload), size, 4800, 20, out.data(),
                                          out.length()));
        EXPECT_TRUE(out.withinRoom());
        EXPECT_BYTES(c.head + payload, out.written());
    }
}

TEST(KdxzModule, FileListReadsGraphicsAndFonts) {
    struct Case {
        const char *what;
        uint8_t selector;
        const char *reply;
        std::vector<std::string> records;
    };
    // Each record reads drive|name|type|size. Entries must carry the drive letter of the listing,
    // and the gap before the name and before the size may vary. .GRF, .BMP and .PNG are graphics,
    // .TTF is a font and .DAT is a data file. Matching is case-sensitive, so lowercase names and
    // other extensions are skipped.
    const Case cases[] = {
        {"RAM listing",
         0,
         "- DIR R:*.*\r\n* R:LOGO.GRF      1234\r\n* R: ARIAL.TTF  56789\r\n* R:PIC.BMP 10\r\n* R:ICON.PNG 77\r\n"
         "-  123456 bytes free\r\n",
         {"RAM|LOGO.GRF|Graphic|1234", "RAM|ARIAL.TTF|Font|56789", "RAM|PIC.BMP|Graphic|10",
          "RAM|ICON.PNG|Graphic|77"}},
        {"FLASH listing", 1, "- DIR E:*.*\r\n* E:LOGO.GRF 12\r\n-  99 bytes free\r\n", {"FLASH|LOGO.GRF|Graphic|12"}},
        {"other extensions are skipped",
         0,
         "- DIR R:*.*\r\n* R:LABEL.ZPL 300\r\n* R:low.grf 5\r\n* R:LOGO.GRF 12\r\n",
         {"RAM|LOGO.GRF|Graphic|12"}},
        {"data files are listed",
         1,
         "- DIR E:*.*\r\n* E:CODES.DAT         2048\r\n* E:LOGO.GRF 12\r\n* E:codes.dat 7\r\n",
         {"FLASH|CODES.DAT|Data File|2048", "FLASH|LOGO.GRF|Graphic|12"}},
        // A name with two dots is judged by its first dot: MY.LOGO.GRF has the extension .LOG.
        {"two dots", 0, "- DIR R:*.*\r\n* R:MY.LOGO.GRF 500\r\n* R:A.GRF 1\r\n", {"RAM|A.GRF|Graphic|1"}},
        {"entries of the other drive", 0, "- DIR R:*.*\r\n* E:LOGO.GRF 12\r\n", {}},
        {"no entry", 0, "- DIR R:*.*\r\n-  123456 bytes free\r\n", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Kind 0 is the only kind the list parser accepts.
        const ListResult list = queryList(kdxz(), c.selector, 0, c.reply);
        ASSERT_TRUE(list.ok);
        EXPECT_EQ(list.count, static_cast<int32_t>(c.records.size()));
        EXPECT_EQ(list.records, c.records);
    }
}

TEST(KdxzModule, FileListRefusals) {
    struct Case {
        const char *what;
        uint8_t selector, kind;
        const char *reply;
    };
    // Each reply below is refused as a whole: no directory line, an entry with no dot, a last
    // entry without CRLF, a nonzero kind, or selector 2. The record count is left at its sentinel.
    const Case cases[] = {
        {"no directory marker, though it lists entries", 0, 0, "* R:LOGO.GRF 12\r\n-  99 bytes free\r\n"},
        {"an entry without a dot", 0, 0, "- DIR R:*.*\r\n* R:NODOT 12\r\n"},
        {"an entry without a line end", 0, 0, "- DIR R:*.*\r\n* R:LOGO.GRF 12"},
        {"kind 1", 0, 1, "- DIR R:*.*\r\n* R:LOGO.GRF 12\r\n"},
        {"kind 2", 0, 2, "- DIR R:*.*\r\n* R:LOGO.GRF 12\r\n"},
        {"selector 2", 2, 0, "- DIR R:*.*\r\n* R:LOGO.GRF 12\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const ListResult list = queryList(kdxz(), c.selector, c.kind, c.reply);
        EXPECT_FALSE(list.ok);
        EXPECT_EQ(list.count, kLengthSentinel);
    }
}

TEST(KdxzModule, DeleteNamesEveryFileOnItsDrive) {
    ScopedEnv codePage("KDX_CODEPAGE", "936");
    // The memory field must be exactly "RAM" to give R:. Any other text, such as "FLASH" or "ram",
    // gives E:.
    const FileRecord records[] = {
        fileRecord(u"RAM", u"LOGO.GRF", u"Graphic", u"1234"), fileRecord(u"FLASH", u"宋体.TTF", u"Font", u"5000"),
        fileRecord(u"ram", u"PIC.BMP", u"Graphic", u"10"),  // only "RAM" means RAM
    };
    OutBuffer out;
    ASSERT_TRUE(kdxz().GetFileDelCmd(records, 3, out.data(), out.length()));
    // Each file becomes its own ^ID line and names are written in the code page. The command ends
    // with CRLF after ^XZ, unlike the queries.
    EXPECT_BYTES("^XA\r\n^IDR:LOGO.GRF^FS\r\n^IDE:" + kSongTi + ".TTF^FS\r\n^IDE:PIC.BMP^FS\r\n^XZ\r\n", out.written());
}

// When every record is in RAM, formatting means deleting each listed file by name.
TEST(KdxzModule, FormatOfRamDeletesTheListedFiles) {
    const FileRecord records[] = {
        fileRecord(u"RAM", u"LOGO.GRF", u"Graphic"),
        fileRecord(u"RAM", u"ARIAL.TTF", u"Font"),
    };
    OutBuffer out;
    ASSERT_TRUE(kdxz().GetFileFormatCmd(records, 2, out.data(), out.length()));
    EXPECT_BYTES("^XA\r\n^IDR:LOGO.GRF^FS\r\n^IDR:ARIAL.TTF^FS\r\n^XZ\r\n", out.written());
}

// One FLASH record turns the whole command into an erase of E:, and the RAM record in the same
// list is dropped.
TEST(KdxzModule, FormatOfFlashErasesTheDrive) {
    const FileRecord records[] = {fileRecord(u"FLASH", u"", u""), fileRecord(u"RAM", u"LOGO.GRF", u"Graphic")};
    OutBuffer out;
    ASSERT_TRUE(kdxz().GetFileFormatCmd(records, 2, out.data(), out.length()));
    EXPECT_BYTES("^XA\r\n^JBE\r\n^XZ", out.written());
}

TEST(KdxzModule, FormatOfRamBeyondTheCommandCapacityIsRefused) {
    // Each delete line would be 5 + 259 + 5 = 269 bytes, about 80,700 bytes for 300 records. The
    // module must refuse this and write nothing.
    const std::vector<FileRecord> many(300, fileRecord(u"RAM", std::u16string(259, u'N'), u"Graphic"));
    OutBuffer out;
    EXPECT_FALSE(kdxz().GetFileFormatCmd(many.data(), 300, out.data(), out.length()));
    EXPECT_TRUE(out.untouched());
}

// Builds a print command for one record and checks that it stayed within the buffer. Failures are
// recorded, not fatal, so the caller still compares the returned bytes.
Bytes printCommand(const FileRecord &record, const PrintInput &print) {
    const PrintSetting setting = print.view();
    OutBuffer out;
    kdxz().GetFilePrintCmd(&record, &setting, out.data(), out.length());
    EXPECT_TRUE(out.withinRoom());
    return out.written();
}

TEST(KdxzModule, FontTestPrintSendsItsTextAsUtf8) {
    PrintInput print;
    // The x and y inputs are ignored: every test label is placed at ^FO20,150.
    print.x = u"99";  // the label position is fixed
    print.y = u"77";
    EXPECT_BYTES("^XA\r\n^CWJ,E:ARIAL.TTF\r\n^CI28\r\n^CFJ,16,16\r\n^FO20,150\r\n^FDI am test string!^FS\r\n^XZ\r\n",
                 printCommand(fileRecord(u"FLASH", u"ARIAL.TTF", u"Font"), print));

    // From here the code page is 936. The file name on the ^CW line is in code-page bytes while
    // the ^FD text is UTF-8.
    ScopedEnv codePage("KDX_CODEPAGE", "936");
    print.testText = u"测试";
    EXPECT_BYTES(
        "^XA\r\n^CWJ,R:" + kSongTi + ".TTF\r\n^CI28\r\n^CFJ,16,16\r\n^FO20,150\r\n^FD" + kCeShiUtf8 + "^FS\r\n^XZ\r\n",
        printCommand(fileRecord(u"RAM", u"宋体.TTF", u"Font"), print));
}

TEST(KdxzModule, GraphicTestPrintPlacesTheImage) {
    // A graphic prints as one ^IM field whose drive letter follows the record's memory field.
    EXPECT_BYTES("^XA\r\n^FO20,150\r\n^IME:LOGO.GRF^FS\r\n^XZ\r\n",
                 printCommand(fileRecord(u"FLASH", u"LOGO.GRF", u"Graphic"), PrintInput{}));
    EXPECT_BYTES("^XA\r\n^FO20,150\r\n^IMR:PIC.BMP^FS\r\n^XZ\r\n",
                 printCommand(fileRecord(u"RAM", u"PIC.BMP", u"Graphic"), PrintInput{}));
}

// A data file is a table the printer uses, not something it can put on a label.
TEST(KdxzModule, DataFileHasNoTestLabel) {
    const FileRecord record = fileRecord(u"FLASH", u"CODES.DAT", u"Data File");
    const PrintInput print;
    const PrintSetting setting = print.view();
    OutBuffer out;
    // A data-file record must give a reported length of zero and leave the buffer's first byte at
    // the sentinel.
    kdxz().GetFilePrintCmd(&record, &setting, out.data(), out.length());
    EXPECT_EQ(out.reported(), 0);
    EXPECT_EQ(out.data()[0], kSentinelByte);
}

TEST(KdxzModule, TestTextOfMoreThan1000Utf8BytesIsRefused) {
    struct Case {
        const char *what;
        std::u16string text;
        std::size_t utf8Bytes;
        bool sent;
    };
    // The limit is counted in UTF-8 bytes, not characters. 测 is three UTF-8 bytes, so 333 of them
    // are 999 bytes and pass, while 334 are 1002 and are refused.
    const Case cases[] = {
        {"1,000 ASCII bytes", std::u16string(1000, u'x'), 1000, true},
        {"1,001 ASCII bytes", std::u16string(1001, u'x'), 1001, false},
        {"333 Chinese characters", std::u16string(333, u'测'), 999, true},
        {"334 Chinese characters", std::u16string(334, u'测'), 1002, false},
    };
    const FileRecord record = fileRecord(u"FLASH", u"ARIAL.TTF", u"Font");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PrintInput print;
        print.testText = c.text;
        const PrintSetting setting = print.view();
        OutBuffer out;
        kdxz().GetFilePrintCmd(&record, &setting, out.data(), out.length());
        EXPECT_TRUE(out.withinRoom());
        if (c.sent) {
            EXPECT_EQ(static_cast<std::size_t>(out.reported()), 66 + c.utf8Bytes);
        } else {
            EXPECT_EQ(out.reported(), 0);
            EXPECT_EQ(out.data()[0], kSentinelByte);
        }
    }
}

}  // namespace
}  // namespace kdxtest
