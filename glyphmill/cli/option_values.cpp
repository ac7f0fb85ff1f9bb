/*
 * Parses option texts strictly into numbers, dot sizes, code ranges and point sizes, each giving
 * an empty optional unless the whole text fits, and joins words for messages. ReadDotSize and
 * ReadCodeBytes split on their separator and hand each side to ReadDecimal or the hex reader, so
 * both sides are checked by the same rule.
 */
#include "glyphmill/cli/option_values.h"

#include <charconv>

#include "glyphmill/dialogs/fonts/bitmap_font_rules.h"

namespace glyphmill::cli {
namespace {

std::optional<int> hexByte(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // At most two hex digits, so the value is 0 to 255: "7E" gives 126, while "100", "+7" and ""
    // are refused.
    if (text.empty() || text.size() > 2 || error != std::errc() || end != text.data() + text.size()) return {};
    return value;
}

}  // namespace

std::optional<int> ReadDecimal(std::string_view text, int low, int high) {
    // Nine digits at most keep the value at or below 999,999,999, inside int, so from_chars cannot
    // overflow and its result needs no check.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string_view::npos) return {};
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    // Leading zeros pass: "007" reads as 7.
    if (value < low || value > high) return {};
    return value;
}

std::optional<CellDots> ReadDotSize(std::string_view text, int most) {
    // The first 'x' splits; in "640x480x2" the height text is "480x2", which ReadDecimal refuses.
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) return {};
    const std::optional<int> width = ReadDecimal(text.substr(0, x), 1, most);
    const std::optional<int> height = ReadDecimal(text.substr(x + 1), 1, most);
    if (!width || !height) return {};
    return CellDots{*width, *height};
}

std::optional<CellDots> ReadCell(std::string_view text) { return ReadDotSize(text, kMaxCellDots); }

std::optional<CodeBytes> ReadCodeBytes(std::string_view text) {
    const std::size_t dash = text.find('-');
    if (dash == std::string_view::npos) return {};
    const std::optional<int> start = hexByte(text.substr(0, dash));
    const std::optional<int> end = hexByte(text.substr(dash + 1));
    // A single code such as "41-41" is allowed; "7E-20" is refused because the end is below the
    // start.
    if (!start || !end || *end < *start) return {};
    return CodeBytes{uint8_t(*start), uint8_t(*end)};
}

std::optional<double> ReadSizePoints(std::string_view text) {
    // Only exact entry texts match, so "12.0" does not find "12".
    for (const fonts::SizeEntry &entry : fonts::SizeEntries(false))
        if (entry.text == text) return entry.points;
    return {};
}

std::string SentenceList(const std::vector<std::string> &words) {
    std::string list;
    for (std::size_t i = 0; i < words.size(); ++i)
        list += (i == 0 ? "" : i + 1 == words.size() ? " and " : ", ") + words[i];
    return list;
}

std::string Counted(long long count, const std::string &noun) {
    // Only exactly 1 is singular: 0 gives "0 characters".
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

}  // namespace glyphmill::cli
