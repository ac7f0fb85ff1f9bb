// Each case of the benchmark runs in a process of its own, so that its peak memory is its own:
// the maximum resident set size only ever grows within a process.
#pragma once

#include <string>
#include <vector>

namespace bench {

struct ChildResult {
    std::string output;       // what the child wrote to its standard output
    int exitCode = -1;        // -1 when a signal ended it
    long peakRssKiB = 0;      // the child's maximum resident set size
    double wallSeconds = 0;   // from its start to its end, as the parent sees it
    double cpuSeconds = 0;    // its processor time, user and system, all threads
};

// Runs a program (a path, or a name looked up on PATH) with the arguments and waits for it; its
// standard error stays the caller's. std::system_error when it cannot be started.
ChildResult RunProgram(const std::string &program, const std::vector<std::string> &arguments);

// Runs this program again (/proc/self/exe) with the arguments.
ChildResult RunSelf(const std::vector<std::string> &arguments);

}  // namespace bench
