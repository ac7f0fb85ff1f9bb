// Behaviour of the emulated printer that the modules' streams alone do not reach: data
// files, corrupt or cut streams, replacement of objects, several printers at once, the
// stream records and the decoders of encoded payloads.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/emulator/emulator_client.h"
#include "tests/emulator/language_traits.h"
#include "tests/emulator/sample_payloads.h"
#include "tools/printer-emulator/memory_store.h"
#include "tools/printer-emulator/payload_codecs.h"

namespace emulator_test {
namespace {

using emulator::Memory;
using emulator::ObjectKind;

// Each test or loop iteration owns its printer through the returned pointer, so the printer is
// destroyed when that scope ends; RAM and flash default to 1 << 20 bytes each unless the caller
// sizes them.
std::unique_ptr<emulator::Printer> start(const std::string &language, uint64_t ram = 1 << 20, uint64_t flash = 1 << 20) {
    emulator::Options options;
    options.language = language;
    options.ramBytes = ram;
    options.flashBytes = flash;
    return std::make_unique<emulator::Printer>(options);
}

// One data-file download: the stream sent, the memory and name it should be stored under, and the
// bytes expected after the hexadecimal text is converted.
struct DataFileCase {
    std::string stream;
    Memory memory;
    std::string name;
    std::string stored;
};

// Each pair of hex digits becomes one byte, so "4142" with size 2 stores "AB"; a size of 0 with no
// digits must still create an empty file.
TEST(DataFile, HexadecimalTextIsStoredAsItsBytes) {
    const DataFileCase cases[] = {
        {"~DER:CODE.DAT,2,4142", Memory::Ram, "CODE.DAT", "AB"},
        {"~DEE:MAP.DAT,3,414243", Memory::Flash, "MAP.DAT", "ABC"},
        // An odd digit count: the size is rounded down and the last digit is skipped.
        {"~DER:ODD.DAT,3,4142434", Memory::Ram, "ODD.DAT", "ABC"},
        {"~DER:NONE.DAT,0,", Memory::Ram, "NONE.DAT", ""},
    };
    for (const DataFileCase &c : cases) {
        // A fresh printer per case keeps an object stored by one case from satisfying the lookup
        // of the next.
        auto printer = start("KDXZ");
        // The directory query rides in the same stream as the download, so it is only parsed if
        // the download ends exactly where its digits end.
        const std::string reply = query(*printer, c.stream + "^XA^HWR:*.*^XZ");
        const auto stored = printer->object(c.memory, c.name);
        ASSERT_TRUE(stored) << c.stream;
        EXPECT_EQ(stored->kind, ObjectKind::DataFile);
        EXPECT_EQ(stored->data, c.stored);
        EXPECT_NE(reply.find("bytes free"), std::string::npos) << "the query after it is answered";
    }
}

// The space and the 'G' are not hex digits, so the whole file is refused: nothing is stored and
// exactly one rejection names the object.
TEST(DataFile, NonHexadecimalTextIsRejected) {
    auto printer = start("KDXZ");
    deliver(*printer, "~DER:BAD.DAT,2,41 G");
    EXPECT_FALSE(printer->object(Memory::Ram, "BAD.DAT"));
    ASSERT_EQ(printer->rejections().size(), 1u);
    EXPECT_EQ(printer->rejections()[0].object, "BAD.DAT");
}

TEST(FileFrame, BadChecksumIsRejectedAndTheNextFrameIsStored) {
    auto printer = start("KDXC");
    // "abc" sums to 0x126; its checksum is 0x10000 - 0x126 = FEDA.
    const std::string good = "! CISDF\r\nGOOD.TXT\r\n00000003\r\nFEDA\r\nabc";
    // The bad frame differs from the good one only in its checksum, FEDB instead of FEDA, so the
    // checksum alone causes the rejection.
    const std::string bad = "! CISDF\r\nBAD.TXT\r\n00000003\r\nFEDB\r\nabc";
    // Sending the bad frame first, in the same stream, checks that rejecting a frame does not lose
    // the frame after it.
    deliver(*printer, bad + good);
    EXPECT_FALSE(printer->object(Memory::Flash, "BAD.TXT"));
    ASSERT_TRUE(printer->object(Memory::Flash, "GOOD.TXT"));
    EXPECT_EQ(printer->object(Memory::Flash, "GOOD.TXT")->data, "abc");
    ASSERT_EQ(printer->rejections().size(), 1u);
    EXPECT_EQ(printer->rejections()[0].reason, "bad checksum");
}

TEST(FileFrame, ABitmapFontWhoseHeaderContradictsItsSizeIsRejected) {
    auto printer = start("KDXC");
    std::string payload(60, '\0');
    payload[0] = 56;
    payload[52] = 61;  // the header claims 61 bytes, the frame carries 60
    // Only the two nonzero bytes add to the sum, 56 + 61 = 117, so the checksum is 0x10000 - 117 =
    // 0xFF8B; with the frame itself valid, the rejection can only come from the header.
    uint32_t sum = 56 + 61;
    char checksum[5];
    // The buffer holds four hex digits and the terminator; the mask keeps a zero sum at "0000"
    // instead of 0x10000.
    std::snprintf(checksum, sizeof checksum, "%04X", (0x10000 - sum) & 0xFFFF);
    // The length field 0000003C is 60, matching the payload, so only the header's 61 contradicts
    // it.
    deliver(*printer, "! CISDF\r\nFONT.FNT\r\n0000003C\r\n" + std::string(checksum) + "\r\n" + payload);
    EXPECT_FALSE(printer->object(Memory::Flash, "FONT.FNT"));
    ASSERT_EQ(printer->rejections().size(), 1u);
    EXPECT_NE(printer->rejections()[0].reason.find("61"), std::string::npos);
}

TEST(CutStreams, AStreamEndingInsideACommandIsReportedAndStoresNothing) {
    struct Case {
        const char *language;
        std::string stream;
    };
    // Each stream declares 100 bytes (0x64 in the KDXC frame) but carries only a few. The KDXA
    // size field is binary, so it is built with an explicit length of 4 to keep its zero bytes,
    // which a plain literal would cut off.
    const Case cases[] = {
        {"KDXZ", "~DYE:LOGO,B,B,100,,only a part"},
        {"KDXT", "~DYR:LOGO,B,X,100,,only a part"},
        {"KDXA", std::string("\x01" "D\r\n\x02" "IABLOGO\rBM") + std::string("\x40\x00\x00\x00", 4)},
        {"KDXC", "! CISDF\r\nLOGO.PCX\r\n00000064\r\n0000\r\npart"},
        {"KDXE", "GM\"LOGO\"100\r\npart"},
    };
    for (const Case &c : cases) {
        auto printer = start(c.language);
        deliver(*printer, c.stream);
        // Both memories are checked because the languages store downloads in different places.
        EXPECT_TRUE(printer->objects(Memory::Ram).empty() && printer->objects(Memory::Flash).empty()) << c.language;
        ASSERT_EQ(printer->rejections().size(), 1u) << c.language;
        EXPECT_NE(printer->rejections()[0].reason.find("ended inside a command"), std::string::npos);
    }
}

// Each case puts bytes that are not a command before a real query; finding the marker in the reply
// shows the parser skipped the noise and still answered.
TEST(CutStreams, NoiseBeforeACommandIsSkipped) {
    struct Case {
        const char *language;
        std::string noise;
        std::string query;
        std::string marker;
    };
    const Case cases[] = {
        {"KDXZ", "garbage 123 ", "^XA^HWE:*.*^XZ", "bytes free"},
        {"KDXT", "NOT A COMMAND\r\n", "^XA^HWE:*.*^XZ", "bytes free"},
        {"KDXA", "junk", "\x02WF", "AVAILABLE"},
        {"KDXC", "! U1 SOMETHING ELSE\r\n", "! U1 DIR\r\n", "Bytes Free"},
        {"KDXE", "Q123,24\r\n", "UE\r\n", "0\r\n"},
    };
    for (const Case &c : cases) {
        auto printer = start(c.language);
        EXPECT_NE(query(*printer, c.noise + c.query).find(c.marker), std::string::npos) << c.language;
    }
}

TEST(Storage, ADownloadOfTheSameNameReplacesTheOldObject) {
    const std::string first = bmpFile(patternArt(8, 20)), second = bmpFile(patternArt(8, 25));
    // RAM is sized at the second file plus 5 bytes, so the second file cannot sit beside the
    // first, which is also nonempty.
    auto printer = start("KDXZ", second.size() + 5);
    for (const std::string &file : {first, second})
        deliver(*printer, "~DYR:LOGO,B,B," + std::to_string(file.size()) + ",," + file);
    const auto objects = printer->objects(Memory::Ram);
    ASSERT_EQ(objects.size(), 1u) << "the second fits because it replaces the first";
    EXPECT_EQ(objects[0].data, second);
    // Exactly 5 bytes free shows that all of the first object's bytes were given back, not only
    // that the second one fit.
    EXPECT_EQ(printer->freeBytes(Memory::Ram), 5u);
}

TEST(Storage, WildcardsDeleteEveryMatch) {
    auto printer = start("KDXZ");
    for (const char *name : {"A1.GRF", "A2.GRF", "B1.GRF"})
        ASSERT_TRUE(printer->addObject(Memory::Flash, {name, ObjectKind::Graphic, "GRF", "xx"}));
    // "A*.GRF" matches A1.GRF and A2.GRF but not B1.GRF, so one delete command must remove both
    // matches.
    deliver(*printer, "^XA^IDE:A*.GRF^FS^XZ");
    const auto left = printer->objects(Memory::Flash);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].name, "B1.GRF");
}

TEST(Storage, KdxeAndKdxaKeepFontsAndGraphicsApart) {
    auto printer = start("KDXE");
    // KDXE stores a font and a graphic under the same name "a" side by side; both additions must
    // succeed.
    ASSERT_TRUE(printer->addObject(Memory::Flash, {"a", ObjectKind::BitmapFont, "", "font"}));
    ASSERT_TRUE(printer->addObject(Memory::Flash, {"a", ObjectKind::Graphic, "PCX", "graphic"}));
    EXPECT_EQ(printer->objects(Memory::Flash).size(), 2u);
    // The graphic delete with "*" removes only the graphic named "a" and leaves the font of the
    // same name.
    deliver(*printer, "GK\"*\"\r\n");
    const auto left = printer->objects(Memory::Flash);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].kind, ObjectKind::BitmapFont);
}

TEST(Printers, SeveralRunAtOnceEachOnItsOwnPort) {
    std::vector<std::unique_ptr<emulator::Printer>> printers;
    // Ports are compared pairwise over all languages to show that no two printers share one.
    for (const LanguageTraits &traits : allLanguages()) printers.push_back(start(traits.language));
    for (size_t i = 0; i < printers.size(); ++i)
        for (size_t j = i + 1; j < printers.size(); ++j) EXPECT_NE(printers[i]->port(), printers[j]->port());
    // Every printer keeps a connection open while the others are asked.
    std::vector<TcpClient> clients;
    for (auto &printer : printers) clients.emplace_back(printer->port());
    // Queries and markers are indexed by printer, so they assume allLanguages() yields exactly
    // five languages in the order these entries are written for.
    const char *queries[] = {"^XA^HWR:*.*^XZ", "^XA^HWR:*.*^XZ", "\x02WF", "! U1 DIR\r\n", "^XA^HWE:*.*^XZ"};
    const char *markers[] = {"DIR R:", "DIR R:", "MODULE", "Bytes Free", "-   "};
    for (size_t i = 0; i < printers.size(); ++i)
        EXPECT_NE(exchange(*printers[i], clients[i], queries[i]).find(markers[i]), std::string::npos) << printers[i]->language();
}

TEST(Printers, StoppingClosesThePort) {
    auto printer = start("KDXZ");
    const uint16_t port = printer->port();
    // connectError gives 0 while the printer listens and the errno of a failed connect afterwards.
    EXPECT_EQ(connectError(port), 0);
    // Stopping twice checks that a second stop is harmless and that the port still ends up
    // refusing connections.
    printer->stop();
    printer->stop();
    EXPECT_EQ(connectError(port), ECONNREFUSED);
}

TEST(Printers, NonLoopbackHostsAndUnknownLanguagesAreRefused) {
    for (const char *host : {"192.0.2.1", "0.0.0.0", "::", "printer.example", "128.0.0.1"}) {
        emulator::Options options;
        options.host = host;
        EXPECT_THROW(emulator::Printer{options}, emulator::EmulatorError) << host;
    }
    // Any 127.x.x.x address, "localhost", and "::1" with or without brackets are accepted; a
    // nonzero port shows the printer bound.
    for (const char *host : {"127.0.0.1", "127.5.6.7", "localhost", "::1", "[::1]"}) {
        emulator::Options options;
        options.host = host;
        emulator::Printer printer(options);
        EXPECT_NE(printer.port(), 0) << host;
    }
    emulator::Options options;
    // KDXQ is not one of the emulated languages, so constructing the printer must throw.
    options.language = "KDXQ";
    EXPECT_THROW(emulator::Printer{options}, emulator::EmulatorError);
}

TEST(Records, EachConnectionIsOneReceivedStream) {
    auto printer = start("KDXZ");
    deliver(*printer, "first");
    // The explicit length of 7 keeps the embedded NUL, checking that stream records are byte-exact
    // and not cut at a zero byte.
    deliver(*printer, std::string("se\0cond", 7));
    EXPECT_EQ(printer->receivedStreams(), (std::vector<std::string>{"first", std::string("se\0cond", 7)}));
    EXPECT_EQ(printer->finishedConnections(), 2u);
}

TEST(Records, LogFolderGetsOneNumberedFilePerConnection) {
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "emulator-log-test";
    // Removing the folder first keeps files from an earlier run from shifting the numbers this
    // test expects.
    std::filesystem::remove_all(folder);
    {
        emulator::Options options;
        options.logDir = folder;
        emulator::Printer printer(options);
        // Each deliver is one connection and so one numbered log file; the files are read only
        // after the printer's scope has closed.
        deliver(printer, "one");
        deliver(printer, "two");
    }
    // A file that is missing or cannot be opened reads as an empty string, which then fails the
    // comparison.
    auto read = [&](const char *file) {
        std::ifstream in(folder / file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(read("0001.bin"), "one");
    EXPECT_EQ(read("0002.bin"), "two");
    {
        // A later printer goes on after the numbers already there.
        emulator::Options options;
        options.logDir = folder;
        emulator::Printer printer(options);
        deliver(printer, "three");
    }
    EXPECT_EQ(read("0003.bin"), "three");
    std::filesystem::remove_all(folder);
}

// One GRF decode: the hex text, the total byte count and bytes per row, and the expected rows.
struct GrfCase {
    std::string text;
    uint64_t total, rowBytes;
    std::string rows;  // empty: bad data
};

// "," fills the rest of a row with zeros, "!" fills it with ones, and ":" copies the previous row,
// so "F,!" with 2-byte rows gives F0 00 then FF FF. A lone ":" has no earlier row to copy and is
// bad, as is the '^' in "0^".
TEST(GrfDecoding, RepeatCountsAndRowFillsExpand) {
    const GrfCase cases[] = {
        {"FF00", 2, 2, std::string("\xFF\x00", 2)},
        {"GFH0", 1, 1, std::string("\xF0", 1)},          // G = 1, H = 2
        {"gF", 10, 10, std::string(10, '\xFF')},            // g = 20 nibbles
        {"hFG0F", 21, 21, std::string(20, '\xFF') + "\x0F"},  // h = 40, then two more
        {"F,!", 4, 2, std::string("\xF0\x00\xFF\xFF", 4)},
        {",:", 4, 2, std::string(4, '\0')},
        {"0F\r\n:", 2, 1, std::string("\x0F\x0F", 2)},
        {"0^", 2, 1, ""},
        {":", 2, 1, ""},
    };
    for (const GrfCase &c : cases) {
        const emulator::GrfDecoding decoded = emulator::decodeGrf(c.text, c.total, c.rowBytes, true);
        if (c.rows.empty()) {
            EXPECT_EQ(decoded.status, emulator::GrfDecoding::Status::Bad) << c.text;
        } else {
            ASSERT_EQ(decoded.status, emulator::GrfDecoding::Status::Complete) << c.text;
            EXPECT_EQ(decoded.rows, c.rows) << c.text;
        }
    }
    // With the last argument false, text that falls short of the total (two nibbles make one of
    // two bytes) gives NeedMore instead of Bad.
    EXPECT_EQ(emulator::decodeGrf("FF", 2, 2, false).status, emulator::GrfDecoding::Status::NeedMore);
}

TEST(Base64Decoding, PaddedTextDecodesAndOtherCharactersAreRefused) {
    EXPECT_EQ(emulator::decodeBase64("QUJD"), "ABC");
    EXPECT_EQ(emulator::decodeBase64("QUI="), "AB");
    // Padding is accepted, and a trailing CR LF is ignored.
    EXPECT_EQ(emulator::decodeBase64("QQ==\r\n"), "A");
    EXPECT_FALSE(emulator::decodeBase64("QU*D"));
    // Data after the padding is refused, as is any character outside the alphabet, like the '*'
    // above.
    EXPECT_FALSE(emulator::decodeBase64("QQ==QQ"));
}

TEST(Wildcards, MatchLikeFileNamePatterns) {
    struct Case {
        const char *pattern, *name;
        bool matches;
    };
    // '*' matches any run, including an empty one, and '?' matches exactly one character; matching
    // is case-sensitive, "*.*" needs a dot, and an empty pattern matches only an empty name.
    for (const Case &c : {Case{"*", "ANY.GRF", true}, Case{"*.*", "LOGO.GRF", true}, Case{"*.*", "NODOT", false},
                          Case{"A?.GRF", "A1.GRF", true}, Case{"A?.GRF", "A12.GRF", false}, Case{"LOGO", "LOGO", true},
                          Case{"LOGO", "logo", false}, Case{"*O*O*", "LOGO", true}, Case{"", "", true}})
        EXPECT_EQ(emulator::wildcardMatch(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

TEST(States, NamesReadAndWriteBack) {
    EXPECT_TRUE(emulator::PrinterState::parse("ready").ready());
    // Conditions are written back in a fixed order, whatever order the input used; an unknown name
    // or a trailing '+' throws.
    EXPECT_EQ(emulator::PrinterState::parse("head-open+paper-out").name(), "paper-out+head-open");
    EXPECT_THROW(emulator::PrinterState::parse("on-fire"), emulator::EmulatorError);
    EXPECT_THROW(emulator::PrinterState::parse("paper-out+"), emulator::EmulatorError);
    // Every condition's own name must parse back to a state that has that condition.
    for (int i = 0; i < emulator::kConditionCount; ++i) {
        const auto condition = static_cast<emulator::Condition>(i);
        EXPECT_TRUE(emulator::PrinterState::parse(std::string(emulator::conditionName(condition))).has(condition));
    }
}

}  // namespace
}  // namespace emulator_test
