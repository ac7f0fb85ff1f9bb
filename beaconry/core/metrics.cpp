/*
 * Builds the Prometheus text exposition page. Each per-printer metric family gets its HELP and
 * TYPE lines, then one sample per row carrying that row's printer and language labels; the
 * monitor-wide figures follow. The page is rebuilt on each call from the given rows and figures,
 * and nothing is kept between calls.
 */
#include "beaconry/core/metrics.h"

#include <cstdio>

namespace beaconry {
namespace {

std::string number(double value) {
    char text[32];
    // Up to six significant digits: 0.25 stays "0.25", and 1234567 becomes "1.23457e+06".
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

void header(std::string &out, const char *name, const char *type, const char *help) {
    out += "# HELP ";
    out += name;
    out += ' ';
    out += help;
    out += "\n# TYPE ";
    out += name;
    out += ' ';
    out += type;
    out += '\n';
}

// The labels that name a printer; they stay the same while its state changes.
std::string labels(const RowView &row) {
    return "printer=\"" + EscapeLabel(row.printer) + "\",language=\"" + row.language + "\"";
}

}  // namespace

std::string EscapeLabel(std::string_view value) {
    std::string escaped;
    escaped.reserve(value.size());
    for (char c : value) {
        if (c == '\\') escaped += "\\\\";
        else if (c == '"') escaped += "\\\"";
        else if (c == '\n') escaped += "\\n";
        else escaped += c;
    }
    return escaped;
}

std::string RenderMetrics(const std::vector<RowView> &rows, const MonitorFigures &figures, Clock::time_point now) {
    std::string out;
    // A rough size guess to avoid regrowing; it does not limit the output.
    out.reserve(256 + rows.size() * 600);
    std::vector<std::string> rowLabels;
    rowLabels.reserve(rows.size());
    // The labels are built once per row and reused by all four per-printer families.
    for (const RowView &row : rows) rowLabels.push_back(labels(row));

    header(out, "beaconry_printer_up", "gauge", "Whether the printer answered its last poll (1) or is offline (0); NaN while unknown.");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const StateKind state = rows[i].state;
        // An Error state still counts as up, since the printer answered. Only Offline gives 0;
        // paused, shared and pending give NaN.
        const char *value = state == StateKind::Ok || state == StateKind::Error ? "1" : state == StateKind::Offline ? "0" : "NaN";
        out += "beaconry_printer_up{" + rowLabels[i] + "} " + value + "\n";
    }
    header(out, "beaconry_printer_state", "gauge", "The printer's state: its kind (ok, error, offline, paused, shared, pending) and text as labels.");
    // Each row gets one sample of value 1, with its kind and text in labels, so a change of state
    // starts a different series.
    for (std::size_t i = 0; i < rows.size(); ++i)
        out += "beaconry_printer_state{" + rowLabels[i] + ",kind=\"" + std::string(StateKindName(rows[i].state)) +
               "\",state=\"" + EscapeLabel(rows[i].text) + "\"} 1\n";
    header(out, "beaconry_printer_poll_duration_seconds", "gauge", "How long the printer's last poll took.");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto &duration = rows[i].lastPollDuration;
        out += "beaconry_printer_poll_duration_seconds{" + rowLabels[i] + "} " +
               (duration ? number(double(duration->count()) / 1000.0) : std::string("NaN")) + "\n";
    }
    header(out, "beaconry_printer_reply_age_seconds", "gauge", "Time since the printer's last reply was decoded.");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto &decoded = rows[i].lastDecoded;
        out += "beaconry_printer_reply_age_seconds{" + rowLabels[i] + "} " +
               (decoded ? number(std::chrono::duration<double>(now - *decoded).count()) : std::string("NaN")) + "\n";
    }
    header(out, "beaconry_printers", "gauge", "Printers watched.");
    out += "beaconry_printers " + std::to_string(rows.size()) + "\n";
    header(out, "beaconry_polls_total", "counter", "Polls started since the monitor started.");
    out += "beaconry_polls_total " + std::to_string(figures.pollsStarted) + "\n";
    header(out, "beaconry_spooler_up", "gauge", "Whether the print spooler answered the last discovery.");
    out += std::string("beaconry_spooler_up ") + (figures.spoolerReachable ? "1" : "0") + "\n";
    header(out, "beaconry_paused", "gauge", "Whether monitoring is paused.");
    out += std::string("beaconry_paused ") + (figures.paused ? "1" : "0") + "\n";
    return out;
}

}  // namespace beaconry
