// ASCII-only case folding for matching typed text against list entries and family names: the
// lists hold UTF-8, whose other characters compare as they are.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace platform {

inline char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string LowerAscii(std::string text) {
    for (char &c : text) c = LowerAscii(c);
    return text;
}

inline bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return LowerAscii(a) == LowerAscii(b);
           });
}

}  // namespace platform
