// What a benchmark case prints for the parent that started it: lines of key=value, numbers
// written so that they read back exactly, and a hash of a result that a faster change of the
// code must keep.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>

namespace bench {

using CaseFigures = std::map<std::string, std::string>;

std::string FormatFigures(const CaseFigures &figures);
// std::runtime_error on a line without "=".
CaseFigures ParseFigures(const std::string &text);

// "%.9g" of a value.
std::string Number(double value);
// FNV-1a of bytes, as 16 hexadecimal digits.
std::string Fnv1aHex(std::span<const std::uint8_t> bytes);

}  // namespace bench
