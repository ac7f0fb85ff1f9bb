// The number of files a process may hold open. The soft limit of a login session (often 1024)
// is far below what a monitor of a few thousand printers needs at once, while the hard limit the
// system grants is usually much higher.
#pragma once

#include <cstdint>

namespace platform {

// Raises the soft open-file limit to the hard limit; returns the soft limit in force afterwards
// (the old one when it could not be raised).
std::uint64_t RaiseOpenFileLimit();

}  // namespace platform
