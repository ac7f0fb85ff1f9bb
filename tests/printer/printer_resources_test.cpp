// Listing, deleting, test-printing and formatting the files of emulated printers.
#include <gtest/gtest.h>

#include <algorithm>

#include "images/mono_bmp.h"
#include "images/mono_pcx.h"
#include "modules/common/wide_text.h"
#include "platform/text_codec.h"
#include "printer/download_step.h"
#include "printer/free_memory.h"
#include "printer/printer_resources.h"
#include "tests/support/emulated_printers.h"

using namespace test_printers;
using emulator::Memory;
using emulator::ObjectKind;

namespace {

// Builds a stored object with a fixed 64-byte payload of 'x'; the format is empty unless given, as
// for fonts.
emulator::StoredObject object(const std::string &name, ObjectKind kind, const std::string &format = "") {
    return emulator::StoredObject{name, kind, format, std::string(64, 'x')};
}

// Converts each listed record's name field to UTF-8, keeping the listing's order so tests can
// compare order as well as content.
std::vector<std::string> names(const std::vector<FileRecord> &records) {
    std::vector<std::string> result;
    for (const FileRecord &r : records) result.push_back(platform::ToUtf8(kdx::FieldOf(r.name)));
    return result;
}

// Reads the emulator's own store, so effects are checked independently of what the module lists.
std::vector<std::string> storedNames(const emulator::Printer &printer, Memory memory) {
    std::vector<std::string> result;
    for (const auto &stored : printer.objects(memory)) result.push_back(stored.name);
    return result;
}

// How each language names a stored font and graphic in its listing, and the graphic format
// its downloads take.
struct LanguageCase {
    std::string language, font, graphic;
    std::u16string graphicFormat;
};

// Makes gtest print only the language name when a parameterized case fails.
void PrintTo(const LanguageCase &c, std::ostream *out) { *out << c.language; }

class Resources : public ::testing::TestWithParam<LanguageCase> {};

INSTANTIATE_TEST_SUITE_P(Languages, Resources,
                         ::testing::Values(LanguageCase{"KDXZ", "ARIAL.TTF", "LOGO.GRF", u"BMP"},
                                           LanguageCase{"KDXT", "ARIAL.TTF", "LOGO.PCX", u"BMP"},
                                           LanguageCase{"KDXA", "A00", "LOGO", u"BMP"},
                                           LanguageCase{"KDXC", "ARIAL.TTF", "LOGO.PCX", u"PCX"},
                                           LanguageCase{"KDXE", "a", "LOGO", u"PCX"}),
                         [](const auto &info) { return info.param.language; });

// KDXA and KDXE store bitmap fonts and the others TrueType fonts, matching the trueType column of
// the language profiles.
emulator::StoredObject fontFor(const LanguageCase &c) {
    const bool bitmap = c.language == "KDXA" || c.language == "KDXE";
    return object(c.font, bitmap ? ObjectKind::BitmapFont : ObjectKind::TrueTypeFont);
}

TEST_P(Resources, ListsFontsBeforeGraphicsAndDeletesWhatIsChosen) {
    const LanguageCase &c = GetParam();
    auto printer = startPrinter(c.language);
    ASSERT_TRUE(printer->addObject(Memory::Flash, fontFor(c)));
    // Only KDXZ stores its graphic as GRF; every other language gets PCX.
    ASSERT_TRUE(printer->addObject(Memory::Flash, object(c.graphic, ObjectKind::Graphic, c.language == "KDXZ" ? "GRF" : "PCX")));
    auto module = loadModule(c.language);
    const auto port = netPort(printer->port());

    printer::FileListing listing = printer::ListPrinterFiles({port}, module.get(), printer_link::Memory::Flash);
    ASSERT_TRUE(listing.ok);
    // Fonts must come before graphics in the listing, regardless of the order in which the
    // emulator received them.
    ASSERT_EQ(names(listing.records), (std::vector<std::string>{c.font, c.graphic}));
    EXPECT_EQ(kdx::FieldOf(listing.records[0].memory), u"FLASH");
    EXPECT_FALSE(listing.full);

    // Only the second record, the graphic, is passed, so the font must survive.
    ASSERT_TRUE(printer::DeleteFiles({port}, module.get(), {listing.records[1]}));
    // Deletion reaches the emulator asynchronously; waitUntil's result is not asserted here
    // because the next check reports any miss.
    printer->waitUntil([&] { return printer->objects(Memory::Flash).size() == 1; }, std::chrono::seconds(5));
    EXPECT_EQ(storedNames(*printer, Memory::Flash), std::vector<std::string>{c.font});
}

// A font or graphic named as the language names them: KDXE fonts take one letter before the
// number, the others a letter and the number with the language's extension.
emulator::StoredObject crowdObject(const LanguageCase &c, int i, bool font) {
    // Worked example for i = 27: a KDXE font is "b27" ('a' + 27 % 26); the other fonts are "F27",
    // with ".TTF" added only when the language's font name has a dot, so KDXA gets a bare "F27".
    const std::string number = std::to_string(i);
    if (font) {
        const std::string extension = c.font.find('.') != std::string::npos ? ".TTF" : "";
        return object((c.language == "KDXE" ? std::string(1, char('a' + i % 26)) : "F") + number + extension,
                      fontFor(c).kind);
    }
    // Graphics take the extension of the language's graphic name, such as "G27.GRF" for KDXZ,
    // "G27.PCX" for KDXT and KDXC, and a bare "G27" for KDXA and KDXE; only ".GRF" is stored as
    // GRF, and everything else as PCX.
    const std::size_t dot = c.graphic.find('.');
    const std::string extension = dot == std::string::npos ? "" : c.graphic.substr(dot);
    return object("G" + number + extension, ObjectKind::Graphic, extension == ".GRF" ? "GRF" : "PCX");
}

// The download stream of a small graphic named NEW in the language's format.
printer::DownloadJob graphicJob(const kdx::LanguageModule &module, const std::u16string &format) {
    // A 16 by 8 blank image whose first four row entries are set to 0xF0, so the encoded payload
    // is not all blank.
    images::MonoImage image = images::MonoImage::blank(16, 8);
    std::fill(image.rows.begin(), image.rows.begin() + 4, uint8_t(0xF0));
    const std::vector<uint8_t> payload = format == u"BMP" ? images::EncodeMonoBmp(image) : images::EncodeMonoPcx(image);
    // Both procedures are looked up by name in the loaded language module; the first sizes the
    // command buffer and the second fills it.
    const auto bound = module.procedure<GetGraphicDataLengthFn>("GetGraphicDataLength");
    const auto build = module.procedure<GetGraphicDataFn>("GetGraphicData");
    int32_t length = 0;
    // The first call only reports the buffer length that the NEW graphic needs for this payload
    // size; its return value is not checked.
    bound(u"NEW", int32_t(payload.size()), &length);
    printer::DownloadJob job;
    job.WorkflowTag = printer::Workflow::Graphic;
    job.CommandBuffer.resize(std::size_t(length));
    // written starts as the buffer's capacity and comes back as the bytes actually written, which
    // the resize below trims the buffer to.
    int32_t written = length;
    EXPECT_TRUE(build(u"NEW", format.c_str(), 1, payload.data(), int32_t(payload.size()), 0, 0,
                      job.CommandBuffer.data(), &written));
    job.CommandBuffer.resize(std::size_t(written));
    return job;
}

// A printer that holds 500 objects answers its listing and free-memory queries with far more
// than 1,024 bytes: it is listed (the first 100, said to be not all), asked for its free memory,
// downloaded to and deleted from like any other.
TEST_P(Resources, PrinterHoldingFiveHundredObjectsStaysUsable) {
    const LanguageCase &c = GetParam();
    auto printer = startPrinter(c.language);
    // 250 fonts and 250 graphics make the 500 objects.
    for (int i = 0; i < 250; ++i) {
        ASSERT_TRUE(printer->addObject(Memory::Flash, crowdObject(c, i, true)));
        ASSERT_TRUE(printer->addObject(Memory::Flash, crowdObject(c, i, false)));
    }
    auto module = loadModule(c.language);
    const printer_link::PrinterPort port{netPort(printer->port())};

    printer::FileListing listing = printer::ListPrinterFiles(port, module.get(), printer_link::Memory::Flash);
    ASSERT_TRUE(listing.ok) << listing.failure;
    // With 500 stored, the listing stops at kMaxListedFiles and marks itself full.
    EXPECT_EQ(listing.records.size(), std::size_t(printer::kMaxListedFiles));
    EXPECT_TRUE(listing.full);

    const auto freeBytes = printer::QueryModuleMemory(port, module.get(), printer_link::Memory::Flash);
    ASSERT_TRUE(freeBytes.has_value()) << freeBytes.cause();
    // The module's free-memory answer, parsed from a long reply, must equal the emulator's own
    // count.
    EXPECT_EQ(uint64_t(*freeBytes), printer->freeBytes(Memory::Flash));

    printer::DownloadJob job = graphicJob(*module, c.graphicFormat);
    RecordingUi ui;
    printer::LinkStatus status;
    const printer::DownloadResult sent = printer::DownloadPendingJob(port, module.get(), printer_link::Memory::Flash, job,
                                                                     status, ui, {std::chrono::milliseconds(1)});
    ASSERT_TRUE(sent.sent()) << sent.cause;
    const auto hasNew = [&] {
        const std::vector<std::string> stored = storedNames(*printer, Memory::Flash);
        // Matched by prefix because the stored name may carry an extension after NEW.
        return std::any_of(stored.begin(), stored.end(), [](const std::string &name) { return name.starts_with("NEW"); });
    };
    EXPECT_TRUE(printer->waitUntil(hasNew, std::chrono::seconds(5)));

    // The first ten listed records are deleted: 500 stored, plus NEW, minus 10, leaves the 491
    // awaited below.
    const std::vector<FileRecord> doomed(listing.records.begin(), listing.records.begin() + 10);
    ASSERT_TRUE(printer::DeleteFiles(port, module.get(), doomed));
    EXPECT_TRUE(printer->waitUntil([&] { return printer->objects(Memory::Flash).size() == 491; }, std::chrono::seconds(5)));
    const std::vector<std::string> stored = storedNames(*printer, Memory::Flash);
    // Each deleted name must be entirely absent, not merely reduced in count.
    for (const std::string &name : names(doomed)) EXPECT_EQ(std::count(stored.begin(), stored.end(), name), 0) << name;
}

TEST_P(Resources, TestPrintNamesTheFile) {
    const LanguageCase &c = GetParam();
    auto printer = startPrinter(c.language);
    ASSERT_TRUE(printer->addObject(Memory::Flash, fontFor(c)));
    auto module = loadModule(c.language);
    const auto port = netPort(printer->port());
    printer::FileListing listing = printer::ListPrinterFiles({port}, module.get(), printer_link::Memory::Flash);
    // Exactly one record is expected, since only the font was added.
    ASSERT_EQ(listing.records.size(), 1u);
    ASSERT_TRUE(printer::PrintTestFile({port}, module.get(), listing.records[0], printer_link::Memory::Flash, u"Hello"));
    ASSERT_TRUE(printer->waitUntil([&] { return !printer->testPrints().empty(); }, std::chrono::seconds(5)));
    // The emulator records the object each test print named, which must be the listed font's
    // stored name.
    EXPECT_EQ(printer->testPrints()[0].object, c.font);
}

TEST_P(Resources, FormatEmptiesFlash) {
    const LanguageCase &c = GetParam();
    auto printer = startPrinter(c.language);
    ASSERT_TRUE(printer->addObject(Memory::Flash, fontFor(c)));
    auto module = loadModule(c.language);
    ASSERT_TRUE(printer::FormatStorage({netPort(printer->port())}, module.get(), printer_link::Memory::Flash));
    EXPECT_TRUE(printer->waitUntil([&] { return printer->objects(Memory::Flash).empty(); }, std::chrono::seconds(5)));
}

TEST(Format, RamOfKdxzDeletesEveryListedFileAndLeavesFlashAlone) {
    auto printer = startPrinter("KDXZ");
    // All three are stored as BMP graphics, whatever their names' extensions say, so formatting
    // must delete them by listing rather than by kind.
    for (const char *name : {"A.TTF", "B.GRF", "C.BMP"}) ASSERT_TRUE(printer->addObject(Memory::Ram, object(name, ObjectKind::Graphic, "BMP")));
    ASSERT_TRUE(printer->addObject(Memory::Flash, object("KEEP.TTF", ObjectKind::TrueTypeFont)));
    auto module = loadModule("KDXZ");
    ASSERT_TRUE(printer::FormatStorage({netPort(printer->port())}, module.get(), printer_link::Memory::Ram));
    EXPECT_TRUE(printer->waitUntil([&] { return printer->objects(Memory::Ram).empty(); }, std::chrono::seconds(5)));
    // Formatting RAM must not touch FLASH.
    EXPECT_EQ(storedNames(*printer, Memory::Flash), std::vector<std::string>{"KEEP.TTF"});
}

TEST(Format, EmptyRamOfKdxzIsDoneWithoutACommand) {
    auto printer = startPrinter("KDXZ");
    auto module = loadModule("KDXZ");
    ASSERT_TRUE(printer::FormatStorage({netPort(printer->port())}, module.get(), printer_link::Memory::Ram));
    // Formatting by deleting lists first; with nothing listed, no delete command follows, so the
    // printer receives a single stream.
    EXPECT_EQ(printer->receivedStreams().size(), 1u);  // the listing only
}

TEST(Listing, TwoKindsShareOneHundredRecords) {
    struct Case {
        int fonts, graphics;
        std::size_t listed;
        bool full;
    };
    // KDXE lists fonts and graphics as two queries sharing one 100-record limit. For 70 + 70 and
    // 120 + 0 the list is cut and marked full, 50 + 50 fills exactly 100 without being full, and 3
    // + 4 lists all 7.
    for (const Case &c : {Case{70, 70, 100, true}, Case{50, 50, 100, false}, Case{120, 0, 100, true}, Case{3, 4, 7, false}}) {
        SCOPED_TRACE(std::to_string(c.fonts) + " fonts, " + std::to_string(c.graphics) + " graphics");
        auto printer = startPrinter("KDXE");
        for (int i = 0; i < c.fonts; ++i)
            ASSERT_TRUE(printer->addObject(Memory::Flash, object(std::string(1, char('a' + i % 26)) + std::to_string(i), ObjectKind::BitmapFont)));
        for (int i = 0; i < c.graphics; ++i)
            ASSERT_TRUE(printer->addObject(Memory::Flash, object("G" + std::to_string(i), ObjectKind::Graphic, "PCX")));
        auto module = loadModule("KDXE");
        printer::FileListing listing = printer::ListPrinterFiles({netPort(printer->port())}, module.get(), printer_link::Memory::Flash);
        ASSERT_TRUE(listing.ok) << listing.failure;
        EXPECT_EQ(listing.records.size(), c.listed);
        EXPECT_EQ(listing.full, c.full);
    }
}

// Languages that format by deleting list the memory again while a listing was full.
TEST(Format, MemoryOfMoreFilesThanOneListingHoldsIsEmptied) {
    struct Case {
        const char *language;
        Memory memory;
        printer_link::Memory formatted;
        std::string extension;
    };
    for (const Case &c : {Case{"KDXZ", Memory::Ram, printer_link::Memory::Ram, "BMP"},
                          Case{"KDXC", Memory::Flash, printer_link::Memory::Flash, "PCX"}}) {
        SCOPED_TRACE(c.language);
        auto printer = startPrinter(c.language);
        // 250 files take three listings of at most 100 each, so the memory empties only if
        // formatting lists and deletes repeatedly.
        for (int i = 0; i < 250; ++i)
            ASSERT_TRUE(printer->addObject(c.memory, object("G" + std::to_string(i) + "." + c.extension, ObjectKind::Graphic, c.extension)));
        auto module = loadModule(c.language);
        const platform::Outcome formatted = printer::FormatStorage({netPort(printer->port())}, module.get(), c.formatted);
        ASSERT_TRUE(formatted) << formatted.cause();
        EXPECT_TRUE(printer->waitUntil([&] { return printer->objects(c.memory).empty(); }, std::chrono::seconds(5)))
            << printer->objects(c.memory).size() << " files are left";
    }
}

TEST(Listing, FailsWithoutModuleOrWithAnUnknownMemory) {
    auto printer = startPrinter("KDXZ");
    auto module = loadModule("KDXZ");
    // A null module makes the listing fail rather than crash.
    EXPECT_FALSE(printer::ListPrinterFiles({netPort(printer->port())}, nullptr, printer_link::Memory::Flash).ok);
    // An unknown memory is refused where its name is read; nothing below takes one.
    EXPECT_FALSE(printer_link::MemoryFromName("ROM").has_value());
}

}  // namespace
