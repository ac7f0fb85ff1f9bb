/*
 * Turns a label's text bytes into the codes a font is looked up by, and also names code pages and
 * formats codes for messages. unicodeCodes picks a hand-written UTF-8 decoder, an iconv conversion
 * to little-endian UTF-32, or a plain byte copy. byteCodes instead keeps code-page bytes, joining
 * a high byte with the next one when the caller's predicate accepts the pair. Bad bytes are
 * recorded as messages in TextCodes::problems and decoding carries on, so one bad byte loses only
 * that byte.
 */
#include "tools/printer-emulator/text_codes.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace emulator {
namespace {

void decodeUtf8(std::string_view text, TextCodes &result) {
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<uint8_t>(text[i]);
        // The lead byte sets the length: 0xxxxxxx gives 1, 110xxxxx gives 2, 1110xxxx gives 3 and
        // 11110xxx gives 4. Continuation bytes and 0xF8 and above give 0, which marks the byte as
        // bad; for example 0xC3 >> 5 is 6, so its length is 2.
        const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        uint32_t code = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        bool good = length != 0 && i + length <= text.size();
        for (size_t k = 1; good && k < length; ++k) {
            const auto next = static_cast<uint8_t>(text[i + k]);
            good = (next & 0xC0) == 0x80;
            // Each continuation byte adds six bits; C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
            code = (code << 6) | (next & 0x3F);
        }
        static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // Overlong forms are rejected (C0 80 decodes to 0, below the 0x80 minimum for two bytes),
        // as are values past U+10FFFF and UTF-16 surrogates.
        if (good && (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))) good = false;
        if (!good) {
            char byte[8];
            std::snprintf(byte, sizeof byte, "0x%02X", unsigned(lead));
            result.problems.push_back("the byte " + std::string(byte) + " at " + std::to_string(i) + " is not UTF-8");
            // Only the lead byte is skipped, so a good character right after a broken sequence is
            // still read.
            ++i;
            continue;
        }
        result.codes.push_back(code);
        i += length;
    }
}

void decodeCodePage(std::string_view text, const std::string &codePage, TextCodes &result) {
    const iconv_t converter = ::iconv_open("UTF-32LE", codePage.c_str());
    if (converter == iconv_t(-1)) {
        result.problems.push_back("the code page " + codePage + " cannot be read");
        return;
    }
    std::string input(text);
    char *in = input.data();
    size_t inLeft = input.size();
    std::string output(input.size() * 4 + 4, '\0');
    while (inLeft > 0) {
        // The output buffer is refilled from its start on each pass, because the previous pass's
        // characters were already copied into result.codes.
        char *out = output.data();
        size_t outLeft = output.size();
        const size_t done = ::iconv(converter, &in, &inLeft, &out, &outLeft);
        // Only whole four-byte units are read, little-endian as asked of iconv_open.
        for (const char *at = output.data(); at + 4 <= out; at += 4)
            result.codes.push_back(uint32_t(uint8_t(at[0])) | uint32_t(uint8_t(at[1])) << 8 |
                                   uint32_t(uint8_t(at[2])) << 16 | uint32_t(uint8_t(at[3])) << 24);
        // When iconv stops on a byte it cannot convert, `in` points at that byte, so the byte is
        // reported and stepped over and conversion resumes after it.
        if (done == size_t(-1) && inLeft > 0) {
            char byte[8];
            std::snprintf(byte, sizeof byte, "0x%02X", unsigned(uint8_t(*in)));
            result.problems.push_back("the byte " + std::string(byte) + " stands for no character of " + codePage);
            ++in;
            --inLeft;
        }
    }
    ::iconv_close(converter);
}

}  // namespace

TextCodes unicodeCodes(std::string_view text, TextCoding coding, const std::string &codePage) {
    TextCodes result;
    switch (coding) {
        case TextCoding::Utf8: decodeUtf8(text, result); break;
        case TextCoding::CodePage: decodeCodePage(text, codePage, result); break;
        case TextCoding::Bytes:
            // Each byte is its own code, so 0xE9 becomes U+00E9, as in Latin-1.
            for (char byte : text) result.codes.push_back(static_cast<uint8_t>(byte));
            break;
    }
    return result;
}

TextCodes byteCodes(std::string_view text, TextCoding coding, const std::function<bool(uint32_t)> &holds) {
    // UTF-8 text is decoded to Unicode and `holds` is not consulted.
    if (coding == TextCoding::Utf8) return unicodeCodes(text, coding, "");
    TextCodes result;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<uint8_t>(text[i]);
        // Only a byte of 0x80 or above that is not the last can start a pair. B0 A1 gives 0xB0A1
        // if holds(0xB0A1); otherwise B0 stands alone and A1 is read next on its own.
        if (byte >= 0x80 && i + 1 < text.size()) {
            const uint32_t pair = uint32_t(byte) << 8 | static_cast<uint8_t>(text[i + 1]);
            if (holds(pair)) {
                result.codes.push_back(pair);
                ++i;
                continue;
            }
        }
        result.codes.push_back(byte);
    }
    return result;
}

std::string codePageName(std::string_view name) {
    std::string upper(name);
    // Only ASCII letters are upper-cased, so "shift_jis" and "Big5" match below.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; });
    if (upper == "UTF-8" || upper == "UTF8") return "UTF-8";
    if (upper == "936" || upper == "GBK") return "GBK";
    if (upper == "GB18030") return "GB18030";
    if (upper == "950" || upper == "BIG5") return "BIG5";
    if (upper == "932" || upper == "SJIS" || upper == "SHIFT_JIS") return "CP932";
    if (upper == "949" || upper == "KSC5601") return "CP949";
    static const char *const kNumbered[] = {"437", "737", "850", "851", "852", "855", "857", "860", "861", "862", "863",
                                            "864", "865", "866", "869", "874", "1250", "1251", "1252", "1253", "1254",
                                            "1255", "1256", "1257", "1258"};
    for (const char *number : kNumbered)
        if (upper == number) return "CP" + upper;
    return "";
}

std::string describeCode(uint32_t code, bool unicode) {
    char text[16];
    if (unicode) std::snprintf(text, sizeof text, "U+%04X", unsigned(code));
    else std::snprintf(text, sizeof text, code > 0xFF ? "0x%04X" : "0x%02X", unsigned(code));
    return text;
}

}  // namespace emulator
