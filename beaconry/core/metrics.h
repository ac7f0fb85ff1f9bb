// The monitor's states in the Prometheus text exposition format (version 0.0.4), one series
// per printer and metric, so that several monitors' printers are collected side by side.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "beaconry/core/row.h"

namespace beaconry {

struct MonitorFigures {
    std::uint64_t pollsStarted = 0;
    bool spoolerReachable = false;
    bool paused = false;
};

// Every row's series, labelled printer (the row text) and language:
//   beaconry_printer_up               1 answered, 0 offline, NaN while unknown (pending, paused, shared)
//   beaconry_printer_state            1, with the labels kind (ok, error, offline, paused, shared,
//                                     pending) and state (the text in the interface language)
//   beaconry_printer_poll_duration_seconds   the last poll's duration (NaN before the first)
//   beaconry_printer_reply_age_seconds       the age of the last decoded reply (NaN when none)
// and the monitor's own: beaconry_printers, beaconry_polls_total, beaconry_spooler_up,
// beaconry_paused.
std::string RenderMetrics(const std::vector<RowView> &rows, const MonitorFigures &figures, Clock::time_point now);

// A label value with backslash, double quote and line feed escaped.
std::string EscapeLabel(std::string_view value);

}  // namespace beaconry
