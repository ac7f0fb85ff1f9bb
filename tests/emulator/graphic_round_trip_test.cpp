// Graphic downloads end to end: a picture made into the payload of each format the language
// offers (with the program folder's compression plug-in), wrapped by the real module, sent by
// the download step over a loopback socket, and decoded by the emulated printer into exactly
// the dots that were meant.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "link/message_numbers.h"
#include "modules/host/language_module.h"
#include "printer/download_step.h"
#include "printer/graphic_payload.h"
#include "printer/module_front.h"
#include "tests/support/emulated_printers.h"
#include "tests/support/graphic_patterns.h"

namespace emulator_test {
namespace {

using printer_link::Memory;

// Checks that a graphic download arrives at the emulated printer as exactly the dots that were
// meant, for each language and format pair and for several picture sizes. Each case draws a test
// pattern and sends it down the same path through the fixture's download helper:
// PrepareGraphicPayload builds the format's payload, ModuleFront wraps it in the language module's
// command stream, and DownloadPendingJob sends it to the emulated printer's port. The tests then
// check that the UI got a single information message and that the printer holds one graphic object
// of that format with the expected picture. GraphicMemory reuses the same helper to check that RAM
// and FLASH each receive their own download.
struct LanguageFormat {
    std::string language;
    std::u16string format;
};

// Every format each language's module offers.
const std::vector<LanguageFormat> kOffered = {
    {"KDXZ", u"BMP"}, {"KDXZ", u"GRF"}, {"KDXZ", u"PNG"}, {"KDXT", u"BMP"}, {"KDXT", u"PCX"},
    {"KDXA", u"BMP"}, {"KDXA", u"PCX"}, {"KDXC", u"PCX"}, {"KDXE", u"PCX"},
};

// Lets gtest show a parameter as, for example, "KDXZ PNG". Each UTF-16 unit is narrowed to one
// char, which keeps ASCII format names as they are.
void PrintTo(const LanguageFormat &offered, std::ostream *out) {
    *out << offered.language << " " << std::string(offered.format.begin(), offered.format.end());
}

using RoundTrip = std::tuple<LanguageFormat, int, int>;  // language and format, width, height

// Uses the same unit-by-unit narrowing as PrintTo. It builds the generated test names and the text
// compared with the emulator's stored format, so both assume ASCII format names.
std::string FormatText(const std::u16string &format) { return std::string(format.begin(), format.end()); }

// Fixture whose only member is the shared download path. GraphicMemory derives from it so both
// suites send pictures in the same way.
class GraphicRoundTrip : public ::testing::TestWithParam<RoundTrip> {
protected:
    // Prepares, wraps and downloads the picture into memory; the download step's result.
    printer::DownloadResult download(emulator::Printer &printer, const kdx::LanguageModule &module,
                                     const images::MonoImage &picture, const std::u16string &format, Memory memory,
                                     test_printers::RecordingUi &ui) {
        // The program folder is passed so that preparing a compressed format can reach the
        // compression plug-in.
        const auto payload = printer::PrepareGraphicPayload(picture, format, KDX_TEST_APP_DIR);
        EXPECT_TRUE(payload) << payload.cause();
        // If preparation fails, the failure is recorded and a default-constructed result is
        // returned, so the empty payload is never dereferenced.
        if (!payload) return {};
        // The object name "RT" must match job.ObjectName below, so the stream and the job describe
        // the same object.
        auto stream = printer::ModuleFront(module).graphicStream(u"RT", format, memory, *payload);
        EXPECT_TRUE(stream) << stream.cause();
        if (!stream) return {};
        printer::DownloadJob job;
        job.WorkflowTag = printer::Workflow::Graphic;
        job.ObjectName = u"RT";
        // The wrapped stream is moved into the job, and the check after the download asserts that
        // the step left both of the job's buffers empty.
        job.CommandBuffer = *std::move(stream);
        printer::LinkStatus status;
        // The printer is reached through its own port wrapped by netPort. status is filled in by
        // the step, but only the returned result is examined.
        const printer::DownloadResult result =
            printer::DownloadPendingJob({test_printers::netPort(printer.port())}, &module, memory, job, status, ui,
                                        {std::chrono::milliseconds(1)});
        EXPECT_TRUE(job.CommandBuffer.empty() && job.SourceBuffer.empty()) << "the step empties the job";
        return result;
    }
};

// Each parameter tuple is unpacked into its language and format pair, width and height, and each
// case gets its own printer and module.
TEST_P(GraphicRoundTrip, ArrivesAsExactlyThePixelsMeant) {
    const auto &[offered, width, height] = GetParam();
    auto printer = test_printers::startPrinter(offered.language);
    const auto module = test_printers::loadModule(offered.language);
    // Checks the module's own format list first, so an entry in kOffered that the module does not
    // list fails here rather than deeper in the download.
    const auto formats = printer::ModuleFront(*module).graphicFormats();
    ASSERT_TRUE(formats);
    ASSERT_NE(std::ranges::find(*formats, offered.format), formats->end()) << "the module offers the format";

    const images::MonoImage meant = test_graphics::Pattern(width, height);
    test_printers::RecordingUi ui;
    const printer::DownloadResult result = download(*printer, *module, meant, offered.format, Memory::Flash, ui);
    ASSERT_TRUE(result.sent()) << result.cause;
    // Exactly one UI message is allowed: the sent notice, of information kind.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].first, messages::kGraphicSent);
    EXPECT_EQ(ui.messages[0].second, printer::MessageKind::Information);

    const std::vector<emulator::StoredObject> stored = printer->objects(emulator::Memory::Flash);
    // If nothing was stored, the first rejection reason is printed, because it usually explains
    // why.
    ASSERT_EQ(stored.size(), 1u) << (printer->rejections().empty() ? "" : printer->rejections()[0].reason);
    EXPECT_EQ(stored[0].kind, emulator::ObjectKind::Graphic);
    EXPECT_EQ(stored[0].format, FormatText(offered.format));
    ASSERT_TRUE(stored[0].picture);
    // GRF rows are whole bytes: the dots past the picture arrive blank.
    const int storedWidth = offered.format == u"GRF" ? int(meant.rowBytes() * 8) : width;
    EXPECT_EQ(*stored[0].picture, test_graphics::PrinterPicture(meant, storedWidth));
}

// 9 pairs × 5 widths × 2 heights make 90 cases. The widths 1, 8, 10, 32 and 33 cover a single dot,
// a whole byte, a part byte, and both sides of 32. Names look like KDXZ_PNG_33x200.
INSTANTIATE_TEST_SUITE_P(FormatsLanguagesSizes, GraphicRoundTrip,
                         ::testing::Combine(::testing::ValuesIn(kOffered), ::testing::Values(1, 8, 10, 32, 33),
                                            ::testing::Values(1, 200)),
                         [](const auto &info) {
                             const LanguageFormat &offered = std::get<0>(info.param);
                             return offered.language + "_" + FormatText(offered.format) + "_" +
                                    std::to_string(std::get<1>(info.param)) + "x" +
                                    std::to_string(std::get<2>(info.param));
                         });

// The memory selector follows the memory: RAM for RAM, FLASH for anything else.
class GraphicMemory : public GraphicRoundTrip {};

// One printer receives the RAM download first and then the FLASH download. Each memory must then
// list exactly one object, so a download must not land in the other memory.
TEST_P(GraphicMemory, GoesIntoTheChosenMemory) {
    const LanguageFormat offered = std::get<0>(GetParam());
    auto printer = test_printers::startPrinter(offered.language);
    const auto module = test_printers::loadModule(offered.language);
    const images::MonoImage meant = test_graphics::Pattern(16, 16);
    for (const Memory memory : {Memory::Ram, Memory::Flash}) {
        test_printers::RecordingUi ui;
        ASSERT_TRUE(download(*printer, *module, meant, offered.format, memory, ui).sent());
        // Maps the link's memory value onto the emulator's enum, so the object list is read from
        // the memory that was chosen.
        const auto where = memory == Memory::Ram ? emulator::Memory::Ram : emulator::Memory::Flash;
        EXPECT_EQ(printer->objects(where).size(), 1u) << printer_link::MemoryName(memory);
    }
}

// Only four pairs are used, all at 16 × 16, so the generated names leave out the size.
INSTANTIATE_TEST_SUITE_P(LanguagesWithRam, GraphicMemory,
                         ::testing::Combine(::testing::Values(LanguageFormat{"KDXZ", u"GRF"}, LanguageFormat{"KDXZ", u"PNG"},
                                                              LanguageFormat{"KDXT", u"BMP"}, LanguageFormat{"KDXA", u"PCX"}),
                                            ::testing::Values(16), ::testing::Values(16)),
                         [](const auto &info) {
                             const LanguageFormat &offered = std::get<0>(info.param);
                             return offered.language + "_" + FormatText(offered.format);
                         });

}  // namespace
}  // namespace emulator_test
