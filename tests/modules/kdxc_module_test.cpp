// The KDXC module: every download is one file frame with a hexadecimal size and a checksum,
// storage is FLASH only, and font test prints send their text as UTF-8.
#include <string>
#include <vector>

#include "tests/modules/module_test_support.h"

namespace kdxtest {
namespace {

// Every test in this file goes through this one procedure table, looked up by module name.
const Procedures &kdxc() { return procedures("KDXC"); }

// Bytes holds chars while the procedures take unsigned bytes, so the data pointer is
// reinterpreted.
const uint8_t *bytes(const Bytes &b) { return reinterpret_cast<const uint8_t *>(b.data()); }

// Asks for the output bound first, then builds into a buffer of exactly that size, so a frame that
// outgrows its bound fails the within-room check. The name and selector have defaults, so most
// tests vary only the payload.
Bytes graphicStream(const Bytes &payload, const char16_t *name = u"LOGO", uint8_t selector = 1) {
    int32_t bound = 0;
    const auto size = static_cast<int32_t>(payload.size());
    kdxc().GetGraphicDataLength(name, size, &bound);
    // The bound is the payload size plus a fixed 100 bytes for the frame head; for 300 bytes it is
    // 400.
    EXPECT_EQ(bound, size + 100);
    OutBuffer out(static_cast<std::size_t>(bound));
    EXPECT_TRUE(kdxc().GetGraphicData(name, u"PCX", selector, bytes(payload), size, 0, 0, out.data(), out.length()));
    EXPECT_TRUE(out.withinRoom());
    return out.written();
}

TEST(KdxcModule, GraphicIsFramedWithSizeAndChecksum) {
    const Bytes payload(300, '\x01');  // sums to 300 = 0x012C, so the checksum is 0xFED4
    // The head gives the name with the format as its extension, then the size as eight hex digits
    // and the checksum as four, each ended by CRLF, and the raw payload follows it.
    EXPECT_BYTES("! CISDF\r\nLOGO.PCX\r\n0000012C\r\nFED4\r\n" + payload, graphicStream(payload));
}

TEST(KdxcModule, ChecksumIsTheTwosComplementOfTheByteSum) {
    struct Case {
        const char *what;
        Bytes data;
        const char *sizeAndChecksum;
    };
    // Worked sums: "abc" is 97 + 98 + 99 = 294 = 0x0126, and 0x10000 − 0x0126 = 0xFEDA; 257 × 0xFF
    // + 1 = 65,536 wraps to 0, so the checksum stays 0000; 300 × 0xFF = 76,500 = 0x12AD4 keeps
    // 0x2AD4 and gives 0xD52C. The sizes 258 and 300 appear as 0x102 and 0x12C.
    const Case cases[] = {
        {"abc", "abc", "00000003\r\nFEDA"},
        {"a sum of 65,536", repeat(raw({0xFF}), 257) + raw({0x01}), "00000102\r\n0000"},
        {"a sum beyond 65,536", repeat(raw({0xFF}), 300), "0000012C\r\nD52C"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_BYTES("! CISDF\r\nLOGO.PCX\r\n" + Bytes(c.sizeAndChecksum) + "\r\n" + c.data, graphicStream(c.data));
    }
}

TEST(KdxcModule, GraphicIgnoresTheSelector) {
    const Bytes payload = "abc";
    // The selector changes no byte of the frame, so 0, 1 and 7 give the same output.
    for (uint8_t selector : {0, 1, 7})
        EXPECT_BYTES("! CISDF\r\nLOGO.PCX\r\n00000003\r\nFEDA\r\nabc", graphicStream(payload, u"LOGO", selector));
}

TEST(KdxcModule, GraphicRefusesFormatsOtherThanPcx) {
    const Bytes payload = pattern(30);
    // The format match is case sensitive: lowercase "pcx" is refused just like BMP and GRF, and a
    // refusal writes nothing into the buffer.
    for (const char16_t *format : {u"BMP", u"pcx", u"GRF"}) {
        OutBuffer out(130);
        EXPECT_FALSE(kdxc().GetGraphicData(u"LOGO", format, 1, bytes(payload), 30, 0, 0, out.data(), out.length()));
        EXPECT_TRUE(out.untouched());
    }
}

TEST(KdxcModule, TrueTypeFileIsFramedUnderItsName) {
    const Bytes file = "abc";
    // The TrueType frame matches the graphic one but uses the extension TTF. Its bound is the size
    // plus 100 (3 gives 103), and the selector is ignored here too.
    for (uint8_t selector : {0, 1}) {
        int32_t bound = 0;
        kdxc().GetTtfFontLength(u"ARIAL", 3, &bound);
        EXPECT_EQ(bound, 103);
        OutBuffer out(static_cast<std::size_t>(bound));
        kdxc().GetTtfFontData(u"ARIAL", selector, bytes(file), 3, out.data(), out.length());
        EXPECT_TRUE(out.withinRoom());
        EXPECT_BYTES("! CISDF\r\nARIAL.TTF\r\n00000003\r\nFEDA\r\nabc", out.written());
    }
}

TEST(KdxcModule, BitmapFontIsStoredInFlashOnly) {
    BitmapFont font;
    font.table = CodeTable::unicode({{0x41, 2}});
    font.selectAll();
    font.fixedCells(8, 2);
    // Memory 0 is refused, so only memory 1 produces a font download.
    font.setting.memory = 0;
    const FontBuild ram = buildFont(kdxc(), font);  // checks that nothing was written
    EXPECT_FALSE(ram.ok);

    font.setting.memory = 1;
    const FontBuild flash = buildFont(kdxc(), font);
    ASSERT_TRUE(flash.ok);
    const Bytes stream = flash.stream();
    const Bytes frameHead = "! CISDF\r\nFONT.FNT\r\n0000004C\r\n";  // a payload of 76 bytes
    EXPECT_BYTES(frameHead, stream.substr(0, frameHead.size()));
    // The 6 bytes between the head and the payload are the four checksum digits and their CRLF, as
    // in the graphic frame, and the payload is the 76 bytes the head announces.
    EXPECT_EQ(stream.size(), frameHead.size() + 6 + 76);
    // The bound is 100 + 64 + 8 + 4 = 176, which is above the 111-byte stream (29 bytes of head, 6
    // and 76), so the build fits its buffer.
    EXPECT_EQ(flash.bound, 100 + 64 + 4 * 2 + 2 * 2);
}

TEST(KdxcModule, QueriesAreTheFlashDirectory) {
    OutBuffer mem, query;
    // For memory 1, the memory query and the file query are the same directory command.
    ASSERT_TRUE(kdxc().GetModuleMemCmd(1, mem.data(), mem.length()));
    EXPECT_BYTES("! U1 DIR\r\n", mem.written());
    ASSERT_TRUE(kdxc().GetFileQueryCmd(1, 0, query.data(), query.length()));
    EXPECT_BYTES("! U1 DIR\r\n", query.written());

    OutBuffer ramMem;
    // The memory query refuses memory 0, and the file query accepts only selector 1 with kind 0;
    // every refusal leaves its buffer untouched.
    EXPECT_FALSE(kdxc().GetModuleMemCmd(0, ramMem.data(), ramMem.length()));
    EXPECT_TRUE(ramMem.untouched());
    struct Case {
        uint8_t selector, kind;
    };
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{1, 2}}) {
        OutBuffer refused;
        EXPECT_FALSE(kdxc().GetFileQueryCmd(c.selector, c.kind, refused.data(), refused.length()));
        EXPECT_TRUE(refused.untouched());
    }
}

// One reply is shared by the memory and list tests. Lines with a known extension become files,
// with leading spaces trimmed, other lines are skipped, and the last line carries the free count.
const char *const kListing =
    "LOGO.PCX    300\r\n"
    " ARIAL.TTF  56789\r\n"
    "FONT.FNT 1234\r\n"
    "PIC.BMP 10\r\n"
    "*.* 0\r\n"
    "README\r\n"
    "  1048576 Bytes Free\r\n";

TEST(KdxcModule, FreeMemoryPrecedesBytesFree) {
    struct Case {
        const char *what;
        uint8_t selector;
        const char *reply;
        bool ok;
        int64_t freeBytes;
    };
    // The count is read from the line that ends in "Bytes Free" with exactly that case, and only
    // when some line comes before it. On any refusal the output keeps its start value of −5.
    const Case cases[] = {
        {"listing", 1, kListing, true, 1048576},
        {"RAM", 0, kListing, false, 0},
        {"no Bytes Free", 1, "LOGO.PCX 300\r\n1048576 bytes free\r\n", false, 0},
        {"no line before the count", 1, "1048576 Bytes Free\r\n", false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // −5 is a marker that shows whether the procedure wrote the output at all.
        int64_t freeBytes = -5;
        EXPECT_EQ(kdxc().GetModuleMemLen(c.selector, c.reply, &freeBytes), c.ok);
        EXPECT_EQ(freeBytes, c.ok ? c.freeBytes : -5);
    }
}

TEST(KdxcModule, FileListReadsOneFilePerLine) {
    const ListResult list = queryList(kdxc(), 1, 0, kListing);
    ASSERT_TRUE(list.ok);
    // The kind comes from the extension: PCX is Graphic, TTF is True Type Font and FNT is Bitmap
    // Font. The BMP, wildcard and README lines give no record, so the count is 3.
    EXPECT_EQ(list.records,
              (std::vector<std::string>{"FLASH|LOGO.PCX|Graphic|300", "FLASH|ARIAL.TTF|True Type Font|56789",
                                        "FLASH|FONT.FNT|Bitmap Font|1234"}));
    EXPECT_EQ(list.count, 3);
}

TEST(KdxcModule, FileListRefusals) {
    struct Case {
        const char *what;
        uint8_t selector, kind;
        const char *reply;
    };
    // A listing without the Bytes Free line is refused even though it names files. RAM and kind 1
    // are refused too, and in each case the count keeps its sentinel.
    const Case cases[] = {
        {"no Bytes Free, though it lists files", 1, 0, "LOGO.PCX 300\r\nFONT.FNT 1234\r\n"},
        {"RAM", 0, 0, kListing},
        {"kind 1", 1, 1, kListing},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const ListResult list = queryList(kdxc(), c.selector, c.kind, c.reply);
        EXPECT_FALSE(list.ok);
        EXPECT_EQ(list.count, kLengthSentinel);
    }
}

TEST(KdxcModule, DeleteAndFormatRemoveEveryGivenFile) {
    const FileRecord records[] = {
        fileRecord(u"FLASH", u"LOGO.PCX", u"Graphic", u"300"),
        fileRecord(u"FLASH", u"FONT.FNT", u"Bitmap Font", u"1234"),
    };
    // Delete and format write the same thing: one delete line per record, in the given order,
    // naming only the file name.
    const Bytes expected = "! U1 DEL LOGO.PCX\r\n! U1 DEL FONT.FNT\r\n";
    OutBuffer del, format;
    ASSERT_TRUE(kdxc().GetFileDelCmd(records, 2, del.data(), del.length()));
    EXPECT_BYTES(expected, del.written());
    ASSERT_TRUE(kdxc().GetFileFormatCmd(records, 2, format.data(), format.length()));
    EXPECT_BYTES(expected, format.written());
}

TEST(KdxcModule, FormatBeyondTheCommandCapacityIsRefused) {
    // 300 names of 259 characters make delete lines of 270 bytes each, 81,000 bytes in all, which
    // is more than the command accepts, so it is refused and nothing is written.
    const std::vector<FileRecord> many(300, fileRecord(u"FLASH", std::u16string(259, u'N'), u"Graphic"));
    OutBuffer out;
    EXPECT_FALSE(kdxc().GetFileFormatCmd(many.data(), 300, out.data(), out.length()));
    EXPECT_TRUE(out.untouched());
}

// The return value of GetFilePrintCmd is not used, and callers judge only by what landed in the
// buffer. The buffer is passed in so a caller can read the reported length and the first byte
// afterwards.
Bytes printCommand(const FileRecord &record, const PrintInput &print, OutBuffer &out) {
    const PrintSetting setting = print.view();
    kdxc().GetFilePrintCmd(&record, &setting, out.data(), out.length());
    EXPECT_TRUE(out.withinRoom());
    return out.written();
}

// A convenience form that uses a fresh default buffer and default print input.
Bytes printCommand(const FileRecord &record, const PrintInput &print = PrintInput{}) {
    OutBuffer out;
    return printCommand(record, print, out);
}

// Every KDXC test print begins with this label start.
const Bytes kLabelStart = "\r\n! 0 200 200 300 1\r\n";

TEST(KdxcModule, TestPrintByFileType) {
    PrintInput print;
    print.x = u"25";
    // Spaces in the position are dropped, so " 4 0" is read as 40.
    print.y = u" 4 0";
    print.testText = u"测试";
    const Bytes utf8 = raw({0xE6, 0xB5, 0x8B, 0xE8, 0xAF, 0x95});
    // Only the graphic print uses the position. The font prints use fixed coordinates and switch
    // to UTF-8 before the text.
    EXPECT_BYTES(kLabelStart + "PCX 25 40 !<LOGO.PCX\r\nPRINT\r\n",
                 printCommand(fileRecord(u"FLASH", u"LOGO.PCX", u"Graphic"), print));
    EXPECT_BYTES(kLabelStart + "ENCODING UTF-8\r\nST ARIAL.TTF 10 10 50 50 " + utf8 + "\r\nPRINT\r\n",
                 printCommand(fileRecord(u"FLASH", u"ARIAL.TTF", u"True Type Font"), print));
    EXPECT_BYTES(kLabelStart + "ENCODING UTF-8\r\nT FONT.FNT 00 50 50 " + utf8 + "\r\nPRINT\r\n",
                 printCommand(fileRecord(u"FLASH", u"FONT.FNT", u"Bitmap Font"), print));
}

TEST(KdxcModule, TestPrintNameIsInTheCodePageAndTextInUtf8) {
    // With the code page set to 936, the font name is encoded in that code page while the text
    // stays UTF-8, so one command mixes two encodings.
    ScopedEnv codePage("KDX_CODEPAGE", "936");
    PrintInput print;
    print.testText = u"宋体";
    EXPECT_BYTES(kLabelStart + "ENCODING UTF-8\r\nT " + raw({0xCB, 0xCE, 0xCC, 0xE5}) + ".FNT 00 50 50 " +
                     raw({0xE5, 0xAE, 0x8B, 0xE4, 0xBD, 0x93}) + "\r\nPRINT\r\n",
                 printCommand(fileRecord(u"FLASH", u"宋体.FNT", u"Bitmap Font"), print));
}

TEST(KdxcModule, TestTextOfMoreThan1000Utf8BytesIsRefused) {
    struct Case {
        const char *what;
        std::u16string text;
        bool sent;
    };
    // Each x is one UTF-8 byte, so 1,000 of them is the largest text allowed. Each 测 takes three
    // bytes, so 334 of them make 1,002 bytes and are refused.
    const Case cases[] = {
        {"1,000 bytes", std::u16string(1000, u'x'), true},
        {"1,001 bytes", std::u16string(1001, u'x'), false},
        {"334 Chinese characters", std::u16string(334, u'测'), false},
    };
    for (const char16_t *type : {u"True Type Font", u"Bitmap Font"}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            PrintInput print;
            print.testText = c.text;
            OutBuffer out;
            printCommand(fileRecord(u"FLASH", u"F.TTF", type), print, out);
            if (c.sent) {
                // A sent command holds the text plus its framing, so its reported length is above
                // 1,000.
                EXPECT_GT(out.reported(), 1000);
            } else {
                // A refusal reports length 0 and leaves the sentinel in the first byte.
                EXPECT_EQ(out.reported(), 0);
                EXPECT_EQ(out.data()[0], kSentinelByte);
            }
        }
    }
}

}  // namespace
}  // namespace kdxtest
