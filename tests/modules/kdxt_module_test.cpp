// The KDXT module's own commands: its graphic formats, listing types, file management lines and
// test prints. Downloads and queries shared with KDXZ are tested alongside KDXZ.
#include <string>
#include <vector>

#include "tests/modules/module_test_support.h"

namespace kdxtest {
namespace {

const Procedures &kdxt() { return procedures("KDXT"); }

TEST(KdxtModule, GraphicRefusesCompressedFormats) {
    const Bytes payload = pattern(30);
    // GRF and PNG are refused, and so is "Bmp", because the format is matched with its case.
    for (const char16_t *format : {u"GRF", u"PNG", u"Bmp"}) {
        OutBuffer out(130);
        EXPECT_FALSE(kdxt().GetGraphicData(u"LOGO", format, 0, reinterpret_cast<const uint8_t *>(payload.data()), 30, 0,
                                           0, out.data(), out.length()));
        EXPECT_TRUE(out.untouched());
    }
}

TEST(KdxtModule, FileListReadsBmpPcxAndTrueTypeFiles) {
    // The listing opens with the directory line. Each file line starts with "* E:" and ends with
    // its size, and the free-space line closes the listing.
    const char *reply =
        "- DIR E:*.*\r\n* E:LOGO.BMP 1234\r\n* E:PIC.PCX 300\r\n* E:ARIAL.TTF 56789\r\n* E:LOGO.GRF 10\r\n"
        "* E:ICON.PNG 20\r\n-  123456 bytes free\r\n";
    const ListResult list = queryList(kdxt(), 1, 0, reply);
    ASSERT_TRUE(list.ok);
    // BMP and PCX become Graphic and TTF becomes Font. The GRF and PNG lines give no record, so
    // the count is 3.
    EXPECT_EQ(list.records, (std::vector<std::string>{"FLASH|LOGO.BMP|Graphic|1234", "FLASH|PIC.PCX|Graphic|300",
                                                      "FLASH|ARIAL.TTF|Font|56789"}));
    EXPECT_EQ(list.count, 3);
}

TEST(KdxtModule, FileListNeedsTheDirectoryMarker) {
    // Without the "- DIR" line the reply is refused and the count keeps its sentinel, even though
    // the file line is well formed. Kind 1 is refused even when the marker is present.
    const ListResult list = queryList(kdxt(), 0, 0, "* R:LOGO.BMP 1234\r\n");
    EXPECT_FALSE(list.ok);
    EXPECT_EQ(list.count, kLengthSentinel);
    const ListResult wrongKind = queryList(kdxt(), 0, 1, "- DIR R:*.*\r\n* R:LOGO.BMP 1234\r\n");
    EXPECT_FALSE(wrongKind.ok);
}

TEST(KdxtModule, DeleteWritesOneKillLinePerFile) {
    const FileRecord records[] = {
        fileRecord(u"RAM", u"ARIAL.TTF", u"Font"),
        fileRecord(u"FLASH", u"LOGO.BMP", u"Graphic"),
    };
    OutBuffer out;
    ASSERT_TRUE(kdxt().GetFileDelCmd(records, 2, out.data(), out.length()));
    // A RAM file is killed by its quoted name, and a FLASH file gets the F, prefix.
    EXPECT_BYTES("KILL \"ARIAL.TTF\"\r\nKILL F,\"LOGO.BMP\"\r\n", out.written());
}

TEST(KdxtModule, FormatKillsEveryFileOfTheFirstRecordsMemory) {
    struct Case {
        const char16_t *memory;
        Bytes expected;
    };
    // Only the first record's memory matters: the second record, a RAM file, changes nothing, and
    // a single wildcard kill line is written.
    for (const Case &c : {Case{u"RAM", "KILL \"*\"\r\n"}, Case{u"FLASH", "KILL F,\"*\"\r\n"}}) {
        const FileRecord records[] = {fileRecord(c.memory, u"A.BMP", u"Graphic"),
                                      fileRecord(u"RAM", u"B.BMP", u"Graphic")};
        OutBuffer out;
        ASSERT_TRUE(kdxt().GetFileFormatCmd(records, 2, out.data(), out.length()));
        EXPECT_BYTES(c.expected, out.written());
    }
}

// Passing the buffer in lets a caller see what was reported after a refusal.
Bytes printCommand(const FileRecord &record, const PrintInput &print, OutBuffer &out) {
    const PrintSetting setting = print.view();
    kdxt().GetFilePrintCmd(&record, &setting, out.data(), out.length());
    EXPECT_TRUE(out.withinRoom());
    return out.written();
}

Bytes printCommand(const FileRecord &record, const PrintInput &print = PrintInput{}) {
    OutBuffer out;
    return printCommand(record, print, out);
}

TEST(KdxtModule, FontTestPrintWritesTextAtThePosition) {
    // With the defaults, the position is 10,10, the fields after the font name are 0,1,1 and the
    // default test string is sent; the CODEPAGE line comes first.
    EXPECT_BYTES("CODEPAGE 437\r\nCLS\r\nTEXT 10,10,\"ARIAL.TTF\",0,1,1,\"I am test string!\"\r\nPRINT 1\r\n",
                 printCommand(fileRecord(u"FLASH", u"ARIAL.TTF", u"Font")));
}

TEST(KdxtModule, PositionIsReadAsANumber) {
    struct Case {
        std::u16string x, y;
        Bytes position;
    };
    // After the spaces are gone, an optional minus and the leading digits are read, and reading
    // stops at the first other character, so "12mm" gives 12. A string with no digits, such as
    // "abc" or an empty one, gives 0.
    const Case cases[] = {
        {u"25", u"40", "25,40"},
        {u" 1 5", u"4 0", "15,40"},  // spaces are dropped before the number is read
        {u"-3", u"12mm", "-3,12"},
        {u"abc", u"", "0,0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.position);
        PrintInput print;
        print.x = c.x;
        print.y = c.y;
        EXPECT_BYTES("CLS\r\nPUTBMP " + c.position + ",\"LOGO.BMP\"\r\nPRINT 1\r\n",
                     printCommand(fileRecord(u"FLASH", u"LOGO.BMP", u"Graphic"), print));
    }
}

TEST(KdxtModule, FontTestPrintCodePageFollowsTheSystemLanguage) {
    struct Case {
        const char *languageId;
        const char *codePage;
    };
    // Four language IDs map to their own code pages, and any other, such as 1033, 3076 or 1049,
    // falls back to 437.
    const Case cases[] = {{"2052", "936"}, {"1028", "950"}, {"1041", "932"}, {"1042", "949"},
                          {"1033", "437"}, {"3076", "437"}, {"1049", "437"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.languageId);
        ScopedEnv language("KDX_LANGID", c.languageId);
        const Bytes command = printCommand(fileRecord(u"RAM", u"FONT", u"Font"));
        const Bytes head = "CODEPAGE " + Bytes(c.codePage) + "\r\nCLS\r\n";
        EXPECT_BYTES(head, command.substr(0, head.size()));
    }
}

TEST(KdxtModule, SystemLanguageComesFromTheLocaleWhenNotSet) {
    // With KDX_LANGID unset, the language comes from LC_ALL, and a Japanese locale gives 932.
    ScopedEnv language("KDX_LANGID", nullptr);
    ScopedEnv all("LC_ALL", "ja_JP.UTF-8");
    const Bytes command = printCommand(fileRecord(u"RAM", u"FONT", u"Font"));
    EXPECT_BYTES("CODEPAGE 932\r\n", command.substr(0, 14));
}

TEST(KdxtModule, TestTextIsInTheCodePage) {
    {
        // KDX_CODEPAGE sets the encoding of the name and the text but not the CODEPAGE line, which
        // follows the language and stays 437.
        ScopedEnv codePage("KDX_CODEPAGE", "936");
        PrintInput print;
        print.testText = u"测试";
        EXPECT_BYTES("CODEPAGE 437\r\nCLS\r\nTEXT 10,10,\"" + raw({0xCB, 0xCE, 0xCC, 0xE5}) + "\",0,1,1,\"" +
                         raw({0xB2, 0xE2, 0xCA, 0xD4}) + "\"\r\nPRINT 1\r\n",
                     printCommand(fileRecord(u"FLASH", u"宋体", u"Font"), print));
    }
    PrintInput print;
    print.testText = u"café";
    // Without KDX_CODEPAGE, é still goes out as the single byte 0xE9 rather than as UTF-8.
    EXPECT_BYTES("CODEPAGE 437\r\nCLS\r\nTEXT 10,10,\"F\",0,1,1,\"caf" + raw({0xE9}) + "\"\r\nPRINT 1\r\n",
                 printCommand(fileRecord(u"FLASH", u"F", u"Font"), print));
}

TEST(KdxtModule, GraphicTestPrintPutsTheUpperCasedExtension) {
    // The extension is upper-cased only to choose between PUTBMP and PUTPCX; the name is sent as
    // stored, lowercase extension included. Graphic prints have no CODEPAGE line.
    EXPECT_BYTES("CLS\r\nPUTBMP 10,10,\"LOGO.bmp\"\r\nPRINT 1\r\n",
                 printCommand(fileRecord(u"FLASH", u"LOGO.bmp", u"Graphic")));
    EXPECT_BYTES("CLS\r\nPUTPCX 10,10,\"PIC.PCX\"\r\nPRINT 1\r\n",
                 printCommand(fileRecord(u"RAM", u"PIC.PCX", u"Graphic")));
}

// Everything after the first dot is the extension, so MY.LOGO.PCX cannot be printed.
TEST(KdxtModule, GraphicTestPrintOfOtherExtensionsReportsNothing) {
    // For each of these names nothing is written: the reported length is 0 and the first byte
    // keeps its sentinel.
    for (const char16_t *name : {u"MY.LOGO.PCX", u"LOGO.GRF", u"NODOT"}) {
        OutBuffer out;
        printCommand(fileRecord(u"FLASH", name, u"Graphic"), PrintInput{}, out);
        EXPECT_EQ(out.reported(), 0);
        EXPECT_EQ(out.data()[0], kSentinelByte);
    }
}

}  // namespace
}  // namespace kdxtest
