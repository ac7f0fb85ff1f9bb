/*
 * Turns the texts of the bitmap-font dialog fields into values, falling back to fixed defaults for
 * empty or out-of-range input, and decides which characters those fields accept.
 */
#include "glyphmill/dialogs/fonts/bitmap_font_rules.h"

#include <charconv>
#include <cstdio>

#include "glyphmill/dialogs/downloads/download_dialog_rules.h"
#include "printer/language_profile.h"

namespace glyphmill {
namespace {

// A decimal text as a whole number, or nothing when it is not one.
std::optional<long> decimal(std::string_view text) {
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "12" gives 12, but "12x" and "" give nothing.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string hex(uint8_t value) {
    char text[3];
    // Two uppercase digits: 10 becomes "0A".
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

// The low 8 bits of a hexadecimal text; nothing for an empty or malformed one.
std::optional<uint8_t> hexByte(std::string_view text) {
    unsigned long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (text.empty() || end != text.data() + text.size()) return std::nullopt;
    // A value too large for the number type still keeps its last two digits.
    if (error == std::errc::result_out_of_range) return hexByte(text.substr(text.size() - 2));
    if (error != std::errc()) return std::nullopt;
    return static_cast<uint8_t>(value & 0xFF);
}

}  // namespace

int CellDots(std::string_view text) {
    const std::optional<long> value = decimal(text);
    // Example: "250" and "0" give 16, and "12" gives 12.
    return value && *value >= 1 && *value <= kMaxCellDots ? int(*value) : kDefaultCellDots;
}

int FontNumber(std::string_view text) {
    const std::optional<long> value = decimal(text);
    return value && *value >= 0 && *value <= kMaxFontNumber ? int(*value) : 0;
}

bool NameEditable(const std::string &language) {
    const printer::LanguageProfile *profile = printer::FindLanguage(language);
    // A language not in the profiles keeps the name editable.
    return !profile || !profile->fontNamedByNumber;
}

std::u16string FontName(const std::u16string &typed, const fonts::BitmapFontCapabilities &prop, const std::string &language, int number) {
    if (!NameEditable(language)) {
        // Padding with "00" and keeping the last two digits: number 7 gives "A07".
        const std::string digits = "00" + std::to_string(number);
        return u"A" + std::u16string(digits.end() - 2, digits.end());
    }
    if (!typed.empty()) return typed;
    return prop.letterNames() ? u"a" : u"FONT";
}

bool AcceptsNameCharacter(const std::u16string &name, char16_t typed, const fonts::BitmapFontCapabilities &prop) {
    // Backspace and tab always pass, so editing keys are never blocked by the name rule.
    if (typed == u'\b' || typed == u'\t') return true;
    // One-letter names refuse anything outside a to z before the byte count is consulted.
    if (prop.letterNames() && (typed < u'a' || typed > u'z')) return false;
    return AcceptsTypedCharacter(name, typed, prop.maxNameBytes);
}

CodeInterval ReadCodeInterval(std::string_view startText, std::string_view endText, uint8_t firstCode) {
    CodeInterval interval;
    interval.start = hexByte(startText).value_or(0x20);
    interval.end = hexByte(endText).value_or(0xFF);
    const bool reset = interval.end < interval.start;
    // Example: start "30" and end "10" with firstCode 0x21 give start 0x21, shown as "21"; the end
    // stays 0x10.
    if (reset) interval.start = firstCode;
    // A field left empty shows its default value; a typed start text is kept as typed unless the
    // start was reset.
    interval.startText = startText.empty() || reset ? hex(interval.start) : std::string(startText);
    interval.endText = endText.empty() ? hex(interval.end) : std::string(endText);
    return interval;
}

bool IsHexDigit(char16_t typed) {
    return (typed >= u'0' && typed <= u'9') || (typed >= u'A' && typed <= u'F') || (typed >= u'a' && typed <= u'f');
}

bool IntervalApplies(fonts::CodeMode mode, int32_t charCount) {
    // Both conditions must hold: an MBCS set with 300 characters leaves the fields disabled.
    return mode == fonts::CodeMode::Mbcs && charCount <= 256;
}

}  // namespace glyphmill
