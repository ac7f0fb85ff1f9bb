// The printers a headless monitor watches besides the spooler's: parameter lists given with
// --watch, or one a line in a --watch-file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "beaconry/core/printer_parameters.h"
#include "platform/result.h"

namespace beaconry {

struct WatchEntry {
    std::string parameters;  // "KDXZ,NET,10.0.0.5,9100"
    std::string origin;      // where it was given, for messages: "--watch", "printers.txt:3"
};

// The entries of a watch file: one parameter list a line; white space around it, empty lines
// and lines starting with "#" are left out.
std::vector<WatchEntry> WatchFileEntries(std::string_view text, std::string_view fileName);

// Every entry read as a parameter list (see ParsePrinterParameters); fails with the first that
// is not one, naming where it was given.
platform::Result<std::vector<PortChoice>> ParseWatchEntries(const std::vector<WatchEntry> &entries);

}  // namespace beaconry
