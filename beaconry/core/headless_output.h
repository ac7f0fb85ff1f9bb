// How the headless monitor writes rows: a line of text, or a JSON object.
#pragma once

#include <chrono>
#include <string>

#include <nlohmann/json.hpp>

#include "beaconry/core/row.h"

namespace beaconry {

// {"printer", "state", "icon", "kind", "language", "age_ms", "poll_ms", "row", "reply", "cause"}:
// "icon" is "error", "offline" or "ok" (icons 0, 1, 2); "age_ms" the age of the last decoded
// reply (null when none was); "poll_ms" how long the last poll took (null before the first);
// "row" the row kind (installed, local, network); "reply" the last decoded reply's bytes in
// hex; "cause" why the printer is offline (empty otherwise).
nlohmann::json RowJson(const RowView &row, Clock::time_point now);

// "2025-03-01T12:00:00.123Z<TAB>printer<TAB>language<TAB>kind<TAB>state" (plus "<TAB>cause"
// when offline).
std::string RowLine(const RowView &row, std::chrono::system_clock::time_point when);

// The same for a row that is no longer watched: kind "removed".
nlohmann::json RemovedJson(const RowView &row);
std::string RemovedLine(const RowView &row, std::chrono::system_clock::time_point when);

// The current UTC time as "2025-03-01T12:00:00.123Z".
std::string IsoTime(std::chrono::system_clock::time_point when);

}  // namespace beaconry
