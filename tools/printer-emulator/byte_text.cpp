/*
 * Small parsing helpers over received bytes held as string_views: command prefix matching,
 * splitting lines at LF or CR, strict decimal and hex numbers, quoted fields and zero padding. The
 * helpers that find something return the offset just past what they consumed, so a caller can step
 * through one input buffer.
 */
#include "tools/printer-emulator/byte_text.h"

#include <charconv>

namespace emulator {

// Partial means the input is a strict prefix of the command, so more bytes may still complete it;
// an empty input against a non-empty command is Partial.
Match matchAt(std::string_view input, std::string_view command) {
    if (input.starts_with(command)) return Match::Yes;
    if (input.size() < command.size() && command.starts_with(input)) return Match::Partial;
    return Match::No;
}

// With no LF this returns empty, so an incomplete line waits for more bytes. A CR right before the
// LF is dropped, and next points past the LF.
std::optional<Line> lineAt(std::string_view input, size_t from) {
    const size_t lf = input.find(LF, from);
    if (lf == std::string_view::npos) return std::nullopt;
    std::string_view text = input.substr(from, lf - from);
    if (!text.empty() && text.back() == CR) text.remove_suffix(1);
    return Line{text, lf + 1};
}

std::optional<Line> crLineAt(std::string_view input, size_t from) {
    const size_t cr = input.find(CR, from);
    if (cr == std::string_view::npos) return std::nullopt;
    // A CR followed by an LF counts as a single line end.
    const size_t next = cr + 1 < input.size() && input[cr + 1] == LF ? cr + 2 : cr + 1;
    return Line{input.substr(from, cr - from), next};
}

size_t blankPrefix(std::string_view input) {
    size_t n = 0;
    while (n < input.size() && (input[n] == CR || input[n] == LF || input[n] == ' ' || input[n] == '\0')) ++n;
    return n;
}

// The whole text must be digits: a sign, a space or a value past 64 bits returns empty.
std::optional<uint64_t> decimalValue(std::string_view text) {
    uint64_t value = 0;
    if (text.empty()) return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<uint64_t> hexValue(std::string_view text) {
    uint64_t value = 0;
    if (text.empty()) return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string_view trimmed(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == CR || c == LF; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// The returned position is past the closing quote, and a quote left unclosed gives empty.
std::optional<Quoted> quotedAt(std::string_view text, size_t from) {
    const size_t open = text.find('"', from);
    if (open == std::string_view::npos) return std::nullopt;
    const size_t close = text.find('"', open + 1);
    if (close == std::string_view::npos) return std::nullopt;
    return Quoted{text.substr(open + 1, close - open - 1), close + 1};
}

// The number is never cut: (7, 4) gives "0007" and (1234, 3) gives "1234".
std::string zeroPadded(uint64_t value, size_t width) {
    std::string digits = std::to_string(value);
    return digits.size() >= width ? digits : std::string(width - digits.size(), '0') + digits;
}

}  // namespace emulator
