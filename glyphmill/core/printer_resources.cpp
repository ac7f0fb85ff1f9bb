/*
 * Queries and changes the files in a printer's memory through procedures of the loaded language
 * module. The module builds each command and parses each reply, and the link transactions carry
 * them to and from the port. ListPrinterFiles gathers records, and DeleteFiles and PrintTestFile
 * act on records. FormatStorage either lists the files first or uses a record that names the
 * memory alone. Each command is built in a buffer of KDX_COMMAND_CAPACITY bytes.
 */
#include "printer_resources.h"

#include <algorithm>
#include <memory>

#include "language_module.h"
#include "link/transactions/transactions.h"
#include "wide_text.h"

namespace glyphmill {

namespace {

// Takes the listing as it stands, so records already gathered stay with the failure.
FileListing failedListing(FileListing listing, std::string cause) {
    listing.failure = std::move(cause);
    return listing;
}

}  // namespace

FileListing ListPrinterFiles(const printer_link::tagPORTINFO &port, const kdx::LanguageModule *module,
                             const std::string &memoryType) {
    FileListing listing;
    if (memoryType != "RAM" && memoryType != "FLASH")
        return failedListing(listing, "the memory type is RAM or FLASH, not '" + memoryType + "'");
    if (!module) return failedListing(listing, "no language module is loaded");
    const uint8_t selector = memoryType == "RAM" ? 0 : 1;
    std::vector<uint8_t> kinds{0};
    // KDXA and KDXE are queried once for kind 1 and once for kind 2, and their records are
    // appended in that order. Other languages get one query for kind 0.
    if (module->name() == "KDXA" || module->name() == "KDXE") kinds = {1, 2};
    auto command = module->procedure<GetFileQueryCmdFn>("GetFileQueryCmd");
    auto parse = module->procedure<GetFileQueryResultFn>("GetFileQueryResult");
    if (!command || !parse) return failedListing(listing, "the " + module->name() + " module has no file-list query");

    // Each call gets a whole array of its own, so two kinds never write past the 100 records.
    auto records = std::make_unique<FileRecord[]>(KDX_RECORD_CAPACITY);
    std::vector<uint8_t> buffer(KDX_COMMAND_CAPACITY);
    for (uint8_t kind : kinds) {
        int32_t length = 0;
        // A negative length is refused before the cast to size_t, where it would become a huge
        // size.
        if (!command(selector, kind, buffer.data(), &length) || length < 0)
            return failedListing(std::move(listing), "the " + module->name() + " module refused the file-list query");
        const auto reply = printer_link::QueryTransaction(port, buffer.data(), std::size_t(length));
        if (!reply) return failedListing(std::move(listing), reply.cause());
        // The array is reset before each parse, so records from the previous kind cannot be read
        // again after a shorter answer.
        std::fill_n(records.get(), KDX_RECORD_CAPACITY, FileRecord{});
        int32_t count = 0;
        if (!parse(selector, kind, reply->c_str(), records.get(), &count))
            return failedListing(std::move(listing),
                                 reply->empty() ? "the printer did not answer the file-list query"
                                                : "the printer's answer to the file-list query is not one the " +
                                                      module->name() + " module understands");
        // Caps the total across kinds at kMaxListedFiles. With room for 10 and a count of 20, only
        // 10 are taken; a negative count takes none.
        const int32_t room = kMaxListedFiles - static_cast<int32_t>(listing.records.size());
        const int32_t taken = std::clamp(count, 0, room);
        listing.records.insert(listing.records.end(), records.get(), records.get() + taken);
    }
    listing.ok = true;
    return listing;
}

printer_link::LinkOutcome DeleteFiles(const printer_link::tagPORTINFO &port, const kdx::LanguageModule *module,
                                      const std::vector<FileRecord> &records) {
    using printer_link::LinkFailure;
    auto command = module ? module->procedure<GetFileDelCmdFn>("GetFileDelCmd") : nullptr;
    if (!command) return LinkFailure{"the language module has no delete command"};
    // The upper limit is the same cap the listing keeps, so a whole listing can be deleted in one
    // command.
    if (records.empty() || records.size() > std::size_t(kMaxListedFiles))
        return LinkFailure{"between 1 and " + std::to_string(kMaxListedFiles) + " files can be deleted at once"};
    std::vector<uint8_t> buffer(KDX_COMMAND_CAPACITY);
    int32_t length = 0;
    if (!command(records.data(), int32_t(records.size()), buffer.data(), &length) || length <= 0)
        return LinkFailure{"the " + module->name() + " module refused the delete command"};
    return printer_link::SendTransaction(port, buffer.data(), std::size_t(length));
}

printer_link::LinkOutcome PrintTestFile(const printer_link::tagPORTINFO &port, const kdx::LanguageModule *module,
                                        const FileRecord &record, const std::u16string &memoryType,
                                        const std::u16string &testText) {
    using printer_link::LinkFailure;
    auto command = module ? module->procedure<GetFilePrintCmdFn>("GetFilePrintCmd") : nullptr;
    if (!command) return LinkFailure{"the language module has no test-print command"};
    const std::u16string language = kdx::widen(module->name());
    // The setting holds pointers into language, memoryType and testText, which live until the call
    // returns.
    const PrintSetting print{language.c_str(), memoryType.c_str(), u"10", u"10", u"0", testText.c_str()};
    std::vector<uint8_t> buffer(KDX_COMMAND_CAPACITY);
    int32_t length = 0;
    // The call's result is not checked; only the returned length decides whether a label was
    // built.
    command(&record, &print, buffer.data(), &length);
    if (length <= 0 || length > KDX_COMMAND_CAPACITY)
        return LinkFailure{"the " + module->name() + " module prints no test label of this file"};
    return printer_link::SendTransaction(port, buffer.data(), std::size_t(length));
}

// A record with only its memory field set stands for the whole memory.
FileRecord MemoryRecord(const std::string &memoryType) {
    FileRecord record{};
    kdx::setField(record.memory, kdx::widen(memoryType));
    return record;
}

printer_link::LinkOutcome FormatStorage(const printer_link::tagPORTINFO &port, const kdx::LanguageModule *module,
                                        const std::string &memoryType) {
    using printer_link::LinkFailure;
    auto command = module ? module->procedure<GetFileFormatCmdFn>("GetFileFormatCmd") : nullptr;
    if (!command) return LinkFailure{"the language module has no format command"};
    std::vector<FileRecord> records;
    // KDXC, and KDXZ in RAM, are formatted by naming every listed file. An empty memory sends
    // nothing and counts as success.
    if (module->name() == "KDXC" || (module->name() == "KDXZ" && memoryType == "RAM")) {
        FileListing listing = ListPrinterFiles(port, module, memoryType);
        if (!listing.ok) return LinkFailure{listing.failure};
        if (listing.records.empty()) return {};
        records = std::move(listing.records);
    } else {
        // Any other language gets one record that names the memory.
        records.push_back(MemoryRecord(memoryType));
    }
    std::vector<uint8_t> buffer(KDX_COMMAND_CAPACITY);
    int32_t length = 0;
    // The record count fits in int32_t, since a listing holds at most kMaxListedFiles records.
    if (!command(records.data(), int32_t(records.size()), buffer.data(), &length) || length <= 0)
        return LinkFailure{"the " + module->name() + " module refused the format command"};
    return printer_link::SendTransaction(port, buffer.data(), std::size_t(length));
}

}  // namespace glyphmill
