// One watched printer as the front ends show it: a row of the monitor's list. Rows have a
// stable identity: whatever discovery or the user inserts, deletes or changes meanwhile, a poll
// result only ever reaches the row (and the generation of it) that the poll was made for.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace beaconry {

// Never reused within a process.
using RowId = std::uint64_t;

enum class RowKind {
    Installed,  // a print queue of the maker's drivers, found by discovery
    Local,      // a serial, parallel or USB port added by the user or the command line
    Network,    // a network printer added by the user or the command line
};

// What the state text of a row says, so that front ends and alerts can act on it without
// reading the text (a paused monitor is not a printer fault).
enum class StateKind {
    Pending,  // no poll has ended yet (the text is " ")
    Ok,       // the printer answered "No Error"
    Error,    // the printer answered with a condition (or KDXE with an unknown code)
    Offline,  // no answer: port, connection, lock or deadline failed
    Paused,   // monitoring is paused; nothing is asked
    Shared,   // another installed printer uses the same port; nothing is asked
};

// "ok", "error", ... as the headless output and the metrics write them.
std::string_view StateKindName(StateKind kind);
std::string_view RowKindName(RowKind kind);

// The list's images: 0 red (a fault), 1 grey (no printer state), 2 teal (no error).
int IconOf(StateKind kind);
// "error", "offline" or "ok" for icons 0, 1 and 2.
std::string_view IconName(int icon);

using Clock = std::chrono::steady_clock;

struct RowView {
    RowId id = 0;
    // Increased whenever the row's printer changes (port or command language); results of
    // polls made for an older generation are dropped.
    std::uint64_t generation = 0;
    RowKind kind = RowKind::Network;
    std::string printer;   // column 0: the queue name, "Local Printer, COM1", "Net Printer, 10.0.0.5;9100"
    std::string language;  // the printer's command language: "KDXZ"
    StateKind state = StateKind::Pending;
    std::string text = " ";  // column 1, in the monitor's interface language (UTF-8)
    int icon = 1;
    // When the printer's last reply was decoded (a short reply that changes nothing still
    // leaves this alone), so that a state that stopped changing can be told from a fresh one.
    std::optional<Clock::time_point> lastDecoded;
    std::string reply;  // the bytes of that reply
    std::optional<std::chrono::milliseconds> lastPollDuration;
    std::string cause;  // why the printer is offline, in English; empty otherwise
};

}  // namespace beaconry
