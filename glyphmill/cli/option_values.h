// The values of glyphmill-cli's options as text: whole decimal numbers in a range, a cell such
// as "24x24", a hexadecimal code interval such as "20-7E", an entry of the size list. Each
// reader takes the whole text or nothing: the dialogs correct a bad value, a command line
// refuses it. And lists of words as the messages name them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "glyphmill/cli/cli_arguments.h"

namespace glyphmill::cli {

// Decimal digits only (no sign, no base prefix), from low to high.
std::optional<int> ReadDecimal(std::string_view text, int low, int high);

// WIDTHxHEIGHT, each 1 to `most` dots.
std::optional<CellDots> ReadDotSize(std::string_view text, int most);

// WIDTHxHEIGHT, each 1 to 200 dots.
std::optional<CellDots> ReadCell(std::string_view text);

// START-END, one or two hexadecimal digits each, START not above END.
std::optional<CodeBytes> ReadCodeBytes(std::string_view text);

// The points of an entry of the size list: one of its point sizes ("12") or Chinese size
// names ("小四" is 12 points).
std::optional<double> ReadSizePoints(std::string_view text);

// Words as a sentence names them: "a", "a and b", "a, b and c".
std::string SentenceList(const std::vector<std::string> &words);

// A count with its noun, plural unless it is one: "1 character", "256 characters".
std::string Counted(long long count, const std::string &noun);

}  // namespace glyphmill::cli
