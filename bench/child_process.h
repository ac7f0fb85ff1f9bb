// Each case of the benchmark runs in a process of its own, so that its peak memory is its own:
// the maximum resident set size only ever grows within a process.
#pragma once

#include <string>
#include <vector>

namespace bench {

struct ChildResult {
    std::string output;   // what the child wrote to its standard output
    int exitCode = -1;    // -1 when a signal ended it
    long peakRssKiB = 0;  // the child's maximum resident set size
};

// Runs this program again (/proc/self/exe) with the arguments and waits for it; its standard
// error stays the caller's. std::system_error when it cannot be started.
ChildResult RunSelf(const std::vector<std::string> &arguments);

}  // namespace bench
