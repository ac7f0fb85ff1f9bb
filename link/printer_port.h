// One printer as the exchanges reach it: its port description, how long it may take to start
// a reply to a query, and how long it may hold off a download. Every exchange with a printer
// takes one explicitly, so a program that talks to many printers at once gives each its own.
#pragma once

#include <chrono>

#include "link/port_info.h"

namespace printer_link {

// How long a printer may take to start a reply when nothing else says.
inline constexpr std::chrono::milliseconds kDefaultReplyWait{2000};
inline constexpr std::chrono::milliseconds kLongestReplyWait{600000};

// How long a printer may take no data in the middle of a download before the download fails:
// a printer that writes its FLASH holds the line off (flow control, a full buffer) for
// seconds at a time, some for tens of seconds.
inline constexpr std::chrono::milliseconds kDefaultHoldOff{30000};
inline constexpr std::chrono::milliseconds kShortestHoldOff{1000};
inline constexpr std::chrono::milliseconds kLongestHoldOff{600000};

struct PrinterPort {
    tagPORTINFO port{};
    std::chrono::milliseconds replyWait = kDefaultReplyWait;
    std::chrono::milliseconds holdOff = kDefaultHoldOff;
};

}  // namespace printer_link
