/*
 * Prints the benchmark table. A header names the face, the rounds and runs, the target ratio and
 * the peak memory of a process that only starts. A speed table and a stage table follow, each with
 * one row per list in the order the lists arrive.
 */
#include "bench/bench_report.h"

#include "bench/report_text.h"

namespace bench {
namespace {

// The ratio of the fastest wall times; for example 0.5 s ours over 0.4 s plain gives 1.250, which
// still meets the 1.25 target because the check is <=.
double Ratio(const ListFigures &list) { return list.oursSeconds / list.plainSeconds; }

void PrintSpeed(std::ostream &out, const std::vector<ListFigures> &lists) {
    out << Format("%-16s %7s %14s %14s %11s %8s %11s %11s %11s\n", "list", "glyphs", "plain glyph/s",
                  "ours glyph/s", "ours/plain", "target", "CPU ratio", "plain MiB", "ours MiB");
    for (const ListFigures &list : lists) {
        const double ratio = Ratio(list);
        // Glyph rates divide the glyph count by the fastest wall seconds of each side. The CPU
        // ratio uses the least processor time of any run, so it can be read beside the wall ratio
        // when the machine was busy.
        out << Format("%-16s %7ld %14.0f %14.0f %10.3fx %8s %10.3fx %11.1f %11.1f\n", list.title.c_str(),
                      list.glyphs, static_cast<double>(list.glyphs) / list.plainSeconds,
                      static_cast<double>(list.glyphs) / list.oursSeconds, ratio,
                      ratio <= kTargetRatio ? "met" : "MISSED", list.oursCpuSeconds / list.plainCpuSeconds,
                      Mib(list.plainPeakKiB), Mib(list.oursPeakKiB));
    }
}

void PrintStages(std::ostream &out, const std::vector<ListFigures> &lists) {
    out << Format("\n%-16s %10s %10s %10s %10s %10s %12s  %s\n", "our stages (ms)", "plain", "ours", "prepare",
                  "render", "stream", "stream bytes", "stream FNV-1a");
    for (const ListFigures &list : lists) {
        // All times are shown in milliseconds; the three stage times are those recorded for our
        // fastest run.
        out << Format("%-16s %10.1f %10.1f %10.1f %10.1f %10.1f %12ld  %s\n", list.title.c_str(),
                      list.plainSeconds * 1e3, list.oursSeconds * 1e3, list.prepareSeconds * 1e3,
                      list.renderSeconds * 1e3, list.streamSeconds * 1e3, list.streamBytes,
                      list.streamHash.c_str());
    }
}

}  // namespace

void PrintReport(std::ostream &out, const ReportHeader &header, const std::vector<ListFigures> &lists) {
    out << "Bitmap-font generation: " << header.face << ", fastest of " << header.rounds << " rounds x "
        << header.runs << " runs\n"
        << Format("Target: ours/plain <= %.2f. Peak memory is each case's own process (one that only starts: "
                  "%.1f MiB).\n\n",
                  kTargetRatio, Mib(header.idlePeakKiB));
    PrintSpeed(out, lists);
    PrintStages(out, lists);
}

}  // namespace bench
