// The label interpreters of the languages: each reads the commands of one print job that the
// modules' test prints use and places their fields by the language's own rules (written down
// beside each interpreter); what it does not draw is named among the job's problems.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/printer-emulator/label_job.h"
#include "tools/printer-emulator/language.h"
#include "tools/printer-emulator/languages/caret_family.h"

namespace emulator::labels {

// KDXZ: the commands of a label format ("^XA" ... "^XZ"), host commands excluded.
LabelJob kdxz(const std::vector<caret::Command> &commands);

// KDXT: the lines of a job up to "PRINT", each without its line end.
LabelJob kdxt(const std::vector<std::string_view> &lines);

// KDXA: the records between STX "L" and "E", each without its CR. `fontNames` are the stored
// fonts, for telling a record's font name from its row.
LabelJob kdxa(const std::vector<std::string_view> &records, const std::vector<std::string> &fontNames);

// KDXC: the lines from "! 0 ..." to "PRINT".
LabelJob kdxc(const std::vector<std::string_view> &lines);

// KDXE: the lines from "N" to "P".
LabelJob kdxe(const std::vector<std::string_view> &lines);

// Commas outside double quotes split fields; a quoted field loses its quotes.
std::vector<std::string> commaFields(std::string_view text);

// A position or size of 0 to 65535 dots in decimal digits, blanks around them allowed.
std::optional<int64_t> dots(std::string_view text);

// Points (1/72 inch) in dots at 203 dots per inch, rounded.
uint32_t pointsToDots(uint64_t points);

}  // namespace emulator::labels
