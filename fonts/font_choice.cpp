/*
 * Turns the texts of the size and face combo boxes into values and computes a font's cell height.
 * kSizes lists the 16 point sizes followed by the 16 Chinese size names, and SizeEntries cuts the
 * list off after the point sizes for an English interface. SizeEntryForText and ChosenPoints
 * resolve a selection or typed text and fall back to entry 0. FaceEntryForText matches typed text
 * against the face list. pixelHeight checks that the result lies in range before giving it.
 */
#include "fonts/font_choice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "fonts/font_error.h"
#include "platform/ascii_case.h"

namespace fonts {
namespace {

// The number of numeric entries at the start of kSizes; the English list is exactly these.
constexpr std::size_t kPointSizeCount = 16;

constexpr std::array<SizeEntry, 32> kSizes{{
    {"8", 8},        {"9", 9},        {"10", 10},      {"11", 11},     {"12", 12},
    {"14", 14},      {"16", 16},      {"18", 18},      {"20", 20},     {"22", 22},
    {"24", 24},      {"26", 26},      {"28", 28},      {"36", 36},     {"48", 48},
    {"72", 72},      {"初号", 42},    {"小初", 36},    {"一号", 26},   {"小一", 24},
    {"二号", 22},    {"小二", 18},    {"三号", 16},    {"小三", 15},   {"四号", 14},
    {"小四", 12},    {"五号", 10.5},  {"小五", 9},     {"六号", 7.5},  {"小六", 6.5},
    {"七号", 5.5},   {"八号", 5},
}};

}  // namespace

bool IsBold(FontStyle style) { return style == FontStyle::Bold || style == FontStyle::BoldItalic; }

bool IsItalic(FontStyle style) {
    return style == FontStyle::Italic || style == FontStyle::BoldItalic;
}

int FontChoice::pixelHeight() const {
    // Half-point sizes at whole resolutions give exact products, so the integer part is exact.
    const double dots = std::floor(dotsPerInch * points / 72.0);
    // Written as a negation so that a NaN product, for which every comparison is false, also
    // throws.
    if (!(dots >= 1)) {
        char size[64];
        std::snprintf(size, sizeof size, "%g points at %d dots per inch", points, dotsPerInch);
        throw FontError(std::string("a font of ") + size + " is less than one dot high");
    }
    if (dots > kMaxPixelHeight) {
        throw FontError("a font of more than " + std::to_string(kMaxPixelHeight) +
                        " dots is too high");
    }
    return static_cast<int>(dots);
}

std::span<const SizeEntry> SizeEntries(bool englishInterface) {
    return std::span<const SizeEntry>(kSizes).first(englishInterface ? kPointSizeCount
                                                                     : kSizes.size());
}

std::size_t SizeEntryForText(std::string_view typed, bool englishInterface) {
    const auto entries = SizeEntries(englishInterface);
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const SizeEntry &entry) { return entry.text == typed; });
    // Compares whole texts byte for byte, so "12 " or "12pt" select entry 0.
    return found == entries.end() ? 0 : static_cast<std::size_t>(found - entries.begin());
}

double ChosenPoints(std::optional<std::size_t> selection, std::string_view typed,
                    bool englishInterface) {
    const auto entries = SizeEntries(englishInterface);
    std::size_t index = selection ? *selection : SizeEntryForText(typed, englishInterface);
    // A selection of 20 against the 16 English entries falls back to entry 0, 8 points.
    if (index >= entries.size()) index = 0;
    return entries[index].points;
}

std::size_t FaceEntryForText(std::span<const std::string> entries, std::string_view typed) {
    if (entries.empty()) throw FontError("no installed fonts to choose from");
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const std::string &entry) {
        return platform::StartsWithIgnoringAsciiCase(entry, typed);
    });
    // Only the first prefix match is checked. With entries "Arial Black" then "Arial", typing
    // "Arial" finds "Arial Black", which differs, so the result is 0; the exact test is also
    // case-sensitive, so "arial" never picks "Arial".
    if (found == entries.end() || *found != typed) return 0;
    return static_cast<std::size_t>(found - entries.begin());
}

}  // namespace fonts
