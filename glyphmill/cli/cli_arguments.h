// The command line of glyphmill-cli: PARAMETERS [--memory RAM|FLASH] COMMAND [ARGS], options
// anywhere on the line.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "fonts/code_tables.h"
#include "fonts/font_choice.h"
#include "link/memory.h"
#include "link/port_info.h"
#include "link/printer_port.h"

namespace glyphmill::cli {

// A code interval as typed: two hexadecimal bytes, the start not above the end.
struct CodeBytes {
    uint8_t start = 0;
    uint8_t end = 0;
};

// A fixed-pitch cell in dots.
struct CellDots {
    int width = 0;
    int height = 0;
};

// What font-make or font-wrap was asked for. Whether the bound language takes it is decided
// later, with the language's bitmap-font options (glyphmill/cli/font_make_plan.h,
// glyphmill/cli/font_wrap_plan.h).
struct BitmapFontArguments {
    std::string face;  // an installed family
    fonts::FontStyle style = fonts::FontStyle::Regular;
    std::string size = "12";  // an entry of the size list: points or a Chinese size name
    double points = 12;
    int dotsPerInch = 96;
    std::optional<int> group;  // position in the group list
    std::optional<int> set;    // position in the group's character-set list
    std::optional<fonts::CodeMode> encoding;
    std::optional<CodeBytes> range;
    std::optional<CellDots> cell;
    bool proportional = false;
    std::optional<int> id;
    bool underline = false;
    bool strikeout = false;
    std::optional<std::filesystem::path> subset;
    std::optional<std::filesystem::path> output;
    std::optional<std::filesystem::path> preview;
    bool download = false;
};

struct Arguments {
    std::string language;             // KDXZ, KDXT, KDXA, KDXC or KDXE
    bool hasPort = false;             // PARAMETERS named a port, not only the language
    printer_link::tagPORTINFO port{};
    int netIPVersion = -1;
    printer_link::Memory memory = printer_link::Memory::Flash;
    std::string command;
    std::vector<std::string> operands;  // names or files
    std::optional<std::string> name;    // --name
    std::u16string testText = u"I am test string!";
    std::optional<int> replyTimeoutMs;  // --timeout: how long a printer may take to start a reply
    // The reply wait in force: --timeout, else what the caller reads from Config.ini.
    std::chrono::milliseconds replyWait = printer_link::kDefaultReplyWait;
    std::optional<int> holdOffMs;  // --hold-off: how long a printer may take no data in a download
    // The hold-off limit in force: --hold-off, else what the caller reads from Config.ini.
    std::chrono::milliseconds holdOff = printer_link::kDefaultHoldOff;
    bool json = false;
    BitmapFontArguments font;  // font-make and font-wrap
    bool help = false;
    bool version = false;

    // The printer the line names, with the reply wait and the hold-off limit in force.
    printer_link::PrinterPort printer() const { return {port, replyWait, holdOff}; }
};

// Throws UsageError with a message for the user when the line cannot be understood.
struct UsageError {
    std::string message;
};

Arguments parseArguments(const std::vector<std::string> &args);

extern const char *const kUsage;

}  // namespace glyphmill::cli
