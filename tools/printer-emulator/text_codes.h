// The characters of a label's text: its bytes read as the command says (single bytes, UTF-8
// or a code page) and turned into the codes a font is indexed by.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/printer-emulator/label_job.h"

namespace emulator {

struct TextCodes {
    std::vector<uint32_t> codes;
    std::vector<std::string> problems;  // bytes that stand for no character, and why
};

// Unicode characters: UTF-8 decoded, single bytes as Latin-1, code pages through iconv.
TextCodes unicodeCodes(std::string_view text, TextCoding coding, const std::string &codePage);

// Codes of a font indexed by code-page bytes: UTF-8 is decoded to its characters; other
// text is read a byte at a time, a byte of 0x80 or above taking the next with it when
// `holds` the pair's two-byte code.
TextCodes byteCodes(std::string_view text, TextCoding coding, const std::function<bool(uint32_t)> &holds);

// The iconv name of a code page a command names ("437", "936", "1252", "UTF-8", "GB18030"),
// or empty for one this printer does not know.
std::string codePageName(std::string_view name);

// "U+00E9" for a Unicode character, "0xB0A1" for a byte code.
std::string describeCode(uint32_t code, bool unicode);

}  // namespace emulator
