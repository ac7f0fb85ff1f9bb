// One printer as the exchanges reach it: its port description and how long it may take to
// start a reply to a query. Every exchange with a printer takes one explicitly, so a program
// that talks to many printers at once gives each its own.
#pragma once

#include <chrono>

#include "link/port_info.h"

namespace printer_link {

// How long a printer may take to start a reply when nothing else says.
inline constexpr std::chrono::milliseconds kDefaultReplyWait{2000};
inline constexpr std::chrono::milliseconds kLongestReplyWait{600000};

struct PrinterPort {
    tagPORTINFO port{};
    std::chrono::milliseconds replyWait = kDefaultReplyWait;
};

}  // namespace printer_link
