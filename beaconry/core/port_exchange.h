// One poll through the communication library, for the ports the library must open itself:
// serial, parallel and USB ports, the devices behind installed printers, and network printers
// named by host name. It blocks its thread for about a quarter of a second.
#pragma once

#include <atomic>

#include "beaconry/core/poll.h"

namespace beaconry {

// Opens the port (an installed printer waits at most 1000 ms for its driver lock; a device that
// another program holds is not waited for: a poll must never slip into someone's download),
// discards stale bytes, writes the status query, takes the reply 200 ms later (or the first
// bytes within 50 ms after that) and closes. Every failure is the outcome Offline with its
// cause. `stop` cuts the 200 ms pause short (the outcome is then Offline).
PollOutcome ExchangeThroughLibrary(const PollTarget &target, const std::atomic<bool> &stop);

}  // namespace beaconry
