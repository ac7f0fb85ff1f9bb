/*
 * Decodes the text file whose characters a subset font keeps. ReadSubsetText checks the path, size
 * and readability before reading any bytes, then hands them to DecodeSubsetText. The byte-order
 * mark chooses UTF-16 (converted unit by unit to UTF-8) or UTF-8 (validated sequence by sequence
 * and passed on unchanged). Each refusal names the line and position where decoding stopped,
 * together with the offending bytes in hex.
 */
#include "printer/subset_text.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

namespace printer {
namespace {

using platform::Failure;

std::string hexBytes(std::string_view bytes) {
    std::string text;
    for (unsigned char byte : bytes) {
        // Six bytes hold the separator space, "0x", two digits and the terminator.
        char hex[6];
        std::snprintf(hex, sizeof hex, "%s0x%02X", text.empty() ? "" : " ", byte);
        text += hex;
    }
    return text;
}

// The length of the well-formed UTF-8 sequence at `at`, 0 when there is none (overlong forms,
// surrogates and values past U+10FFFF are not UTF-8).
std::size_t utf8Sequence(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    // The usual continuation range. The lead bytes below narrow it only for the second byte, which
    // is where overlong forms, surrogates and values above U+10FFFF show.
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        // A second byte up to 0x9F keeps ED sequences below U+D800.
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid too.
    if (at + length > text.size()) return 0;
    if (byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    return length;
}

// Where UTF-8 text goes wrong, or nothing when it does not: line and byte count from 1.
platform::Outcome checkUtf8(std::string_view text, const std::string &name) {
    std::size_t line = 1, lineStart = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = utf8Sequence(text, at);
        // A zero byte is valid UTF-8 but is still refused as not text.
        if (length == 0 || (length == 1 && text[at] == '\0')) {
            // Up to four bytes are shown for a bad sequence, but only the zero byte itself for a
            // NUL.
            const std::string_view bad = text.substr(at, std::min<std::size_t>(4, text.size() - at));
            return Failure{name + ": line " + std::to_string(line) + ", byte " + std::to_string(at - lineStart + 1) +
                           " is not UTF-8 text (" + hexBytes(bad.substr(0, length == 0 ? bad.size() : 1)) +
                           "); save the file as UTF-8, or as UTF-16 with a byte-order mark"};
        }
        if (text[at] == '\n') {
            ++line;
            lineStart = at + 1;
        }
        at += length;
    }
    return {};
}

void appendUtf8(std::string &out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

platform::Result<std::string> fromUtf16(std::string_view bytes, bool bigEndian, const std::string &name) {
    // An odd byte count cannot be whole 16-bit units.
    if (bytes.size() % 2 != 0)
        return Failure{name + " is UTF-16 by its byte-order mark but ends in the middle of a character"};
    const auto unit = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        return char16_t(bigEndian ? (a << 8) | b : (b << 8) | a);
    };
    std::string text;
    std::size_t line = 1, lineStart = 0;
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        const char16_t first = unit(i);
        char32_t c = first;
        // Zero units and low surrogates standing alone are refused.
        bool good = first != 0 && !(first >= 0xDC00 && first <= 0xDFFF);
        if (first >= 0xD800 && first <= 0xDBFF) {
            // A high surrogate in the last unit pairs with 0 and is refused.
            const char16_t second = i + 2 < bytes.size() ? unit(i + 2) : 0;
            good = second >= 0xDC00 && second <= 0xDFFF;
            if (good) {
                // D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                c = 0x10000 + ((char32_t(first) - 0xD800) << 10) + (char32_t(second) - 0xDC00);
                i += 2;
            }
        }
        if (!good)
            return Failure{name + ": line " + std::to_string(line) + ", character " +
                           std::to_string((i - lineStart) / 2 + 1) + " is not UTF-16 text (" +
                           hexBytes(bytes.substr(i, 2)) + ")"};
        if (c == U'\n') {
            ++line;
            lineStart = i + 2;
        }
        appendUtf8(text, c);
    }
    return text;
}

}  // namespace

platform::Result<std::string> DecodeSubsetText(std::string_view bytes, const std::string &name) {
    if (bytes.empty()) return Failure{name + " is empty: it names no characters for the font to keep"};
    // The UTF-16 marks are tested before the UTF-8 mark. A UTF-8 mark is only stripped, and the
    // rest is validated like unmarked text.
    if (bytes.starts_with("\xFF\xFE")) return fromUtf16(bytes.substr(2), false, name);
    if (bytes.starts_with("\xFE\xFF")) return fromUtf16(bytes.substr(2), true, name);
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    // On success the bytes are returned as they are, since valid UTF-8 needs no conversion.
    if (const platform::Outcome text = checkUtf8(bytes, name); !text) return Failure{text.cause()};
    return std::string(bytes);
}

platform::Result<std::string> ReadSubsetText(const std::filesystem::path &file) {
    const std::string name = "the subset text " + file.string();
    if (file.empty()) return Failure{"choose the text file whose characters the font keeps"};
    std::error_code error;
    // A folder is caught here, so the cause names it instead of whatever file_size would report.
    if (std::filesystem::is_directory(file, error)) return Failure{"cannot read " + name + ": it is a folder"};
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) return Failure{"cannot read " + name + ": " + error.message()};
    // Checked before reading, so an oversized file is never loaded; the limit is 16 << 20 =
    // 16777216 bytes.
    if (size > kMaxSubsetTextBytes) return Failure{name + " is larger than 16 MiB"};
    std::ifstream in(file, std::ios::binary);
    if (!in) return Failure{"cannot read " + name};
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A read error is only visible after the whole read, through badbit.
    if (in.bad()) return Failure{"cannot read " + name};
    return DecodeSubsetText(bytes, name);
}

}  // namespace printer
