/*
 * Prints the benchmark report as fixed-width text. A heading gives the job and the target, then
 * one row per side, the ours/convert ratios and whether each target is met. Last come our fastest
 * round's stage times, output sizes and hashes. Those stage figures arrive as strings and are read
 * through two lookups that tolerate missing keys.
 */
#include "bench/graphic_report.h"

#include "bench/report_text.h"

namespace bench {
namespace {

// Stage values are seconds as text, so "0.0125" becomes 12.5 ms; a missing key shows as 0, and
// text that is not a number makes std::stod throw.
double Ms(const CaseFigures &figures, const char *key) {
    const auto found = figures.find(key);
    return found == figures.end() ? 0.0 : std::stod(found->second) * 1e3;
}

// A missing key prints as "-".
std::string Value(const CaseFigures &figures, const char *key) {
    const auto found = figures.find(key);
    return found == figures.end() ? "-" : found->second;
}

}  // namespace

void PrintGraphicReport(std::ostream &out, const GraphicFigures &figures) {
    const SideFigures &c = figures.convert, &o = figures.ours;
    // Ratios below 1 favour ours: 0.6 s against convert's 1.0 s gives 0.600x, which meets the 0.8
    // target.
    const double time = o.wallSeconds / c.wallSeconds;
    const double memory = double(o.peakKiB) / double(c.peakKiB);
    out << "Graphic preparation: " << figures.job << "; fastest of " << figures.rounds << " rounds, each side a process of its own\n"
        << Format("Target: ours/convert time <= %.2f, and peak memory no more than convert's.\n\n", kGraphicTargetRatio);
    out << Format("%-10s %10s %10s %12s %12s\n", "side", "wall s", "CPU s", "peak MiB", "black dots");
    out << Format("%-10s %10.3f %10.3f %12.1f %11.1f%%\n", "convert", c.wallSeconds, c.cpuSeconds, Mib(c.peakKiB),
                  figures.convertInk * 100);
    out << Format("%-10s %10.3f %10.3f %12.1f %11.1f%%\n", "ours", o.wallSeconds, o.cpuSeconds, Mib(o.peakKiB),
                  figures.oursInk * 100);
    out << Format("%-10s %9.3fx %9.3fx %11.3fx\n", "ours/conv", time, o.cpuSeconds / c.cpuSeconds, memory);
    // The time target compares the ratio with kGraphicTargetRatio, while the memory target
    // compares the raw peaks.
    out << Format("%-10s %10s %10s %12s\n\n", "target", time <= kGraphicTargetRatio ? "met" : "MISSED", "",
                  o.peakKiB <= c.peakKiB ? "met" : "MISSED");
    const CaseFigures &s = figures.stages;
    out << Format("%-16s %8s %8s %8s %8s %8s %8s %8s\n", "our stages (ms)", "read", "decode", "rotate", "scale",
                  "binarise", "encode", "compress");
    out << Format("%-16s %8.1f %8.1f %8.1f %8.1f %8.1f %8.1f %8.1f\n", "", Ms(s, "read"), Ms(s, "decode"),
                  Ms(s, "rotate"), Ms(s, "scale"), Ms(s, "binarise"), Ms(s, "encode"), Ms(s, "compress"));
    out << "\nour BMP " << Value(s, "bmp_bytes") << " bytes (FNV-1a " << Value(s, "bmp_hash") << "), GRF text "
        << Value(s, "grf_bytes") << " bytes (FNV-1a " << Value(s, "grf_hash") << ")\n";
}

}  // namespace bench
