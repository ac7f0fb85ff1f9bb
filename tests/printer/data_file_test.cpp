// Data files on an emulated KDXZ printer: the check that warns of text a printer refuses, held
// against what the printer does with the file, and the listing that shows the data files
// Glyphmill downloads so that they can be deleted.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "modules/common/wide_text.h"
#include "platform/text_codec.h"
#include "printer/data_file_download.h"
#include "printer/download_step.h"
#include "printer/printer_resources.h"
#include "printer/source_file.h"
#include "tests/link/support/temp_dir.h"
#include "tests/support/emulated_printers.h"

using namespace test_printers;

namespace {

// One millisecond, passed as the transfer timing of every download in this file.
const printer::TransferTiming kFast{std::chrono::milliseconds(1)};

// Writes the text as a file and reads it back as the download workflow does.
printer::DownloadJob loaded(const test_support::TempDir &folder, const std::string &text) {
    // Written in binary so that the line ends reach the file exactly as given, whether CR, LF or
    // CRLF.
    const std::filesystem::path file = folder / "codes.txt";
    std::ofstream(file, std::ios::binary) << text;
    printer::DownloadJob job;
    job.WorkflowTag = printer::Workflow::DataFile;
    // A failed load is recorded as a test failure, but the job is still returned.
    EXPECT_TRUE(printer::LoadSourceFile(file.string(), job));
    return job;
}

struct DataCase {
    const char *name;
    std::string text;
    const char *warning;  // a pattern of the warning; empty when there is none
    std::size_t stored;   // the bytes the printer stores; 0: it refuses the file
};

// Names each case in gtest's output by its name instead of dumping its bytes.
void PrintTo(const DataCase &c, std::ostream *out) { *out << c.name; }

class DataFileText : public ::testing::TestWithParam<DataCase> {};

INSTANTIATE_TEST_SUITE_P(
    Cases, DataFileText,
    ::testing::Values(DataCase{"HexadecimalLines", "4142\r\n4344\r\n", "", 4},
                      DataCase{"LowerCaseDigitsAndLfEnds", "4a4b\n4c4d\n", "", 4},
                      DataCase{"ASpaceBetweenDigits", "4142\r\n43 44\r\n",
                               "byte 0x20 \\(' '\\) at line 2, column 3 \\(offset 8\\) is not a hexadecimal digit", 0},
                      DataCase{"ALetterPastF", "41G2", "byte 0x47 \\('G'\\) at line 1, column 3 \\(offset 2\\)", 0},
                      DataCase{"ATabAfterOldMacLineEnds", "41\r42\r\t4", "byte 0x09 at line 3, column 1 \\(offset 6\\)", 0},
                      DataCase{"AByteThatIsNotText", std::string("41\xE6\xB5\x8B", 5), "byte 0xE6 at line 1, column 3", 0},
                      DataCase{"AnOddNumberOfDigits", "414\r\n2434\r\n",
                               "odd number of hexadecimal digits \\(7\\); the printer stores 6 of them", 3}),
    [](const auto &info) { return std::string(info.param.name); });

// The warning comes where the printer refuses the file or loses a digit, and only there; the
// file is sent as it is either way.
TEST_P(DataFileText, WarningForetellsThePrintersRefusal) {
    const DataCase &c = GetParam();
    test_support::TempDir folder;
    printer::DownloadJob job = loaded(folder, c.text);
    // The warning is worked out from the loaded bytes alone, before anything is sent; the download
    // below goes ahead whatever it says.
    const std::string warning = printer::DataFileWarning(job.SourceBuffer);
    // An empty pattern means no warning is expected, and then the warning must be empty.
    if (*c.warning) EXPECT_THAT(warning, ::testing::ContainsRegex(c.warning));
    else EXPECT_EQ(warning, "");

    // An emulated KDXZ printer and its module take the file through the real download step.
    auto printer = startPrinter("KDXZ");
    auto module = loadModule("KDXZ");
    ASSERT_TRUE(printer::BuildDataCommand(u"CODES", printer_link::Memory::Flash, job));
    RecordingUi ui;
    printer::LinkStatus status;
    ASSERT_TRUE(printer::DownloadPendingJob({netPort(printer->port())}, module.get(), printer_link::Memory::Flash, job,
                                            status, ui, kFast)
                    .sent());
    // The stored object is looked at only after two connections have ended, so the check does not
    // race the printer.
    printer->waitUntil([&] { return printer->finishedConnections() >= 2; }, std::chrono::seconds(5));
    const std::optional<emulator::StoredObject> stored = printer->object(emulator::Memory::Flash, "CODES.DAT");
    // No stored object counts as 0 bytes; a printer that stores something must have recorded no
    // rejection, and one that stores nothing must have recorded one.
    EXPECT_EQ(stored ? stored->size() : 0u, c.stored);
    EXPECT_EQ(printer->rejections().empty(), c.stored > 0);
}

TEST(DataFileText, FirstNonHexByteIsFoundInTheFileAsItIs) {
    const std::string text = "00FF\r\n\r\n12x4";
    const auto bytes = std::span(reinterpret_cast<const uint8_t *>(text.data()), text.size());
    const std::optional<printer::NonHexByte> bad = printer::FindFirstNonHexByte(bytes);
    ASSERT_TRUE(bad.has_value());
    EXPECT_EQ(bad->offset, 10u);
    EXPECT_EQ(bad->line, 3u);
    EXPECT_EQ(bad->column, 3u);
    EXPECT_EQ(bad->value, 'x');
    // The first 10 bytes stop just before 'x', and an empty span has no bad byte either.
    EXPECT_FALSE(printer::FindFirstNonHexByte(bytes.first(10)).has_value());
    EXPECT_FALSE(printer::FindFirstNonHexByte({}).has_value());
}

// The data files Glyphmill downloads are listed, and so can be deleted.
TEST(DataFileListing, DownloadedDataFileIsListedAndDeleted) {
    test_support::TempDir folder;
    auto printer = startPrinter("KDXZ");
    auto module = loadModule("KDXZ");
    const printer_link::PrinterPort port{netPort(printer->port())};
    // A graphic already in FLASH shows that the listing holds other objects besides the downloaded
    // one.
    ASSERT_TRUE(printer->addObject(emulator::Memory::Flash, {"LOGO.GRF", emulator::ObjectKind::Graphic, "GRF", "xx"}));
    // The same data file goes to RAM and then to FLASH, so each memory holds its own CODES.DAT.
    for (const auto memory : {printer_link::Memory::Ram, printer_link::Memory::Flash}) {
        // Eight digits make a 4-byte data file, the size the listing reports.
        printer::DownloadJob job = loaded(folder, "41424344\r\n");
        ASSERT_TRUE(printer::BuildDataCommand(u"CODES", memory, job));
        RecordingUi ui;
        printer::LinkStatus status;
        ASSERT_TRUE(printer::DownloadPendingJob(port, module.get(), memory, job, status, ui, kFast).sent());
    }

    const printer::FileListing listing = printer::ListPrinterFiles(port, module.get(), printer_link::Memory::Flash);
    ASSERT_TRUE(listing.ok) << listing.failure;
    std::vector<std::string> rows;
    // Each record becomes name|type|size so that the rows can be matched in any order.
    for (const FileRecord &r : listing.records)
        rows.push_back(platform::ToUtf8(kdx::FieldOf(r.name)) + "|" + platform::ToUtf8(kdx::FieldOf(r.type)) + "|" +
                       platform::ToUtf8(kdx::FieldOf(r.size)));
    EXPECT_THAT(rows, ::testing::UnorderedElementsAre("LOGO.GRF|Graphic|2", "CODES.DAT|Data File|4"));
    // RAM lists only the data file, since the graphic was added to FLASH.
    const printer::FileListing ram = printer::ListPrinterFiles(port, module.get(), printer_link::Memory::Ram);
    ASSERT_EQ(ram.records.size(), 1u);
    EXPECT_EQ(kdx::FieldOf(ram.records[0].name), u"CODES.DAT");

    const auto data = std::find_if(listing.records.begin(), listing.records.end(),
                                   [](const FileRecord &r) { return kdx::FieldOf(r.type) == u"Data File"; });
    ASSERT_NE(data, listing.records.end());
    // A data file is not printed as a test file.
    EXPECT_FALSE(printer::PrintTestFile(port, module.get(), *data, printer_link::Memory::Flash, u"x"));
    // Deleting the FLASH record removes only that memory's copy; the RAM copy and the graphic
    // stay.
    ASSERT_TRUE(printer::DeleteFiles(port, module.get(), {*data}));
    EXPECT_TRUE(printer->waitUntil([&] { return !printer->object(emulator::Memory::Flash, "CODES.DAT"); },
                                   std::chrono::seconds(5)));
    EXPECT_TRUE(printer->object(emulator::Memory::Ram, "CODES.DAT").has_value());
    EXPECT_TRUE(printer->object(emulator::Memory::Flash, "LOGO.GRF").has_value());
}

}  // namespace
