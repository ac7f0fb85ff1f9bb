// The text file whose characters a subset font keeps, read the one way both front ends read it:
// at most 16 MiB, UTF-8 (with or without a byte-order mark) or UTF-16 with a byte-order mark,
// handed on as UTF-8. Anything else is refused with the place where it stops being text, so a
// font is never made of the characters a misread file happened to spell.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace printer {

inline constexpr std::uintmax_t kMaxSubsetTextBytes = 16u << 20;

// The file's text as UTF-8 (without a byte-order mark). Fails naming the file and the cause: it
// cannot be read, it is a folder, it is larger than kMaxSubsetTextBytes, it is empty, or it is
// not text in one of the encodings above ("line 3, byte 17 is not UTF-8 (0xC3 0x28)").
platform::Result<std::string> ReadSubsetText(const std::filesystem::path &file);

// The same for bytes already read; `name` is what the causes call them.
platform::Result<std::string> DecodeSubsetText(std::string_view bytes, const std::string &name);

}  // namespace printer
