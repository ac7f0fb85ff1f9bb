/*
 * Converts between UTF-16 text and byte encodings through iconv and picks the code page and
 * language identifier from the environment. AnsiCodePage and SystemLanguageId read KDX_CODEPAGE or
 * KDX_LANGID first and otherwise turn the locale variables into a Windows number through split and
 * the lookup tables. ToAnsi, FromAnsi, ToUtf8 and FromUtf8 all go through convert, which always
 * returns output covering the whole input by writing a replacement for anything it cannot convert.
 * UnencodableCharacters converts one character at a time with ToAnsi and watches for '?'.
 */
#include "platform/text_codec.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

// UTF-16 units are handed to iconv in memory order, so the encoding name must follow the machine's
// byte order and carry no byte order mark.
constexpr const char *kUtf16 =
    std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

// The same list serves IsKnownCodePage and the text of CodePageSettingProblem.
constexpr int kKnownCodePages[] = {874, 932, 936, 949, 950, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 65001};

// Every number not listed, including 1252, maps to CP1252.
const char *iconvNameOf(int codePage) {
    switch (codePage) {
        case 874: return "CP874";
        case 932: return "CP932";
        case 936: return "CP936";
        case 949: return "CP949";
        case 950: return "CP950";
        case 1250: return "CP1250";
        case 1251: return "CP1251";
        case 1253: return "CP1253";
        case 1254: return "CP1254";
        case 1255: return "CP1255";
        case 1256: return "CP1256";
        case 1257: return "CP1257";
        case 1258: return "CP1258";
        case 65001: return "UTF-8";
        default: return "CP1252";
    }
}

// Runs iconv over the whole input; where a sequence cannot be converted, `replacement` is
// written and `skip` input bytes are dropped, so the output always covers the whole input.
std::string convert(const char *to, const char *from, std::string_view in,
                    std::string_view replacement, size_t skip) {
    std::string out;
    // Empty input returns empty output without opening a converter.
    if (in.empty()) return out;
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        // The retry replaces the source encoding and keeps the target. If that also fails, the
        // result is empty.
        cd = iconv_open(to, "CP1252");  // unknown code page: fall back to the default one
        if (cd == reinterpret_cast<iconv_t>(-1)) return out;
    }
    char *inPtr = const_cast<char *>(in.data());
    size_t inLeft = in.size();
    std::array<char, 4096> chunk;
    // Output is gathered in 4096-byte pieces. E2BIG only means the piece is full; its bytes have
    // already been appended, so the loop simply continues.
    while (inLeft > 0) {
        char *outPtr = chunk.data();
        size_t outLeft = chunk.size();
        size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        out.append(chunk.data(), chunk.size() - outLeft);
        if (rc != static_cast<size_t>(-1)) continue;
        if (errno == E2BIG) continue;
        // EILSEQ or EINVAL (a truncated sequence at the end): replace and move on.
        out.append(replacement);
        // skip is 2 for UTF-16 input, which drops one code unit, and 1 for byte input. It is
        // capped at what remains, so a truncated tail is dropped completely.
        size_t drop = std::min(skip, inLeft);
        inPtr += drop;
        inLeft -= drop;
        // The converter's shift state is reset after a skip, so the next sequence starts fresh.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    // A final call with no input writes any closing shift sequence the target encoding needs.
    char *outPtr = chunk.data();
    size_t outLeft = chunk.size();
    iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
    out.append(chunk.data(), chunk.size() - outLeft);
    iconv_close(cd);
    return out;
}

// An odd trailing byte is dropped. Bytes are copied in machine order, matching kUtf16.
std::u16string toU16(const std::string &bytes) {
    std::u16string text(bytes.size() / 2, u'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * 2);
    return text;
}

// The result is a view over the same memory, valid only while text is.
std::string_view bytesOf(std::u16string_view text) {
    return {reinterpret_cast<const char *>(text.data()), text.size() * 2};
}

// The order follows POSIX precedence: the first non-empty of LC_ALL, LC_CTYPE and LANG, or an
// empty text when none is set.
const char *localeName() {
    for (const char *name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char *value = std::getenv(name);
        if (value && *value) return value;
    }
    return "";
}

struct LocaleParts {
    std::string_view language, territory;
};

// Encoding and modifier are cut off first. "zh_TW.UTF-8" gives language "zh" and territory "TW";
// "sr_RS@latin" gives "sr" and "RS"; "C" gives language "C" with no territory.
LocaleParts split(std::string_view locale) {
    size_t end = locale.find_first_of(".@");
    if (end != std::string_view::npos) locale = locale.substr(0, end);
    size_t sep = locale.find_first_of("_-");
    if (sep == std::string_view::npos) return {locale, {}};
    return {locale.substr(0, sep), locale.substr(sep + 1)};
}

bool isOneOf(std::string_view value, std::initializer_list<std::string_view> list) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The whole value must be decimal, from 1 to 99999. "437x", "0" and an unset variable all give 0.
int numberFromEnv(const char *name) {
    const char *value = std::getenv(name);
    if (!value || !*value) return 0;
    char *end = nullptr;
    long number = std::strtol(value, &end, 10);
    return (end && *end == '\0' && number > 0 && number < 100000) ? static_cast<int>(number) : 0;
}

}  // namespace

// Comparisons are case-sensitive, so "ZH_CN" or an empty locale gives 1252.
int CodePageForLocale(std::string_view locale) {
    auto [language, territory] = split(locale);
    if (language == "zh") return isOneOf(territory, {"TW", "HK", "MO"}) ? 950 : 936;
    if (language == "ja") return 932;
    if (language == "ko") return 949;
    if (language == "th") return 874;
    if (language == "vi") return 1258;
    if (language == "el") return 1253;
    if (isOneOf(language, {"tr", "az"})) return 1254;
    if (language == "he" || language == "iw") return 1255;
    if (isOneOf(language, {"ar", "fa", "ur"})) return 1256;
    if (isOneOf(language, {"lt", "lv", "et"})) return 1257;
    if (isOneOf(language, {"ru", "uk", "be", "bg", "mk", "sr", "kk", "ky", "tt", "mn", "ba"}))
        return locale.find("@latin") != std::string_view::npos ? 1250 : 1251;
    if (isOneOf(language, {"cs", "sk", "pl", "hu", "hr", "sl", "ro", "sq", "bs"})) return 1250;
    return 1252;
}

// Only Chinese, Japanese and Korean have their own identifiers here. Chinese without a listed
// territory, for example "zh_CN" or plain "zh", gives 2052.
int LanguageIdForLocale(std::string_view locale) {
    auto [language, territory] = split(locale);
    if (language == "zh") {
        if (territory == "TW") return 1028;
        if (territory == "HK") return 3076;
        if (territory == "SG") return 4100;
        return 2052;
    }
    if (language == "ja") return 1041;
    if (language == "ko") return 1042;
    return 1033;
}

bool IsKnownCodePage(int codePage) {
    return std::find(std::begin(kKnownCodePages), std::end(kKnownCodePages), codePage) != std::end(kKnownCodePages);
}

// KDX_CODEPAGE=437 is not in the list and KDX_CODEPAGE=0 reads as 0, so both fall back to the
// locale.
int AnsiCodePage() {
    const int fromEnv = numberFromEnv("KDX_CODEPAGE");
    return IsKnownCodePage(fromEnv) ? fromEnv : CodePageForLocale(localeName());
}

// The value reaches this message only when it is unknown, so AnsiCodePage here always gives the
// locale's page.
std::string CodePageSettingProblem() {
    const char *value = std::getenv("KDX_CODEPAGE");
    if (!value || !*value || IsKnownCodePage(numberFromEnv("KDX_CODEPAGE"))) return {};
    std::string known;
    for (int page : kKnownCodePages) known += (known.empty() ? "" : ", ") + std::to_string(page);
    return "KDX_CODEPAGE=" + std::string(value) + " is not a code page this program knows (" + known +
           "); code page " + std::to_string(AnsiCodePage()) + " of the locale is used";
}

// Any number from 1 to 99999 in KDX_LANGID is taken as it is, without a list.
int SystemLanguageId() {
    int fromEnv = numberFromEnv("KDX_LANGID");
    return fromEnv ? fromEnv : LanguageIdForLocale(localeName());
}

std::string ToAnsi(std::u16string_view text) { return ToAnsi(text, AnsiCodePage()); }

std::string ToAnsi(std::u16string_view text, int codePage) {
    // Plain ASCII is the same in every code page this layer knows; skip iconv for it.
    if (std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; }))
        return std::string(text.begin(), text.end());
    // A skip of 2 bytes drops one UTF-16 unit per character the code page lacks, so each such unit
    // becomes one "?".
    return convert(iconvNameOf(codePage), kUtf16, bytesOf(text), "?", 2);
}

std::u16string UnencodableCharacters(std::u16string_view text) {
    return UnencodableCharacters(text, AnsiCodePage());
}

std::u16string UnencodableCharacters(std::u16string_view text, int codePage) {
    std::u16string refused;
    // A high surrogate followed by a low one is taken as one character; an unpaired surrogate
    // counts on its own.
    for (std::size_t i = 0; i < text.size();) {
        const bool pair = text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                          text[i + 1] <= 0xDFFF;
        const std::u16string_view character = text.substr(i, pair ? 2 : 1);
        i += character.size();
        // One character comes out as "?" (or "??" for a surrogate pair) when the page lacks it.
        if (character == u"?" || ToAnsi(character, codePage).find('?') == std::string::npos) continue;
        if (refused.find(character) == std::u16string::npos) refused.append(character);
    }
    return refused;
}

std::u16string FromAnsi(std::string_view bytes) { return FromAnsi(bytes, AnsiCodePage()); }

std::u16string FromAnsi(std::string_view bytes, int codePage) {
    // ASCII bytes widen to the same UTF-16 units, so iconv is skipped for them.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::u16string(bytes.begin(), bytes.end());
    // The replacement is the native-order bytes of u"?", and one input byte is dropped per bad
    // sequence.
    return toU16(convert(kUtf16, iconvNameOf(codePage), bytes, bytesOf(u"?"), 1));
}

std::string ToUtf8(std::u16string_view text) {
    return convert("UTF-8", kUtf16, bytesOf(text), "\xEF\xBF\xBD", 2);
}

std::u16string FromUtf8(std::string_view bytes) {
    return toU16(convert(kUtf16, "UTF-8", bytes, bytesOf(u"\uFFFD"), 1));
}

}  // namespace platform
