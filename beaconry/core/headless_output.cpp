/*
 * Formats one row for headless output, either as a JSON object or as a tab-separated line that
 * starts with a UTC timestamp; a removed row gets a shorter form of each.
 */
#include "beaconry/core/headless_output.h"

#include <ctime>

namespace beaconry {
namespace {

// Two lowercase hex digits per byte, high nibble first: the byte 0x1B becomes "1b".
std::string hex(const std::string &bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (unsigned char byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

// Tabs and line breaks inside a field would split it.
std::string field(std::string text) {
    for (char &c : text)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return text;
}

}  // namespace

nlohmann::json RowJson(const RowView &row, Clock::time_point now) {
    nlohmann::json json;
    json["printer"] = row.printer;
    json["state"] = row.text;
    json["icon"] = std::string(IconName(row.icon));
    json["kind"] = std::string(StateKindName(row.state));
    json["language"] = row.language;
    // Whole milliseconds since the last decoded reply, truncated by duration_cast.
    if (row.lastDecoded)
        json["age_ms"] = std::chrono::duration_cast<std::chrono::milliseconds>(now - *row.lastDecoded).count();
    else
        json["age_ms"] = nullptr;
    if (row.lastPollDuration) json["poll_ms"] = row.lastPollDuration->count();
    else json["poll_ms"] = nullptr;
    json["row"] = std::string(RowKindName(row.kind));
    json["reply"] = hex(row.reply);
    json["cause"] = row.cause;
    return json;
}

std::string IsoTime(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count() % 1000;
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, int(millis));
    return text;
}

std::string RowLine(const RowView &row, std::chrono::system_clock::time_point when) {
    // The printer and text pass through field(), so a tab or line break in them cannot add columns
    // or lines.
    std::string line = IsoTime(when) + "\t" + field(row.printer) + "\t" + row.language + "\t" +
                       std::string(StateKindName(row.state)) + "\t" + field(row.text);
    if (!row.cause.empty()) line += "\t" + field(row.cause);
    return line;
}

nlohmann::json RemovedJson(const RowView &row) {
    // Carries no time, state or cause: only what identifies the row, with kind "removed".
    return {{"printer", row.printer}, {"kind", "removed"}, {"language", row.language}, {"row", std::string(RowKindName(row.kind))}};
}

std::string RemovedLine(const RowView &row, std::chrono::system_clock::time_point when) {
    return IsoTime(when) + "\t" + field(row.printer) + "\t" + row.language + "\tremoved";
}

}  // namespace beaconry
