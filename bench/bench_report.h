// The benchmark's table: per character list, the plain loop and our generation side by side,
// their ratio against the target, peak memory, and where our time goes.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace bench {

// Our generation may take at most this many times the plain loop's time.
constexpr double kTargetRatio = 1.25;

struct ListFigures {
    std::string title;
    long glyphs = 0;
    double plainSeconds = 0, plainCpuSeconds = 0;
    double oursSeconds = 0, oursCpuSeconds = 0;
    double prepareSeconds = 0, renderSeconds = 0, streamSeconds = 0;
    long plainPeakKiB = 0;
    long oursPeakKiB = 0;
    long streamBytes = 0;
    std::string streamHash;
};

struct ReportHeader {
    std::string face;  // family, file and size
    int rounds = 0;
    int runs = 0;
    long idlePeakKiB = 0;  // a process of this program that only starts
};

void PrintReport(std::ostream &out, const ReportHeader &header, const std::vector<ListFigures> &lists);

}  // namespace bench
