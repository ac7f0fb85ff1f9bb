/*
 * Formats and parses the decimal and hexadecimal text of commands and replies; NumberOf and
 * LeadingNumber share readSigned and differ only in what they strip first.
 */
#include "modules/common/wide_text.h"

#include <limits>

namespace kdx {
namespace {

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Reads an optional sign and then digits up to the first non-digit: "12a" gives 12, and a lone "-"
// gives 0.
int64_t readSigned(WView text, size_t pos) {
    bool negative = false;
    if (pos < text.size() && (text[pos] == u'-' || text[pos] == u'+')) {
        negative = text[pos] == u'-';
        ++pos;
    }
    constexpr uint64_t limit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    uint64_t value = 0;
    for (; pos < text.size() && isDigit(text[pos]); ++pos) {
        value = value * 10 + static_cast<uint64_t>(text[pos] - u'0');
        // Checked after each digit, so the value saturates instead of wrapping;
        // "-9223372036854775808" also lands here and returns the minimum.
        if (value > limit) {
            return negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
        }
    }
    return negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
}

}  // namespace

WString Widen(std::string_view ascii) { return WString(ascii.begin(), ascii.end()); }

WString Decimal(int64_t value) { return Widen(std::to_string(value)); }

WString FixedDecimal(int64_t value, size_t n) {
    WString text = WString(n, u'0') + Decimal(value);
    // Keeps the rightmost n characters: 42 with n 5 gives "00042", while 1234567 with n 5 gives
    // "34567".
    return text.substr(text.size() - n);
}

WString FixedHex(uint32_t value, size_t n, bool upper) {
    const char *digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    WString hex;
    // A do-while, so that 0 still yields the digit "0".
    do {
        hex.insert(hex.begin(), static_cast<char16_t>(digits[value % 16]));
        value /= 16;
    } while (value != 0);
    WString text = WString(n, u'0') + hex;
    return text.substr(text.size() - n);
}

WView Trim(WView text) {
    auto blank = [](char16_t c) { return c == u' ' || c == u'\r' || c == u'\n'; };
    size_t begin = 0, end = text.size();
    while (begin < end && blank(text[begin])) ++begin;
    while (end > begin && blank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

int64_t NumberOf(WView text) {
    WString compact;
    for (char16_t c : text)
        if (c != u' ') compact.push_back(c);
    return readSigned(compact, 0);
}

int64_t LeadingNumber(WView text) {
    size_t pos = 0;
    // Skips space and tab through carriage return, the characters isspace accepts in the C locale.
    while (pos < text.size() && (text[pos] == u' ' || (text[pos] >= u'\t' && text[pos] <= u'\r')))
        ++pos;
    return readSigned(text, pos);
}

WString ToUpperAscii(WView text) {
    WString upper(text);
    for (char16_t &c : upper)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    return upper;
}

}  // namespace kdx
