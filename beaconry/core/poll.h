// What one poll asks and what it brings back.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "beaconry/core/row.h"
#include "link/port_info.h"
#include "printer/language_profile.h"

namespace beaconry {

// Everything a poll needs, copied from its row when the row is made or changed, so that a poll
// never reads a row that the user or discovery changes meanwhile.
struct PollTarget {
    RowId id = 0;
    std::uint64_t generation = 0;
    RowKind kind = RowKind::Network;
    printer_link::tagPORTINFO port{};  // kind 6 with the queue name for installed printers
    const printer::LanguageProfile *language = nullptr;
    std::string device;   // the device identity; one poll per device at a time
    bool shared = false;  // another installed printer uses the port: nothing is asked
};

enum class PollResult {
    Reply,    // the printer sent bytes (perhaps too few to decode)
    Offline,  // no bytes, or the port, lock or deadline failed
    Paused,   // monitoring was paused; nothing was asked
    Shared,   // the port is shared; nothing was asked
};

struct PollOutcome {
    PollResult result = PollResult::Offline;
    std::string reply;  // Reply: the bytes read (at most 1024)
    std::string cause;  // Offline: why, in English
    std::chrono::milliseconds duration{0};
};

// The status query of the target's language: the network form for network printers, the local
// form for local ports and installed printers.
std::string_view StatusQueryFor(const PollTarget &target);

// What a port exchange reads at most, and how long it waits: the query is written, the reply is
// taken 200 ms later, or within 50 ms after that when nothing had come yet.
inline constexpr std::size_t kReplyCapacity = 1024;
inline constexpr std::chrono::milliseconds kReplyPause{200};
inline constexpr std::chrono::milliseconds kReadTimeout{50};
inline constexpr std::chrono::milliseconds kWriteTimeout{50};
// A poll that has not ended this long after its start is abandoned: the row goes offline and
// a late result is dropped.
inline constexpr std::chrono::milliseconds kPollDeadline{3000};
// The longest wait for an installed printer's driver lock.
inline constexpr std::chrono::milliseconds kDriverLockWait{1000};
// A row is asked again this long after its last poll began (and only after it ended).
inline constexpr std::chrono::milliseconds kPollPeriod{500};

}  // namespace beaconry
