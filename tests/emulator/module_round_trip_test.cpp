// Each language module talks to an emulated printer of its language through a real socket:
// the module builds every command, the printer applies it, and the module parses the replies.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "tests/emulator/emulator_client.h"
#include "tests/emulator/language_traits.h"
#include "tests/emulator/module_client.h"
#include "tests/emulator/sample_payloads.h"

namespace emulator_test {
namespace {

using emulator::Memory;
using emulator::ObjectKind;
using emulator::Printer;

// Sent with each test print; a font print is expected to record it as its text, a graphic print
// records no text.
constexpr char kTestText[] = "I am test string!";

// One sample image per graphic format: what the module is given, the size arguments GetGraphicData
// takes beside it, and what the printer should keep and draw once the command is applied.
struct GraphicPayload {
    std::string payload;  // what the module is handed
    // Zero for BMP and PCX, the GRF row byte count for GRF, and the PNG file size for PNG.
    int32_t imageBytes;
    int32_t rowBytes;
    std::string stored;   // what the printer keeps
    emulator::Picture picture;  // what it draws
};

// Any format other than BMP, PCX or GRF falls through to the PNG sample.
GraphicPayload graphicPayload(const std::string &format) {
    const Art art = patternArt(16, 4);
    if (format == "BMP") {
        const std::string file = bmpFile(art);
        // BMP and PCX files are sent and stored unchanged, so payload and stored are the same
        // file.
        return {file, 0, 0, file, pictureOf(art)};
    }
    if (format == "PCX") {
        const std::string file = pcxFile(art);
        return {file, 0, 0, file, pictureOf(art)};
    }
    if (format == "GRF") {
        const GrfSample grf = grfSample();
        // For GRF the module gets the text form while the printer keeps the raw rows, which draw
        // as two rows of four set dots.
        return {grf.text, int32_t(grf.rows.size()), grf.rowBytes, grf.rows, pictureOf({"####............", "####............"})};
    }
    const PngSample png = pngSample();
    // For PNG the module gets the text form and the printer keeps the PNG file itself, whose size
    // is passed as imageBytes.
    return {png.text, int32_t(png.file.size()), png.rowBytes, png.file, pictureOf(patternArt(12, 5))};
}

// Strips carriage returns and line feeds from both ends only. A print stream and its command
// therefore compare equal when they differ just in surrounding line ends.
std::string withoutLineEnds(std::string text) {
    while (!text.empty() && (text.front() == '\r' || text.front() == '\n')) text.erase(0, 1);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
    return text;
}

// Runs once per entry of allLanguages; GetParam supplies the traits, and module_ is loaded in
// SetUp.
class ModuleRoundTrip : public ::testing::TestWithParam<LanguageTraits> {
protected:
    void SetUp() override {
        // A language whose module file is missing is skipped, not failed, so the suite runs with
        // any subset of modules built.
        if (!moduleAvailable(traits().language)) GTEST_SKIP() << moduleFile(traits().language) << " is not built";
        module_ = std::make_unique<ModuleClient>(traits().language);
    }

    const LanguageTraits &traits() const { return GetParam(); }
    // Valid only after SetUp has loaded the module; skipped tests never reach the body that calls
    // it.
    const ModuleClient &module() const { return *module_; }

    // Defaults are 8 MiB of RAM (8 << 20 = 8,388,608 bytes) and 64 MiB of flash; tests pass
    // smaller sizes where capacity matters.
    std::unique_ptr<Printer> start(uint64_t ram = uint64_t(8) << 20, uint64_t flash = uint64_t(64) << 20) {
        emulator::Options options;
        options.language = traits().language;
        options.ramBytes = ram;
        options.flashBytes = flash;
        return std::make_unique<Printer>(options);
    }

    // Every file query of the language for one memory, each on its own connection, parsed by
    // the module.
    std::vector<FileRecord> records(Printer &printer, uint8_t selector) {
        std::vector<FileRecord> all;
        for (uint8_t kind : traits().kinds) {
            const auto command = module().fileQuery(selector, kind);
            // EXPECT rather than ASSERT, so a failing kind is reported and the other kinds still
            // add their records.
            EXPECT_TRUE(command) << "kind " << int(kind);
            if (!command) continue;
            const std::string reply = query(printer, *command);
            const auto parsed = module().files(selector, kind, reply);
            EXPECT_TRUE(parsed) << "the module refuses the listing " << testing::PrintToString(reply);
            if (parsed) all.insert(all.end(), parsed->begin(), parsed->end());
        }
        return all;
    }

    std::vector<Listed> listing(Printer &printer, uint8_t selector) {
        std::vector<Listed> list;
        for (const FileRecord &record : records(printer, selector)) list.push_back(listed(record));
        return list;
    }

    std::optional<int64_t> freeBytes(Printer &printer, uint8_t selector) {
        // Nothing when the module will not build a memory query for this selector, or when it
        // refuses the reply.
        const auto command = module().memoryQuery(selector);
        if (!command) return std::nullopt;
        return module().freeBytes(selector, query(printer, *command));
    }

    void downloadGraphic(Printer &printer, const std::string &name, uint8_t selector) {
        // Uses the module's first graphic format, so the module must list at least one.
        const std::string format = module().graphicFormats().front();
        const GraphicPayload graphic = graphicPayload(format);
        const auto stream = module().graphic(name, format, selector, graphic.payload, graphic.imageBytes, graphic.rowBytes);
        ASSERT_TRUE(stream);
        deliver(printer, *stream);
        // The printer must hold the object under the name the language lists, which carries the
        // format as an extension when traits().extensions is set.
        ASSERT_TRUE(printer.object(traits().memory(selector), traits().graphicName(name, format)));
    }

    void downloadFont(Printer &printer, uint8_t selector) {
        SampleFont font;
        font.name = wide(traits().fontName);
        const auto stream = module().bitmapFont(font, selector);
        ASSERT_TRUE(stream);
        deliver(printer, *stream);
        ASSERT_TRUE(printer.object(traits().memory(selector), traits().fontFileName(traits().fontName)));
    }

    std::unique_ptr<ModuleClient> module_;
};

TEST_P(ModuleRoundTrip, FreeMemoryQueryReadsCapacityLessWhatIsStored) {
    // With these sizes and 1,234 bytes stored, a RAM capacity of 1,000,000 gives an expected free
    // count of 998,766.
    auto printer = start(1'000'000, 5'000'000);
    for (uint8_t selector : traits().selectors) {
        const Memory memory = traits().memory(selector);
        // Each selector of a language maps to its own memory, so each memory holds exactly one
        // 1234-byte object when it is queried.
        ASSERT_TRUE(printer->addObject(memory, {"HELD", ObjectKind::Graphic, "PCX", std::string(1234, 'x')}));
        EXPECT_EQ(freeBytes(*printer, selector), int64_t(printer->capacity(memory)) - 1234) << "selector " << int(selector);
        EXPECT_EQ(printer->freeBytes(memory), printer->capacity(memory) - 1234);
    }
}

TEST_P(ModuleRoundTrip, FreeMemoryBeyondFourGibibytesIsReadWhole) {
    // Both sizes exceed 32 bits (5 GiB + 17 = 5,368,709,137 bytes), and the odd low bits make any
    // truncation or rounding show.
    const uint64_t ram = (uint64_t(5) << 30) + 17, flash = (uint64_t(6) << 30) + 3;
    auto printer = start(ram, flash);
    for (uint8_t selector : traits().selectors)
        EXPECT_EQ(freeBytes(*printer, selector), int64_t(traits().memory(selector) == Memory::Ram ? ram : flash));
}

TEST_P(ModuleRoundTrip, EveryGraphicFormatOfTheModuleIsStoredAndListed) {
    auto printer = start();
    for (uint8_t selector : traits().selectors) {
        for (const std::string &format : module().graphicFormats()) {
            SCOPED_TRACE(format + " selector " + std::to_string(selector));
            const GraphicPayload graphic = graphicPayload(format);
            const auto stream = module().graphic("LOGO", format, selector, graphic.payload, graphic.imageBytes, graphic.rowBytes);
            ASSERT_TRUE(stream);
            deliver(*printer, *stream);
            const std::string name = traits().graphicName("LOGO", format);
            const auto stored = printer->object(traits().memory(selector), name);
            ASSERT_TRUE(stored) << name;
            EXPECT_EQ(stored->kind, ObjectKind::Graphic);
            EXPECT_EQ(stored->format, format);
            EXPECT_EQ(stored->data, graphic.stored);
            EXPECT_EQ(stored->picture, graphic.picture) << "the dots that arrived are the dots that were meant";

            // A fresh listing after each download finds the newest entry by name; its size column
            // is empty for languages that do not list sizes.
            const std::vector<Listed> list = listing(*printer, selector);
            const auto entry = std::find_if(list.begin(), list.end(), [&](const Listed &l) { return l.name == name; });
            ASSERT_NE(entry, list.end()) << name << " is not listed";
            EXPECT_EQ(entry->type, "Graphic");
            EXPECT_EQ(entry->memory, traits().memoryText(selector));
            EXPECT_EQ(entry->size, traits().listsSizes ? std::to_string(graphic.stored.size()) : "");
        }
    }
    // The message is only built when the check fails, which is when at least one rejection exists,
    // so front() is valid there.
    EXPECT_TRUE(printer->rejections().empty()) << printer->rejections().front().reason;
}

TEST_P(ModuleRoundTrip, BitmapFontIsStoredAndListed) {
    auto printer = start();
    SampleFont font;
    font.name = wide(traits().fontName);
    for (uint8_t selector : traits().selectors) {
        const auto stream = module().bitmapFont(font, selector);
        ASSERT_TRUE(stream);
        deliver(*printer, *stream);
        const std::string name = traits().fontFileName(traits().fontName);
        const auto stored = printer->object(traits().memory(selector), name);
        ASSERT_TRUE(stored) << name;
        EXPECT_EQ(stored->kind, ObjectKind::BitmapFont);
        // sampleFontBytes is what the printer keeps: 100 for the indexed layouts, 41 for KDXA and
        // 36 for KDXE.
        EXPECT_EQ(stored->size(), traits().sampleFontBytes);
        // KDXA printers keep the layout fields of the header before the cells.
        const size_t layout = stored->format == "CELLS" ? 17 : 0;
        EXPECT_TRUE(stream->ends_with(stored->data.substr(layout))) << "the stored font is the data that follows the header";

        const std::vector<Listed> list = listing(*printer, selector);
        // Each selector reaches a different memory, so its listing holds only the font just
        // stored.
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].name, name);
        EXPECT_EQ(list[0].type, traits().bitmapFontType);
        EXPECT_EQ(list[0].size, traits().listsSizes ? std::to_string(traits().sampleFontBytes) : "");
    }
}

TEST_P(ModuleRoundTrip, TrueTypeFontIsStoredAndListed) {
    // A language with no TrueType record type must have its module refuse the download, so only
    // that refusal is checked.
    if (traits().trueTypeType.empty()) {
        EXPECT_FALSE(module().trueType("ARIAL", 1, trueTypeFile())) << "a language without TrueType download";
        return;
    }
    auto printer = start();
    for (uint8_t selector : traits().selectors) {
        const auto stream = module().trueType("ARIAL", selector, trueTypeFile());
        ASSERT_TRUE(stream);
        deliver(*printer, *stream);
        const auto stored = printer->object(traits().memory(selector), traits().trueTypeName("ARIAL"));
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->kind, ObjectKind::TrueTypeFont);
        EXPECT_EQ(stored->data, trueTypeFile());
        const std::vector<Listed> list = listing(*printer, selector);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].type, traits().trueTypeType);
        // The listed size is the length of the original TrueType file, since the printer stores
        // that file unchanged.
        EXPECT_EQ(list[0].size, std::to_string(trueTypeFile().size()));
    }
}

TEST_P(ModuleRoundTrip, DeleteRemovesOnlyTheChosenFile) {
    auto printer = start();
    // For every listed language the last selector maps to flash.
    const uint8_t selector = traits().selectors.back();
    downloadGraphic(*printer, "KEEP", selector);
    downloadGraphic(*printer, "DROP", selector);
    std::vector<FileRecord> chosen;
    for (const FileRecord &record : records(*printer, selector))
        if (listed(record).name.starts_with("DROP")) chosen.push_back(record);
    ASSERT_EQ(chosen.size(), 1u);
    const auto command = module().deleteCommand(chosen);
    ASSERT_TRUE(command);
    // Only the DROP record is sent, so KEEP must be the one object left, both in the printer and
    // in the module's parse of a new listing.
    deliver(*printer, *command);

    const std::vector<emulator::StoredObject> left = printer->objects(traits().memory(selector));
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(left[0].name.starts_with("KEEP"));
    const std::vector<Listed> list = listing(*printer, selector);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(list[0].name.starts_with("KEEP"));
}

TEST_P(ModuleRoundTrip, FormatEmptiesTheMemoryOfTheRecords) {
    for (uint8_t selector : traits().selectors) {
        SCOPED_TRACE("selector " + std::to_string(selector));
        // A fresh printer for each selector keeps objects from earlier rounds out of the count.
        auto printer = start();
        const Memory memory = traits().memory(selector);
        // For single-selector languages memory is flash and other is RAM; either way the object
        // placed in other must survive the format.
        const Memory other = memory == Memory::Ram ? Memory::Flash : Memory::Ram;
        ASSERT_TRUE(printer->addObject(other, {"OTHER.PCX", ObjectKind::Graphic, "PCX", "x"}));
        downloadGraphic(*printer, "LOGO", selector);
        downloadFont(*printer, selector);
        const std::vector<FileRecord> listed = records(*printer, selector);
        // Exactly the graphic and the font are listed, because OTHER.PCX lives in the other memory
        // and is not part of this query.
        ASSERT_EQ(listed.size(), 2u);
        const auto command = module().formatCommand(listed);
        ASSERT_TRUE(command);
        deliver(*printer, *command);
        EXPECT_TRUE(printer->objects(memory).empty());
        EXPECT_EQ(printer->freeBytes(memory), printer->capacity(memory));
        EXPECT_EQ(printer->objects(other).size(), 1u) << "the other memory is left alone";
        EXPECT_TRUE(records(*printer, selector).empty());
    }
}

TEST_P(ModuleRoundTrip, TestPrintsAreRecordedWithTheObjectTheyName) {
    auto printer = start();
    const uint8_t selector = traits().selectors.back();
    downloadGraphic(*printer, "LOGO", selector);
    downloadFont(*printer, selector);
    const std::vector<FileRecord> listed = records(*printer, selector);
    ASSERT_EQ(listed.size(), 2u);
    for (const FileRecord &record : listed) {
        const Listed file = emulator_test::listed(record);
        SCOPED_TRACE(file.name + " " + file.type);
        const std::string command = module().printCommand(record, kTestText);
        ASSERT_FALSE(command.empty());
        const size_t before = printer->testPrints().size();
        deliver(*printer, command);
        const std::vector<emulator::TestPrint> prints = printer->testPrints();
        ASSERT_EQ(prints.size(), before + 1);
        const emulator::TestPrint &print = prints.back();
        // The printer records the stream it received for the print, which must be the command
        // apart from surrounding line ends.
        EXPECT_EQ(withoutLineEnds(print.stream), withoutLineEnds(command));
        EXPECT_EQ(print.object, file.name);
        EXPECT_EQ(print.memory, traits().memory(selector));
        // A font print records kTestText as its text; a graphic print records none.
        EXPECT_EQ(print.text, file.type == "Graphic" ? "" : kTestText);
    }
}

TEST_P(ModuleRoundTrip, DownloadThatDoesNotFitIsRejectedAndTheStreamGoesOn) {
    // 64-byte memories make the sample graphic too large, which the next assert confirms.
    auto printer = start(64, 64);
    const uint8_t selector = traits().selectors.back();
    const std::string format = module().graphicFormats().front();
    const GraphicPayload big = graphicPayload(format);
    ASSERT_GT(big.stored.size(), 64u);
    const auto stream = module().graphic("BIG", format, selector, big.payload, big.imageBytes, big.rowBytes);
    ASSERT_TRUE(stream);
    const auto memQuery = module().memoryQuery(selector);
    ASSERT_TRUE(memQuery);
    // The rejected download and a query in one stream: the query is still answered.
    const std::string reply = query(*printer, *stream + *memQuery);
    // Nothing is stored and a "does not fit" rejection is logged, yet the reply still reports all
    // 64 bytes free.
    EXPECT_TRUE(printer->objects(traits().memory(selector)).empty());
    ASSERT_FALSE(printer->rejections().empty());
    EXPECT_NE(printer->rejections().front().reason.find("does not fit"), std::string::npos);
    EXPECT_EQ(module().freeBytes(selector, reply), 64);
}

TEST_P(ModuleRoundTrip, CommandsSplitAcrossReadsAreUnderstood) {
    auto printer = start();
    const uint8_t selector = traits().selectors.back();
    const std::string format = module().graphicFormats().front();
    const GraphicPayload graphic = graphicPayload(format);
    SampleFont font;
    font.name = wide(traits().fontName);
    // The memory query comes last, so its reply can only be sent after both downloads have been
    // read.
    const std::string stream = *module().graphic("LOGO", format, selector, graphic.payload, graphic.imageBytes, graphic.rowBytes) +
                               *module().bitmapFont(font, selector) + *module().memoryQuery(selector);
    TcpClient client(printer->port());
    // The reply count is taken before sending, so the wait below ends only on the reply to this
    // stream, or after 5 seconds.
    const size_t replies = printer->repliesSent();
    sendInPieces(*printer, client, stream);
    ASSERT_TRUE(printer->waitUntil([&] { return printer->repliesSent() > replies; }, 5s));
    const std::string reply = readReply(client.fd());
    // Free bytes must match the printer after both downloads, and receivedStreams must hold the
    // whole stream as one piece, showing the pieces were joined back together.
    EXPECT_EQ(module().freeBytes(selector, reply), int64_t(printer->freeBytes(traits().memory(selector))));
    EXPECT_EQ(printer->objects(traits().memory(selector)).size(), 2u);
    EXPECT_EQ(printer->receivedStreams().back(), stream);
}

TEST_P(ModuleRoundTrip, SeveralCommandsInOneWriteAreAllApplied) {
    auto printer = start();
    const uint8_t selector = traits().selectors.back();
    const std::string format = module().graphicFormats().front();
    const GraphicPayload graphic = graphicPayload(format);
    std::string stream;
    for (const char *name : {"ONE", "TWO", "SIX"})
        stream += *module().graphic(name, format, selector, graphic.payload, graphic.imageBytes, graphic.rowBytes);
    const std::string memQuery = *module().memoryQuery(selector);
    TcpClient client(printer->port());
    // Three downloads and two identical memory queries go in one write; exchange waits for two
    // replies.
    const std::string replies = exchange(*printer, client, stream + memQuery + memQuery, 2);
    EXPECT_EQ(printer->objects(traits().memory(selector)).size(), 3u);
    EXPECT_EQ(replies.size() % 2, 0u);
    const std::string first = replies.substr(0, replies.size() / 2);
    // Equal halves show both queries got the same answer, and that answer matches the free space
    // after all three downloads, so every download was applied before the first reply.
    EXPECT_EQ(first + first, replies) << "two identical replies";
    EXPECT_EQ(module().freeBytes(selector, first), int64_t(printer->freeBytes(traits().memory(selector))));
}

TEST_P(ModuleRoundTrip, WorksOverAPseudoTerminal) {
    emulator::Options options;
    options.language = traits().language;
    // The printer is reached through a pseudo-terminal, and the client opens printer.ptyPath()
    // instead of a TCP port.
    options.transport = emulator::Options::Transport::Pty;
    Printer printer(options);
    ASSERT_TRUE(printer.address().starts_with("/dev/pts/")) << printer.address();
    TerminalClient terminal(printer.ptyPath());
    const uint8_t selector = traits().selectors.back();
    const std::string format = module().graphicFormats().front();
    const GraphicPayload graphic = graphicPayload(format);
    const std::string download = *module().graphic("LOGO", format, selector, graphic.payload, graphic.imageBytes, graphic.rowBytes);
    // Every byte value passes the raw terminal unchanged, the download's binary data too.
    const std::string reply = exchange(printer, terminal.fd(), download + *module().memoryQuery(selector));
    const auto stored = printer.object(traits().memory(selector), traits().graphicName("LOGO", format));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->data, graphic.stored);
    EXPECT_EQ(module().freeBytes(selector, reply), int64_t(printer.freeBytes(traits().memory(selector))));
}

// One instance per language of allLanguages, named by its language code, so a failure reads like
// AllLanguages/ModuleRoundTrip.BitmapFontIsStoredAndListed/KDXA.
INSTANTIATE_TEST_SUITE_P(AllLanguages, ModuleRoundTrip, ::testing::ValuesIn(allLanguages()),
                         [](const auto &info) { return languageName(info.param); });

}  // namespace
}  // namespace emulator_test
