/*
 * Asks the CUPS scheduler for its printer list within a time limit. It connects with that limit,
 * sends one CUPS-Get-Printers request for three attributes, and folds the attribute groups of the
 * answer into QueueInfo records. A "not found" status becomes an empty list, while an unreachable
 * or failing scheduler becomes a Failure naming the cause.
 */
#include "link/spooler/queue_snapshot.h"

#include <cups/cups.h>

#include <memory>

namespace printer_link {
namespace {

struct HttpClose {
    void operator()(http_t *http) const { httpClose(http); }
};
struct IppDelete {
    void operator()(ipp_t *message) const { ippDelete(message); }
};

// Gives up a request whose answer takes longer than the connection's time-out.
int stopWaiting(http_t *, void *) { return 0; }

const char *text(ipp_attribute_t *attribute) {
    // Only the first value of the attribute is read; a missing attribute or value gives "".
    const char *value = attribute ? ippGetString(attribute, 0, nullptr) : nullptr;
    return value ? value : "";
}

}  // namespace

platform::Result<std::vector<QueueInfo>> SnapshotQueues(std::chrono::milliseconds timeout) {
    // Never below 1 ms: a zero or negative limit is asked as 1 ms.
    const int ms = int(timeout.count() > 0 ? timeout.count() : 1);
    std::unique_ptr<http_t, HttpClose> http(
        httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, ms, nullptr));
    if (!http) return platform::Failure{std::string("cannot reach the print spooler ") + cupsServer() + ": " + cupsLastErrorString()};
    // httpSetTimeout takes seconds, so 2000 ms becomes 2.0. The callback makes a slow answer fail
    // instead of waiting on.
    httpSetTimeout(http.get(), ms / 1000.0, stopWaiting, nullptr);

    // cupsDoRequest frees the request itself, so it has no owner here.
    ipp_t *request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    static const char *const wanted[] = {"printer-name", "printer-make-and-model", "device-uri"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, wanted);
    std::unique_ptr<ipp_t, IppDelete> response(cupsDoRequest(http.get(), request, "/"));
    // Read at once, before any other CUPS call can replace the last error.
    const ipp_status_t status = cupsLastError();
    // A scheduler without queues answers "not found".
    if (status == IPP_STATUS_ERROR_NOT_FOUND) return std::vector<QueueInfo>{};
    // Statuses up to IPP_STATUS_OK_CONFLICTING are the successful ones; anything above them is an
    // error.
    if (!response || status > IPP_STATUS_OK_CONFLICTING)
        return platform::Failure{std::string("the print spooler did not list its printers: ") + cupsLastErrorString()};

    std::vector<QueueInfo> queues;
    QueueInfo queue;
    // A group without a printer-name is dropped. The record is reset either way, so no values
    // carry into the next group.
    auto flush = [&] {
        if (!queue.name.empty()) queues.push_back(queue);
        queue = {};
    };
    for (ipp_attribute_t *attribute = ippFirstAttribute(response.get()); attribute;
         attribute = ippNextAttribute(response.get())) {
        const char *name = ippGetName(attribute);
        // A nameless attribute separates two printers' groups.
        if (!name) {  // the separator between two printers' groups
            flush();
            continue;
        }
        const std::string_view key = name;
        if (key == "printer-name") queue.name = text(attribute);
        else if (key == "printer-make-and-model") queue.makeAndModel = text(attribute);
        else if (key == "device-uri") queue.deviceUri = text(attribute);
    }
    // The last group has no separator after it.
    flush();
    return queues;
}

}  // namespace printer_link
