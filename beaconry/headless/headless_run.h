// The headless monitor: watches the printers without a display and reports their states on
// standard output and, when asked, as Prometheus metrics.
#pragma once

#include <string>
#include <vector>

namespace beaconry {

// Runs `beaconry --headless ...` (arguments after the program name) until SIGINT or SIGTERM,
// or, with --once, until one snapshot is printed. Returns the exit code: 0 done, 1 nothing could
// be watched (or another Beaconry runs, or the metrics address cannot be bound), 2 bad usage.
int RunHeadless(const std::vector<std::string> &arguments);

}  // namespace beaconry
