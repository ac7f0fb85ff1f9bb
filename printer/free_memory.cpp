/*
 * Asks the printer how many bytes a memory has free. The module's front builds the query, the link
 * sends it and waits up to the port's reply wait, and the front reads the count back out of the
 * reply. Each step that fails becomes a Failure whose cause a user can read.
 */
#include "printer/free_memory.h"

#include "link/transactions/transactions.h"
#include "printer/module_front.h"

namespace printer {
namespace {

// The start of a reply as text a user can read.
std::string printable(const std::string &reply) {
    std::string shown;
    // Keeps at most 60 characters and shows each control or non-ASCII byte as a dot, so a
    // 100-character reply shows as 60 characters and then "...".
    for (char c : reply.substr(0, 60)) shown += (c >= 0x20 && c < 0x7F) ? c : '.';
    return shown + (reply.size() > 60 ? "..." : "");
}

}  // namespace

Result<int64_t> QueryModuleMemory(const printer_link::PrinterPort &printer, const kdx::LanguageModule *module,
                                  Memory memory) {
    if (!module) return Failure{"no language module is loaded"};
    const ModuleFront front(*module);
    const Result<Command> query = front.memoryQuery(memory);
    if (!query) return Failure{query.cause()};
    const std::chrono::milliseconds wait = printer.replyWait;
    const Result<std::string> reply = printer_link::QueryTransaction(printer.port, query->data(), query->size(), wait);
    if (!reply) return Failure{reply.cause()};
    // An empty reply is reported as no answer within the wait, with the wait in milliseconds in
    // the cause.
    if (reply->empty())
        return Failure{"the printer did not answer the free-memory query within " + std::to_string(wait.count()) +
                           " ms"};
    const std::optional<int64_t> freeBytes = front.freeBytes(memory, *reply);
    if (!freeBytes)
        return Failure{"the printer's answer to the free-memory query is not one the " + front.language() +
                           " module understands: \"" + printable(*reply) + "\""};
    return *freeBytes;
}

}  // namespace printer
