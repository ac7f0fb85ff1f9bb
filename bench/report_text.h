// Text pieces of the benchmarks' reports.
#pragma once

#include <cstdio>
#include <string>

namespace bench {

// printf into a string; a line of a report, so 255 characters at most.
std::string Format(const char *format, auto... values) {
    char text[256];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

inline double Mib(long kib) { return static_cast<double>(kib) / 1024.0; }

}  // namespace bench
