// Flags that the network search worker sets and its progress dialog polls; each is written by
// one thread and read by another. The worker sets Done last.
#pragma once

#include <atomic>
#include <cstdint>

namespace printer_link {

struct SearchStatus {
    std::atomic<uint8_t> Done{0};      // the search finished, on every path
    std::atomic<uint8_t> NetFound{0};  // the search found at least one address
};

}  // namespace printer_link
