// The graphic benchmark's report: our whole pipeline beside convert doing the same steps, with
// the ratios against the targets, peak memory, and where our time goes.
#pragma once

#include <ostream>
#include <string>

#include "bench/case_figures.h"

namespace bench {

// Our pipeline may take at most this share of convert's time, and no more peak memory.
constexpr double kGraphicTargetRatio = 0.8;

struct SideFigures {
    double wallSeconds = 0;  // the fastest round: the whole process, start to end
    double cpuSeconds = 0;   // the least processor time of any round
    long peakKiB = 0;        // the highest peak resident memory of any round
};

struct GraphicFigures {
    std::string job;       // the photograph and the steps
    int rounds = 0;
    SideFigures convert, ours;
    CaseFigures stages;    // our fastest round's own figures: stage seconds, output sizes and hashes
    double convertInk = 0, oursInk = 0;  // share of black dots in each side's BMP
};

void PrintGraphicReport(std::ostream &out, const GraphicFigures &figures);

}  // namespace bench
