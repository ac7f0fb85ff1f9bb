/*
 * Wraps a loaded language module so tests call it the way the host does. Each command builder
 * binds an exported procedure by name and hands it a host-owned buffer. That buffer has either a
 * fixed capacity or the size the module's own length call returns. The builder then turns the
 * written byte count into a string, or into nothing when the module reports failure. The parsers
 * go the other way: they cut a printer reply to the reply capacity, hand it over, and read back a
 * count of free bytes or a list of file records. Free helpers convert between ASCII strings and
 * the module's UTF-16 fields and build or read FileRecord values.
 */
#include "tests/emulator/module_client.h"

#include <filesystem>
#include <stdexcept>

namespace emulator_test {
namespace {

// Turns a module's output into bytes: nothing when the call failed, otherwise the first length
// bytes of the buffer, so length must lie between 0 and the buffer size.
std::optional<std::string> bytesOf(bool ok, const std::vector<uint8_t> &buffer, int32_t length) {
    if (!ok) return std::nullopt;
    return std::string(buffer.begin(), buffer.begin() + length);
}

// The reply as the host hands it to a parser: at most the reply capacity, NUL-terminated.
std::string asReply(const std::string &reply) {
    // A reply shorter than the capacity passes whole; only the part beyond the capacity is
    // dropped.
    return reply.substr(0, std::min<size_t>(reply.size(), KDX_REPLY_CAPACITY));
}

}  // namespace

// Asks LanguageModule for the path of the language's module under KDX_TEST_APP_DIR, so a test can
// check for the file before anything is loaded.
std::string moduleFile(const std::string &language) {
    return kdx::LanguageModule::fileFor(KDX_TEST_APP_DIR, language).string();
}

bool moduleAvailable(const std::string &language) { return std::filesystem::exists(moduleFile(language)); }

// Widens each byte on its own, so only ASCII text keeps its meaning.
std::u16string wide(const std::string &text) { return std::u16string(text.begin(), text.end()); }

// Reads UTF-16 units up to the terminating zero and keeps the low byte of each, undoing wide for
// ASCII text.
std::string narrow(const char16_t *text) {
    std::string result;
    for (; *text; ++text) result.push_back(static_cast<char>(*text));
    return result;
}

Listed listed(const FileRecord &record) {
    return {narrow(record.memory), narrow(record.name), narrow(record.type), narrow(record.size)};
}

// The record is value-initialised, so every field starts zeroed. copy then writes at most size - 1
// characters, so the last slot stays zero and each field stays terminated. For a field of 4 units,
// "ABCDEF" becomes "ABC" followed by a zero.
FileRecord fileRecord(const std::string &memory, const std::string &name, const std::string &type) {
    FileRecord record{};
    auto copy = [](char16_t *field, size_t size, const std::string &text) {
        for (size_t i = 0; i + 1 < size && i < text.size(); ++i) field[i] = static_cast<char16_t>(text[i]);
    };
    copy(record.memory, std::size(record.memory), memory);
    copy(record.name, std::size(record.name), name);
    copy(record.type, std::size(record.type), type);
    return record;
}

// The module is loaded once here and kept for the client's lifetime; every bind looks its
// procedures up on it.
ModuleClient::ModuleClient(const std::string &language)
    : module_(std::make_unique<kdx::LanguageModule>(KDX_TEST_APP_DIR, language)) {}

template <typename Fn>
Fn ModuleClient::bind(const char *name) const {
    // Looks the exported procedure up by name. A missing one throws with the module and procedure
    // names, so a test fails with that message instead of calling a null pointer.
    const Fn procedure = module_->procedure<Fn>(name);
    if (!procedure) throw std::runtime_error(module_->name() + " lacks " + name);
    return procedure;
}

std::optional<std::string> ModuleClient::memoryQuery(uint8_t selector) const {
    // The module writes the command into this fixed host buffer and reports its length; the
    // returned bool then chooses between bytes and nothing.
    std::vector<uint8_t> buffer(KDX_COMMAND_CAPACITY);
    int32_t length = 0;
    const bool ok = bind<GetModuleMemCmdFn>("GetModuleMemCmd")(selector, buffer.data(), &length);
    return bytesOf(ok, buffer, length);
}

std::optional<std::string> ModuleClient::fileQuery(uint8_t selector, uint8_t kind) const {
    std::vector<uint8_t> buffer(KDX_COMMAND_CAPACITY);
    int32_t length = 0;
    const bool ok = bind<GetFileQueryCmdFn>("GetFileQueryCmd")(selector, kind, buffer.data(), &length);
    return bytesOf(ok, buffer, length);
}

std::optional<std::string> ModuleClient::trueType(const std::string &name, uint8_t selector, const std::string &file) const {
    const std::u16string wideName = wide(name);
    int32_t bound = 0;
    // The length call gives an upper bound for the output from the name and file size; a bound of
    // zero or less is taken as the module refusing the font.
    bind<GetTtfFontLengthFn>("GetTtfFontLength")(wideName.c_str(), int32_t(file.size()), &bound);
    if (bound <= 0) return std::nullopt;
    std::vector<uint8_t> buffer(static_cast<size_t>(bound));
    int32_t length = 0;
    // The data call's return value is not used; success is judged by a positive written length
    // instead.
    bind<GetTtfFontDataFn>("GetTtfFontData")(wideName.c_str(), selector, reinterpret_cast<const uint8_t *>(file.data()),
                                             int32_t(file.size()), buffer.data(), &length);
    return bytesOf(length > 0, buffer, length);
}

std::optional<std::string> ModuleClient::graphic(const std::string &name, const std::string &format, uint8_t selector,
                                                 const std::string &payload, int32_t imageBytes, int32_t rowBytes) const {
    const std::u16string wideName = wide(name), wideFormat = wide(format);
    int32_t bound = 0;
    // The output buffer is sized by the module's own bound for this name and payload size;
    // imageBytes and rowBytes pass straight through to GetGraphicData.
    bind<GetGraphicDataLengthFn>("GetGraphicDataLength")(wideName.c_str(), int32_t(payload.size()), &bound);
    std::vector<uint8_t> buffer(static_cast<size_t>(bound));
    int32_t length = 0;
    const bool ok = bind<GetGraphicDataFn>("GetGraphicData")(
        wideName.c_str(), wideFormat.c_str(), selector, reinterpret_cast<const uint8_t *>(payload.data()),
        int32_t(payload.size()), imageBytes, rowBytes, buffer.data(), &length);
    return bytesOf(ok, buffer, length);
}

std::optional<std::string> ModuleClient::bitmapFont(const SampleFont &sample, uint8_t selector) const {
    // The setting borrows the sample's name pointer and carries the selector, so sample must
    // outlive both calls below.
    const FontSetting font{0, 0x20, 0x7e, 1, 8, 8, sample.name.c_str(), 7, selector};
    int32_t bound = 0;
    bind<GetBmpFontLengthFn>("GetBmpFontLength")(&sample.range, &font, &bound);
    std::vector<uint8_t> buffer(static_cast<size_t>(bound));
    // A fresh value-initialised width table goes to the data call together with the sample's glyph
    // bytes.
    auto widths = std::make_unique<WidthTable>();
    int32_t length = 0;
    const bool ok = bind<GetBmpFontDataFn>("GetBmpFontData")(&sample.range, &font, widths.get(), sample.glyphs.data(),
                                                           int32_t(sample.glyphs.size()), buffer.data(), &length);
    return bytesOf(ok, buffer, length);
}

std::optional<std::string> ModuleClient::deleteCommand(const std::vector<FileRecord> &records) const {
    std::vector<uint8_t> buffer(KDX_COMMAND_CAPACITY);
    int32_t length = 0;
    // The records pass as one contiguous array with their count; an empty vector passes a count of
    // zero.
    const bool ok = bind<GetFileDelCmdFn>("GetFileDelCmd")(records.data(), int32_t(records.size()), buffer.data(), &length);
    return bytesOf(ok, buffer, length);
}

std::optional<std::string> ModuleClient::formatCommand(const std::vector<FileRecord> &records) const {
    std::vector<uint8_t> buffer(KDX_COMMAND_CAPACITY);
    int32_t length = 0;
    const bool ok = bind<GetFileFormatCmdFn>("GetFileFormatCmd")(records.data(), int32_t(records.size()), buffer.data(), &length);
    return bytesOf(ok, buffer, length);
}

std::string ModuleClient::printCommand(const FileRecord &record, const std::string &testText) const {
    // The command word is the module name and the memory comes from the record; position 10,10 and
    // rotation 0 are fixed. The wide strings stay alive until the call returns, because setting
    // only points at them.
    const std::u16string cmd = wide(module_->name()), mem = wide(narrow(record.memory)), x = u"10", y = u"10",
                         rotation = u"0", text = wide(testText);
    const PrintSetting setting{cmd.c_str(), mem.c_str(), x.c_str(), y.c_str(), rotation.c_str(), text.c_str()};
    std::vector<uint8_t> buffer(KDX_COMMAND_CAPACITY);
    int32_t length = 0;
    bind<GetFilePrintCmdFn>("GetFilePrintCmd")(&record, &setting, buffer.data(), &length);
    // Unlike the other builders this returns whatever length was written, with no failure check; a
    // length left at 0 gives an empty string.
    return std::string(buffer.begin(), buffer.begin() + length);
}

std::vector<std::string> ModuleClient::graphicFormats() const {
    // The module writes a ';'-separated list into this zeroed array and reports how many formats
    // it holds.
    char16_t list[KDX_FORMATS_CAPACITY] = {};
    int32_t count = 0;
    bind<GetExportImgFormFn>("GetExportImgForm")(list, &count);
    std::vector<std::string> formats;
    std::string current;
    // Each ';' closes one name. The loop stops at the first zero unit or once count names are
    // collected. For "BMP;PCX;" with count 2 it yields BMP, then PCX.
    for (const char16_t *c = list; *c && int32_t(formats.size()) < count; ++c) {
        if (*c == u';') {
            formats.push_back(current);
            current.clear();
        } else {
            current.push_back(static_cast<char>(*c));
        }
    }
    return formats;
}

std::optional<int64_t> ModuleClient::freeBytes(uint8_t selector, const std::string &reply) const {
    const std::string text = asReply(reply);
    int64_t free = -1;
    // A false return from the parser yields nothing; otherwise free holds the value it wrote.
    if (!bind<GetModuleMemLenFn>("GetModuleMemLen")(selector, text.c_str(), &free)) return std::nullopt;
    return free;
}

std::optional<std::vector<FileRecord>> ModuleClient::files(uint8_t selector, uint8_t kind, const std::string &reply) const {
    const std::string text = asReply(reply);
    // Space for KDX_RECORD_CAPACITY records is offered. After a successful parse the vector is cut
    // to the count the module reported, so an empty listing gives an empty vector.
    std::vector<FileRecord> records(KDX_RECORD_CAPACITY);
    int32_t count = 0;
    if (!bind<GetFileQueryResultFn>("GetFileQueryResult")(selector, kind, text.c_str(), records.data(), &count))
        return std::nullopt;
    records.resize(size_t(count));
    return records;
}

}  // namespace emulator_test
