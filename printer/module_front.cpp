/*
 * Wraps each language-module procedure in a method that looks the procedure up by name, gives a
 * readable cause when it is missing, sizes the output buffer and cuts it to the length the module
 * reports. Queries come in pairs. The command methods (memoryQuery, fileQuery) also check that the
 * matching reply parser exists, so no query is built whose reply could not be read. The parser
 * methods (freeBytes, fileRecords) return nothing rather than a failure. The download streams
 * first ask the module for a length bound, then build into a buffer of that size and accept only a
 * written length within it.
 */
#include "printer/module_front.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "link/transactions/transactions.h"
#include "modules/host/language_module.h"
#include "printer/graphic_payload.h"

namespace printer {
namespace {

// Every reply the link collects is one a module reads whole.
static_assert(printer_link::kReplyCapacity <= KDX_REPLY_CAPACITY);

// The Memory value goes to the module unchanged as its selector byte, so the enumerators' values
// must match the module's numbering.
uint8_t selector(Memory memory) { return static_cast<uint8_t>(memory); }

// A command buffer of the interface's capacity, cut to what the module wrote.
Command written(Command buffer, int32_t length) {
    // A negative length gives an empty command, and a length beyond KDX_COMMAND_CAPACITY is cut at
    // the buffer's end.
    buffer.resize(static_cast<std::size_t>(std::clamp<int32_t>(length, 0, KDX_COMMAND_CAPACITY)));
    return buffer;
}

// The delete and format commands take the records the same way; nothing when refused.
template <typename Fn>
std::optional<Command> recordsCommand(Fn build, const std::vector<FileRecord> &records) {
    Command buffer(KDX_COMMAND_CAPACITY);
    int32_t length = 0;
    // A false return and a length of 0 or less both count as a refusal. The record count is
    // narrowed to int32_t for the interface.
    if (!build(records.data(), int32_t(records.size()), buffer.data(), &length) || length <= 0) return std::nullopt;
    return written(std::move(buffer), length);
}

}  // namespace

template <typename Fn>
Fn ModuleFront::procedure(const char *name) const {
    return module_.procedure<Fn>(name);
}

const std::string &ModuleFront::language() const { return module_.name(); }

// Both causes name the module by its language, so the user sees which module lacked or refused the
// procedure.
Failure ModuleFront::missing(const char *what) const {
    return Failure{"the " + language() + " module has no " + what};
}

Failure ModuleFront::refused(const char *what) const {
    return Failure{"the " + language() + " module refused the " + what};
}

Result<Command> ModuleFront::memoryQuery(Memory memory) const {
    auto build = procedure<GetModuleMemCmdFn>("GetModuleMemCmd");
    // GetModuleMemLen is required here though this method never calls it. Without it, freeBytes
    // could not read the reply, so the query is refused before it can be sent.
    if (!build || !procedure<GetModuleMemLenFn>("GetModuleMemLen")) return missing("free-memory query");
    Command buffer(KDX_COMMAND_CAPACITY, 0);
    int32_t length = 0;
    // A length of exactly 0 is accepted here and gives an empty command, whereas the delete and
    // format commands need at least one byte.
    if (!build(selector(memory), buffer.data(), &length) || length < 0) return refused("free-memory query");
    return written(std::move(buffer), length);
}

std::optional<int64_t> ModuleFront::freeBytes(Memory memory, const std::string &reply) const {
    auto parse = procedure<GetModuleMemLenFn>("GetModuleMemLen");
    int64_t freeBytes = 0;
    // A missing parser and a reply the module cannot read both give nothing, so the caller cannot
    // tell them apart.
    if (!parse || !parse(selector(memory), reply.c_str(), &freeBytes)) return std::nullopt;
    return freeBytes;
}

Result<Command> ModuleFront::fileQuery(Memory memory, QueryKind kind) const {
    auto build = procedure<GetFileQueryCmdFn>("GetFileQueryCmd");
    // As in memoryQuery, the reply parser must exist before the query is built.
    if (!build || !procedure<GetFileQueryResultFn>("GetFileQueryResult")) return missing("file-list query");
    Command buffer(KDX_COMMAND_CAPACITY);
    int32_t length = 0;
    if (!build(selector(memory), static_cast<uint8_t>(kind), buffer.data(), &length) || length < 0)
        return refused("file-list query");
    return written(std::move(buffer), length);
}

std::optional<std::vector<FileRecord>> ModuleFront::fileRecords(Memory memory, QueryKind kind,
                                                                const std::string &reply) const {
    auto parse = procedure<GetFileQueryResultFn>("GetFileQueryResult");
    if (!parse) return std::nullopt;
    // Each call gets a whole array of its own, so no reply can write past the 100 records.
    auto records = std::make_unique<FileRecord[]>(KDX_RECORD_CAPACITY);
    int32_t count = 0;
    if (!parse(selector(memory), static_cast<uint8_t>(kind), reply.c_str(), records.get(), &count)) return std::nullopt;
    // count is clamped to 0..KDX_RECORD_CAPACITY before copying, so a negative count gives an
    // empty list and an oversized one stops at the array's end.
    const int32_t taken = std::clamp(count, 0, int32_t(KDX_RECORD_CAPACITY));
    return std::vector<FileRecord>(records.get(), records.get() + taken);
}

Result<Command> ModuleFront::deleteCommand(const std::vector<FileRecord> &records) const {
    auto build = procedure<GetFileDelCmdFn>("GetFileDelCmd");
    if (!build) return missing("delete command");
    if (std::optional<Command> command = recordsCommand(build, records)) return *command;
    return refused("delete command");
}

Result<Command> ModuleFront::formatCommand(const std::vector<FileRecord> &records) const {
    auto build = procedure<GetFileFormatCmdFn>("GetFileFormatCmd");
    if (!build) return missing("format command");
    if (std::optional<Command> command = recordsCommand(build, records)) return *command;
    return refused("format command");
}

Result<Command> ModuleFront::printCommand(const FileRecord &record, const PrintSetting &print) const {
    auto build = procedure<GetFilePrintCmdFn>("GetFilePrintCmd");
    if (!build) return missing("test-print command");
    Command buffer(KDX_COMMAND_CAPACITY);
    int32_t length = 0;
    // The procedure's return value is not examined; only the reported length decides, and a length
    // of 0 means no test label for this file.
    build(&record, &print, buffer.data(), &length);
    if (length <= 0 || length > KDX_COMMAND_CAPACITY)
        return Failure{"the " + language() + " module prints no test label of this file"};
    return written(std::move(buffer), length);
}

Result<Command> ModuleFront::trueTypeStream(const std::u16string &name, Memory memory,
                                                const std::vector<uint8_t> &file) const {
    auto bound = procedure<GetTtfFontLengthFn>("GetTtfFontLength");
    auto build = procedure<GetTtfFontDataFn>("GetTtfFontData");
    if (!bound || !build) return missing("TrueType download");
    if (file.size() > INT32_MAX) return Failure{"the font file is larger than 2 GiB"};
    const auto size = static_cast<int32_t>(file.size());
    int32_t length = 0;
    // The bound becomes the stream's size. A bound of 0 or less gives an empty buffer, every
    // written length then fails the check below, and the result is an empty stream rather than a
    // failure.
    bound(name.c_str(), size, &length);
    Command stream(std::size_t(length > 0 ? length : 0), 0);
    int32_t written = 0;
    build(name.c_str(), selector(memory), file.data(), size, stream.data(), &written);
    // A module that writes more than it said it would has written nothing usable.
    stream.resize(std::size_t(written > 0 && written <= length ? written : 0));
    return stream;
}

std::optional<fonts::BitmapFontCapabilities> ModuleFront::fontCapabilities() const {
    auto read = procedure<GetCmdUIPropFn>("GetCmdUIProp");
    if (!read) return std::nullopt;
    // The record is zero-filled first, so any field the module leaves alone reads as 0.
    CmdUIProp record{};
    read(&record);
    return fonts::BitmapFontCapabilities::FromRecord(record);
}

Result<Command> ModuleFront::bitmapFontStream(const CodeRange &range, const FontSetting &font,
                                                  const WidthTable &widths, const std::vector<uint8_t> &glyphs) const {
    auto bound = procedure<GetBmpFontLengthFn>("GetBmpFontLength");
    auto build = procedure<GetBmpFontDataFn>("GetBmpFontData");
    if (!bound || !build) return missing("bitmap-font download");
    if (glyphs.size() > INT32_MAX) return Failure{"the glyphs take more than 2 GiB"};
    int32_t length = 0;
    bound(&range, &font, &length);
    // Unlike trueTypeStream, a bound of 0 here is a failure, not an empty stream.
    if (length <= 0) return refused("bitmap font (its length is 0)");
    Command stream(static_cast<std::size_t>(length), 0);
    // written starts at the buffer's size and must come back within 1..length. With a bound of
    // 500, a written 520 is refused and a written 480 cuts the stream to 480 bytes.
    int32_t written = length;
    if (!build(&range, &font, &widths, glyphs.data(), static_cast<int32_t>(glyphs.size()), stream.data(), &written) ||
        written <= 0 || written > length)
        return refused("bitmap font");
    stream.resize(static_cast<std::size_t>(written));
    return stream;
}

std::optional<std::vector<std::u16string>> ModuleFront::graphicFormats() const {
    auto read = procedure<GetExportImgFormFn>("GetExportImgForm");
    if (!read) return std::nullopt;
    // One unit more than the module may write, always 0, so the list ends within the buffer.
    std::u16string buffer(KDX_FORMATS_CAPACITY + 1, u'\0');
    int32_t count = 0;
    read(buffer.data(), &count);
    // c_str stops at the first 0 unit, so the list ends at the module's terminator or, at the
    // latest, at the guard unit.
    const std::u16string list(buffer.c_str());
    std::vector<std::u16string> formats;
    // Only names followed by ";" are taken, and empty names do not count toward count. With
    // "BMP;;GRF;PNG" and count 2 the result is BMP and GRF. With "BMP;GRF" and count 2 it is only
    // BMP, because no ";" follows GRF.
    for (std::size_t from = 0, end; int32_t(formats.size()) < count && (end = list.find(u';', from)) != list.npos;
         from = end + 1)
        if (end > from) formats.push_back(list.substr(from, end - from));
    return formats;
}

Result<Command> ModuleFront::graphicStream(const std::u16string &name, const std::u16string &format, Memory memory,
                                           const GraphicPayload &payload) const {
    auto bound = procedure<GetGraphicDataLengthFn>("GetGraphicDataLength");
    auto build = procedure<GetGraphicDataFn>("GetGraphicData");
    if (!bound || !build) return missing("graphic download");
    // The payload size and its two header numbers go to the module as int32_t. imageBytes and
    // rowBytes are passed as the payload holds them.
    if (payload.bytes.size() > INT32_MAX) return Failure{"the graphic's payload is larger than 2 GiB"};
    const auto size = static_cast<int32_t>(payload.bytes.size());
    int32_t length = 0;
    bound(name.c_str(), size, &length);
    // As for bitmap fonts, a bound of 0 is a refusal, and the written length must fall within the
    // bound.
    if (length <= 0) return refused("graphic (its length is 0)");
    Command stream(static_cast<std::size_t>(length), 0);
    int32_t written = length;
    if (!build(name.c_str(), format.c_str(), selector(memory), payload.bytes.data(), size, payload.imageBytes,
               payload.rowBytes, stream.data(), &written) ||
        written <= 0 || written > length)
        return refused("graphic");
    stream.resize(static_cast<std::size_t>(written));
    return stream;
}

}  // namespace printer
