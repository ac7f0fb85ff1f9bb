// A program's link state: the current port description, the connection family, the IP version
// of the chosen network address, the reply wait and the hold-off limit, and whether the command
// line named the port.
// The program's composition root owns one and hands its printer to what talks to it.
#pragma once

#include "link/communication_section.h"
#include "link/port_info.h"
#include "link/printer_port.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <string_view>

namespace platform {
class ProfileStore;
}

namespace printer_link {

// Every member may be used from any thread. The port description is handed out and taken back as whole copies, so a reader never
// sees half of an update; dialogs and transactions work on their own copies.
class LinkSettings {
public:
    LinkSettings() = default;
    LinkSettings(const LinkSettings &) = delete;
    LinkSettings &operator=(const LinkSettings &) = delete;

    tagPORTINFO port() const;
    void setPort(const tagPORTINFO &port);
    // The current port with the reply wait and the hold-off limit, as the exchanges take them.
    PrinterPort printer() const { return {port(), replyWait(), holdOff()}; }

    // 1 or 2; setting any other value stores 1. Initially 1.
    int comType() const { return comType_.load(); }
    void setComType(int comType);

    // 2 (IPv4), 3 (IPv6) or -1 (no network address chosen, the initial value).
    int netIPVersion() const { return netIPVersion_.load(); }
    void setNetIPVersion(int version) { netIPVersion_.store(version); }

    // How long a printer may take to start its reply to a query. Initially
    // kDefaultReplyWait; Config.ini's "ReplyTimeout" (milliseconds) or a front end's option
    // changes it.
    std::chrono::milliseconds replyWait() const { return std::chrono::milliseconds(replyWaitMs_.load()); }
    void setReplyWait(std::chrono::milliseconds wait) { replyWaitMs_.store(wait.count()); }

    // How long a printer may take no data in the middle of a download. Initially
    // kDefaultHoldOff; Config.ini's "HoldOffTimeout" (milliseconds) or a front end's option
    // changes it.
    std::chrono::milliseconds holdOff() const { return std::chrono::milliseconds(holdOffMs_.load()); }
    void setHoldOff(std::chrono::milliseconds limit) { holdOffMs_.store(limit.count()); }

    // True once a command line's port part has been taken over.
    bool startedWithParameters() const { return startedWithParameters_.load(); }

    // Fills the port description, the reply wait and the hold-off limit from Config.ini's
    // "Communication" section under the current family; false (nothing changed) when the
    // stored kind is not valid.
    bool readFrom(const platform::ProfileStore &store);

    // Stores port under the current family; the current description is not changed (the caller
    // makes a confirmed dialog's copy current with setPort). Always true.
    bool writeTo(platform::ProfileStore &store, const tagPORTINFO &port) const;

    // Takes over the port part of a command line (see parsePortPart): on success the port
    // description, the IP version (for NET) and the started-with-parameters flag change
    // together; on failure nothing changes.
    bool takeCommandLine(std::u16string_view portPart);

private:
    mutable std::mutex portMutex_;
    tagPORTINFO port_{};
    std::atomic<int> comType_{1};
    std::atomic<int> netIPVersion_{-1};
    std::atomic<bool> startedWithParameters_{false};
    std::atomic<int64_t> replyWaitMs_{kDefaultReplyWait.count()};
    std::atomic<int64_t> holdOffMs_{kDefaultHoldOff.count()};
};

}  // namespace printer_link
