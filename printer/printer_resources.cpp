/*
 * Carries out file operations on a printer through the bound module: listing a memory by running
 * each of its language's file-list queries and merging the records, deleting files, test-printing
 * one file and formatting a memory. Each operation builds its command through ModuleFront and
 * sends it over the link, and hands back the module's or the link's cause unchanged when either
 * fails. A memory is formatted either by one format command, or, for languages that format by
 * deleting, by alternately listing and sending until a listing comes back empty or not full.
 */
#include "printer/printer_resources.h"

#include <algorithm>

#include "link/transactions/transactions.h"
#include "modules/common/wide_text.h"
#include "modules/host/language_module.h"
#include "printer/language_profile.h"
#include "printer/module_front.h"

namespace printer {
namespace {

// Takes the listing by value, so the records gathered before the failure go back with the cause
// while ok stays false.
FileListing failedListing(FileListing listing, std::string cause) {
    listing.failure = std::move(cause);
    return listing;
}

// Sends what the module built, or hands on why it built nothing.
Outcome sendBuilt(const printer_link::PrinterPort &printer, const Result<Command> &command) {
    // When the build failed its cause goes back unchanged and nothing is sent.
    if (!command) return Failure{command.cause()};
    return printer_link::SendTransaction(printer, command->data(), command->size());
}

}  // namespace

FileListing ListPrinterFiles(const printer_link::PrinterPort &printer, const kdx::LanguageModule *module,
                             Memory memory) {
    FileListing listing;
    if (!module) return failedListing(listing, "no language module is loaded");
    const LanguageProfile *profile = FindLanguage(module->name());
    if (!profile) return failedListing(listing, "no language is called " + module->name());
    const ModuleFront front(*module);
    for (QueryKind kind : profile->listKinds) {
        const Result<Command> query = front.fileQuery(memory, kind);
        if (!query) return failedListing(std::move(listing), query.cause());
        const auto reply = printer_link::QueryTransaction(printer.port, query->data(), query->size(), printer.replyWait);
        if (!reply) return failedListing(std::move(listing), reply.cause());
        const std::optional<std::vector<FileRecord>> records = front.fileRecords(memory, kind, *reply);
        // An empty reply the module cannot read is reported as no answer; any other unreadable
        // reply is reported as one the module does not understand.
        if (!records)
            return failedListing(std::move(listing),
                                 reply->empty() ? "the printer did not answer the file-list query"
                                                : "the printer's answer to the file-list query is not one the " +
                                                      front.language() + " module understands");
        // room is what kMaxListedFiles still allows; records beyond it are dropped and full is
        // set. With room for 20 and a reply of 30, only the first 20 are added.
        const std::size_t room = kMaxListedFiles - listing.records.size();
        // A module that fills its whole array may have left entries of the reply unread.
        if (records->size() >= std::size_t(KDX_RECORD_CAPACITY) || records->size() > room) listing.full = true;
        listing.records.insert(listing.records.end(), records->begin(),
                               records->begin() + std::ptrdiff_t(std::min(room, records->size())));
    }
    // ok is set only after every query kind of the row has been answered and read.
    listing.ok = true;
    return listing;
}

Outcome DeleteFiles(const printer_link::PrinterPort &printer, const kdx::LanguageModule *module,
                        const std::vector<FileRecord> &records) {
    if (!module) return Failure{"no language module is loaded"};
    // The count must lie in 1..kMaxListedFiles, the size of one listing.
    if (records.empty() || records.size() > std::size_t(kMaxListedFiles))
        return Failure{"between 1 and " + std::to_string(kMaxListedFiles) + " files can be deleted at once"};
    return sendBuilt(printer, ModuleFront(*module).deleteCommand(records));
}

Outcome PrintTestFile(const printer_link::PrinterPort &printer, const kdx::LanguageModule *module,
                          const FileRecord &record, Memory memory, const std::u16string &testText) {
    if (!module) return Failure{"no language module is loaded"};
    const std::u16string language = kdx::Widen(module->name());
    const std::u16string memoryType(printer_link::MemoryWideName(memory));
    // print holds pointers into language, memoryType and testText, so those strings must outlive
    // the printCommand call below.
    const PrintSetting print{language.c_str(), memoryType.c_str(), u"10", u"10", u"0", testText.c_str()};
    return sendBuilt(printer, ModuleFront(*module).printCommand(record, print));
}

FileRecord MemoryRecord(Memory memory) {
    FileRecord record{};
    // Only the memory field is set and the rest stays zeroed; this is the single record a
    // whole-memory format command is built from.
    kdx::SetField(record.memory, printer_link::MemoryWideName(memory));
    return record;
}

Outcome FormatStorage(const printer_link::PrinterPort &printer, const kdx::LanguageModule *module,
                          Memory memory) {
    if (!module) return Failure{"no language module is loaded"};
    const LanguageProfile *profile = FindLanguage(module->name());
    if (!profile) return Failure{"no language is called " + module->name()};
    const ModuleFront front(*module);
    if (!profile->formatsByDeleting(memory)) return sendBuilt(printer, front.formatCommand({MemoryRecord(memory)}));
    // One listing shows at most kMaxListedFiles files: a fuller memory is emptied in rounds,
    // each deleting what the listing showed, until a listing is no longer full.
    constexpr int kMostRounds = 1000;  // 100,000 files
    std::vector<std::u16string> previous;
    for (int round = 1;; ++round) {
        FileListing listing = ListPrinterFiles(printer, module, memory);
        if (!listing.ok) return Failure{listing.failure};
        // An empty listing means the memory holds nothing, which counts as formatted.
        if (listing.records.empty()) return {};
        std::vector<std::u16string> names;
        for (const FileRecord &record : listing.records) names.emplace_back(kdx::FieldOf(record.name));
        // If a round lists exactly the same names, in the same order, as the round before, the
        // last command deleted nothing and the loop would never end.
        if (names == previous)
            return Failure{"the printer still lists the " + std::to_string(names.size()) +
                           " files it was told to delete; its memory is not formatted"};
        if (Outcome sent = sendBuilt(printer, front.formatCommand(listing.records)); !sent) return sent;
        // A listing that was not full showed every file, so one command cleared them all and no
        // further round is needed.
        if (!listing.full) return {};
        if (round == kMostRounds)
            return Failure{"the printer still lists files after " + std::to_string(kMostRounds) +
                           " rounds of deleting; its memory is not formatted"};
        previous = std::move(names);
    }
}

}  // namespace printer
