/*
 * Shared helpers for the label interpreters: splitting parameters at commas, reading dot values
 * and converting points to dots.
 */
#include "tools/printer-emulator/languages/labels.h"

#include <algorithm>

#include "tools/printer-emulator/byte_text.h"

namespace emulator::labels {

std::vector<std::string> commaFields(std::string_view text) {
    // Starts with one empty field, so empty text gives one field and "a,,b" gives three; a quote
    // that is never closed keeps every later comma inside the field.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (char c : text) {
        if (c == '"') quoted = !quoted;
        else if (c == ',' && !quoted) fields.emplace_back();
        else fields.back().push_back(c);
    }
    return fields;
}

std::optional<int64_t> dots(std::string_view text) {
    const std::optional<uint64_t> value = decimalValue(trimmed(text));
    if (!value || *value > 65535) return std::nullopt;
    return int64_t(*value);
}

// The +36 is half of 72, so the result rounds to nearest: 12 points give (12 × 203 + 36) / 72 = 34
// dots; anything above 1000 points is treated as 1000.
uint32_t pointsToDots(uint64_t points) { return uint32_t((std::min<uint64_t>(points, 1000) * 203 + 36) / 72); }

}  // namespace emulator::labels
