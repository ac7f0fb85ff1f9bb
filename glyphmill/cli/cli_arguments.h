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

// The commands, each named once in the command table of cli_arguments.cpp; the session runs
// each of them.
enum class CliCommand {
    None,
    Memory,
    List,
    Delete,
    Format,
    TestPrint,
    DownloadTrueType,
    DownloadData,
    Send,
    Charsets,
    FontMake,
    DownloadFont,
    FontWrap,
    Graphic,
};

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
    std::string size{fonts::kDefaultSize.text};  // an entry of the size list: points or a Chinese size name
    double points = fonts::kDefaultSize.points;
    int dotsPerInch = fonts::kFontDotsPerInch;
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

// What graphic was asked for. Whether the picture's size and the language's formats allow it
// is decided once the picture is loaded (glyphmill/cli/graphic_command.h).
struct GraphicArguments {
    int quarterTurns = 0;                // --rotate, in quarter turns clockwise
    std::optional<CellDots> size;        // --size, in dots
    std::optional<int> percent;          // --percent, of both sides
    int method = 0;                      // --method: 0 otsu, 1 threshold, 2 dither
    std::optional<int> threshold;        // --threshold, 0 to 255
    std::optional<std::string> format;   // --format, as typed
    std::optional<std::filesystem::path> output;   // the command stream
    std::optional<std::filesystem::path> preview;  // the binarised picture as a PNG file
    bool download = false;
};

struct Arguments {
    std::string language;             // KDXZ, KDXT, KDXA, KDXC or KDXE
    bool hasPort = false;             // PARAMETERS named a port, not only the language
    printer_link::tagPORTINFO port{};
    int netIPVersion = -1;
    printer_link::Memory memory = printer_link::Memory::Flash;
    std::string command;                // as typed
    CliCommand which = CliCommand::None;  // the command it names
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
    bool asIs = false;  // --as-is: download-font sends a file that is not this language's font
    BitmapFontArguments font;  // font-make and font-wrap
    GraphicArguments graphic;  // graphic
    bool help = false;
    bool version = false;

    // The printer the line names, with the reply wait and the hold-off limit in force.
    printer_link::PrinterPort printer() const { return {port, replyWait, holdOff}; }
};

// Throws UsageError with a message for the user when the line cannot be understood.
struct UsageError {
    std::string message;
};

Arguments ParseArguments(const std::vector<std::string> &args);

extern const std::string kUsage;

}  // namespace glyphmill::cli
