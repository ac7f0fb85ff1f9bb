// The command line of glyphmill-cli, and the choices of font-make and font-wrap checked against
// the real language modules' bitmap-font options.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>

#include "glyphmill/cli/cli_arguments.h"
#include "glyphmill/cli/font_make_plan.h"
#include "glyphmill/cli/font_wrap_plan.h"
#include "link/message_numbers.h"
#include "modules/host/language_module.h"
#include "printer/module_front.h"

using glyphmill::cli::Arguments;
using glyphmill::cli::ParseArguments;
using glyphmill::cli::UsageError;

namespace {

namespace fs = std::filesystem;

// Joins the arguments with a space after each one for failure messages, so {"a", "b"} gives "a b
// ".
std::string lineOf(const std::vector<std::string> &args) {
    std::string line;
    for (const auto &arg : args) line += arg + " ";
    return line;
}

TEST(CliArguments, ReadsParametersMemoryAndCommand) {
    // PARAMETERS is a comma list: language, port kind, then the kind's fields. For COM these are
    // port, speed, data bits, stop code, parity code and flow code, so the last value, 3, becomes
    // FlowControl.
    const auto a = ParseArguments({"KDXT,COM,/dev/pts/3,9600,8,0,0,3", "--memory", "RAM", "delete", "A.PCX", "B.PCX"});
    EXPECT_EQ(a.language, "KDXT");
    EXPECT_EQ(a.port.PortType, printer_link::kSerialPort);
    EXPECT_EQ(printer_link::FieldText(a.port.COMPortName), u"/dev/pts/3");
    EXPECT_EQ(a.port.FlowControl, 3);
    EXPECT_EQ(printer_link::MemoryName(a.memory), "RAM");
    EXPECT_EQ(a.command, "delete");
    EXPECT_EQ(a.operands, (std::vector<std::string>{"A.PCX", "B.PCX"}));

    // Without --memory the memory is FLASH, and --json is read after the command.
    const auto b = ParseArguments({"KDXZ,NET,127.0.0.1,9100", "list", "--json"});
    EXPECT_EQ(printer_link::MemoryName(b.memory), "FLASH");
    EXPECT_TRUE(b.json);
    EXPECT_EQ(b.port.NetPort, 9100);
    EXPECT_EQ(b.netIPVersion, 2);
    // --text keeps its UTF-8 umlauts and ß when converted to the UTF-16 testText.
    EXPECT_EQ(ParseArguments({"KDXC,NET,127.0.0.1,9100", "test-print", "A.FNT", "--text", "Grüße"}).testText, u"Grüße");
}

TEST(CliArguments, RefusesWhatItCannotUnderstand) {
    // Each line must throw UsageError. They cover an empty line, no command, a lowercase language,
    // no port, an unknown port kind, too few COM fields, an unknown command, a bad or missing
    // memory value, missing or extra operands, options on the wrong command, unknown options,
    // ports 0 and 99999, bad data bits or parity, a negative USB index, RAM on KDXC and KDXE,
    // non-numeric or oversized times, an odd speed and a bad COM name.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"KDXZ,NET,127.0.0.1,9100"},
        {"kdxz,NET,127.0.0.1,9100", "list"},
        {"KDXZ", "list"},
        {"KDXZ,FOO,1", "list"},
        {"KDXZ,COM,3,9600", "list"},
        {"KDXZ,NET,127.0.0.1,9100", "erase"},
        {"KDXZ,NET,127.0.0.1,9100", "--memory", "ROM", "list"},
        {"KDXZ,NET,127.0.0.1,9100", "--memory"},
        {"KDXZ,NET,127.0.0.1,9100", "delete"},
        {"KDXZ,NET,127.0.0.1,9100", "test-print", "A", "B"},
        {"KDXZ,NET,127.0.0.1,9100", "memory", "--json"},
        {"KDXZ,NET,127.0.0.1,9100", "list", "--name", "X"},
        {"KDXZ,NET,127.0.0.1,9100", "list", "--verbose"},
        {"KDXZ,NET,127.0.0.1,99999", "memory"},
        {"KDXZ,NET,127.0.0.1,0", "memory"},
        {"KDXZ,COM,/dev/pts/3,9600,9,0,0,3", "memory"},
        {"KDXZ,COM,/dev/pts/3,9600,8,0,7,3", "memory"},
        {"KDXZ,USBAPI,-1", "memory"},
        {"KDXC,NET,127.0.0.1,9100", "--memory", "RAM", "memory"},
        {"KDXE,NET,127.0.0.1,9100", "--memory", "RAM", "list"},
        {"KDXZ,NET,127.0.0.1,9100", "--timeout", "2s", "memory"},
        {"KDXZ,NET,127.0.0.1,9100", "--timeout", "700000", "memory"},
        {"KDXZ,NET,127.0.0.1,9100", "--hold-off", "999", "memory"},
        {"KDXZ,COM,1,12345,8,0,0,3", "memory"},
        {"KDXZ,COM,COMx,9600,8,0,0,3", "memory"},
        {"KDXZ,NET,127.0.0.1,9100", "--hold-off", "30s", "memory"},
    };
    for (const auto &args : bad) {
        std::string line;
        // The same text lineOf builds, written out here.
        for (const auto &arg : args) line += arg + " ";
        EXPECT_THROW(ParseArguments(args), UsageError) << line;
    }
}

TEST(CliArguments, TimeoutIsInMilliseconds) {
    // With no --timeout the value stays unset, not defaulted; a given value is taken as
    // milliseconds.
    EXPECT_FALSE(ParseArguments({"KDXZ,NET,127.0.0.1,9100", "memory"}).replyTimeoutMs.has_value());
    EXPECT_EQ(ParseArguments({"KDXZ,NET,127.0.0.1,9100", "--timeout", "5000", "memory"}).replyTimeoutMs, 5000);
}

// A serial port is named "1", "COM1" or by its device path, and a mistake in it is told with
// what was typed.
TEST(CliArguments, SerialPortComesAsNumberNameOrPath) {
    // The number, the upper-case name and the lower-case name all become "COM1".
    for (const char *port : {"KDXZ,COM,1,9600,8,0,0,3", "KDXZ,COM,COM1,9600,8,0,0,3", "KDXZ,COM,com1,9600,8,0,0,3"})
        EXPECT_EQ(printer_link::FieldText(ParseArguments({port, "memory"}).port.COMPortName), u"COM1") << port;
    // A device path is kept exactly as typed.
    EXPECT_EQ(printer_link::FieldText(ParseArguments({"KDXZ,COM,/dev/ttyUSB0,9600,8,0,0,3", "memory"}).port.COMPortName),
              u"/dev/ttyUSB0");
    struct Case {
        std::vector<std::string> args;
        const char *message;
    } cases[] = {
        {{"KDXZ,COM,1,12345,8,0,0,3", "memory"},
         "the port part 'COM,1,12345,8,0,0,3': 12345 bits per second is not a speed a serial port can be set to"},
        {{"KDXZ,COM,3,9600", "memory"},
         "cannot read the port part 'COM,3,9600': COM takes six values (port, speed, data bits, stop code, parity "
         "code, flow code); '3,9600' holds 2"},
        {{"KDXZ,COM,COMx,9600,8,0,0,3", "memory"},
         "the port part 'COM,COMx,9600,8,0,0,3': 'COMx' is not a serial port (COM1, COM2, ... or a device path)"},
    };
    // Only the start of the message is compared, so the parser may add text after it.
    for (const Case &c : cases) {
        try {
            ParseArguments(c.args);
            ADD_FAILURE() << c.message;
        } catch (const UsageError &error) {
            // If the message is shorter than the expected text, substr returns the whole message
            // and the comparison fails.
            EXPECT_EQ(error.message.substr(0, std::string(c.message).size()), c.message) << error.message;
        }
    }
}

TEST(CliArguments, HoldOffIsInMilliseconds) {
    // With no --hold-off, holdOffMs stays unset and printer() falls back to kDefaultHoldOff. A
    // given value becomes a millisecond duration. "999" and "30s" are refused in
    // RefusesWhatItCannotUnderstand.
    const Arguments plain = ParseArguments({"KDXZ,COM,/dev/pts/3,9600,8,0,0,2", "format"});
    EXPECT_FALSE(plain.holdOffMs.has_value());
    EXPECT_EQ(plain.printer().holdOff, printer_link::kDefaultHoldOff);
    const Arguments given = ParseArguments({"KDXZ,COM,/dev/pts/3,9600,8,0,0,2", "--hold-off", "45000", "format"});
    EXPECT_EQ(given.holdOffMs, 45000);
    EXPECT_EQ(given.printer().holdOff, std::chrono::milliseconds(45000));
}

TEST(CliArguments, HelpAndVersionWinOverEverythingElse) {
    struct Case {
        std::vector<std::string> args;
        bool help, version;
    };
    // The first of --help/-h and --version on the line wins. Both are read even when PARAMETERS,
    // the memory or the command are invalid, and the command then stays empty.
    const Case cases[] = {
        {{"--help"}, true, false},
        {{"KDXQ", "nonsense", "-h"}, true, false},
        {{"--version"}, false, true},
        {{"KDXQ", "--memory", "ROM", "nonsense", "--version"}, false, true},
        {{"KDXZ,NET,127.0.0.1,9100", "list", "--version", "--help"}, false, true},
        {{"--help", "--version"}, true, false},
    };
    for (const Case &c : cases) {
        std::string line;
        for (const auto &arg : c.args) line += arg + " ";
        const auto a = ParseArguments(c.args);
        EXPECT_EQ(a.help, c.help) << line;
        EXPECT_EQ(a.version, c.version) << line;
        EXPECT_TRUE(a.command.empty()) << line;
    }
    EXPECT_FALSE(ParseArguments({"KDXZ,NET,127.0.0.1,9100", "list"}).version);
    // An option is matched whole, so --versions is refused and not taken as --version.
    EXPECT_THROW(ParseArguments({"KDXZ,NET,127.0.0.1,9100", "list", "--versions"}), UsageError);
}

}  // namespace

namespace {

// The language alone, with no port: this is the base for font-make lines.
const std::vector<std::string> kFontMake = {"KDXZ", "font-make", "--output", "font.ZKZ"};

// base and more, with the face DejaVu Sans, group 0 and set 0 unless either names them.
std::vector<std::string> fontMake(std::vector<std::string> more, std::vector<std::string> base = kFontMake) {
    // Appends more to base. Each of face, group and set is added only if no argument equals the
    // option's name. For example, fontMake({"--group", "3"}) gets --face DejaVu Sans and --set 0,
    // but no second --group.
    base.insert(base.end(), more.begin(), more.end());
    for (const auto &[option, value] : {std::pair{"--face", "DejaVu Sans"}, {"--group", "0"}, {"--set", "0"}})
        if (std::ranges::count(base, option) == 0) base.insert(base.end(), {option, value});
    return base;
}

TEST(CliArguments, TheLanguageAloneServesCommandsThatReachNoPrinter) {
    // charsets and font-make run with the bare language, so hasPort is false; given a port,
    // charsets still takes it.
    const auto charsets = ParseArguments({"KDXA", "charsets", "--json"});
    EXPECT_EQ(charsets.language, "KDXA");
    EXPECT_FALSE(charsets.hasPort);
    EXPECT_TRUE(charsets.json);
    EXPECT_FALSE(ParseArguments(fontMake({})).hasPort);
    EXPECT_TRUE(ParseArguments({"KDXZ,NET,127.0.0.1,9100", "charsets"}).hasPort);
    // font-make --download needs a port, and with one both hasPort and download are set.
    const auto download = ParseArguments(fontMake({"--download"}, {"KDXZ,NET,127.0.0.1,9100", "font-make"}));
    EXPECT_TRUE(download.hasPort);
    EXPECT_TRUE(download.font.download);

    // Commands that reach a printer are refused without a port, as are font-make --download
    // without one, the KDXQ language and an extra operand to charsets.
    for (const auto &args : std::vector<std::vector<std::string>>{
             {"KDXZ", "memory"}, {"KDXZ", "delete", "A"}, {"KDXZ", "send", "f"}, {"KDXZ", "format"},
             fontMake({"--download"}), {"KDXQ", "charsets"}, {"KDXZ", "charsets", "extra"}}) {
        EXPECT_THROW(ParseArguments(args), UsageError) << lineOf(args);
    }
}

TEST(CliArguments, ReadsEveryFontMakeOption) {
    using glyphmill::cli::BitmapFontArguments;
    struct Case {
        std::vector<std::string> more;
        std::function<bool(const Arguments &)> holds;
    };
    // Each case appends its options to the fontMake line and checks one condition. The empty case
    // fixes the defaults: Regular style, 12 points, 96 dpi, every optional field unset and the
    // output as given.
    const Case cases[] = {
        {{}, [](const Arguments &a) {
             const BitmapFontArguments &f = a.font;
             return f.face == "DejaVu Sans" && f.group == 0 && f.set == 0 && f.style == fonts::FontStyle::Regular &&
                    f.points == 12 && f.dotsPerInch == 96 && !f.encoding && !f.range && !f.cell && !f.proportional &&
                    !f.id && !f.underline && !f.strikeout && !f.subset && f.output == fs::path("font.ZKZ") &&
                    !f.preview && !f.download && !a.name;
         }},
        {{"--style", "bold-italic"}, [](const Arguments &a) { return a.font.style == fonts::FontStyle::BoldItalic; }},
        {{"--style", "italic"}, [](const Arguments &a) { return a.font.style == fonts::FontStyle::Italic; }},
        {{"--size", "72"}, [](const Arguments &a) { return a.font.points == 72; }},
        {{"--size", "五号"}, [](const Arguments &a) { return a.font.points == 10.5; }},
        {{"--size", "小四"}, [](const Arguments &a) { return a.font.points == 12; }},
        {{"--dpi", "203"}, [](const Arguments &a) { return a.font.dotsPerInch == 203; }},
        {{"--group", "10", "--set", "4"}, [](const Arguments &a) { return a.font.group == 10 && a.font.set == 4; }},
        {{"--encoding", "unicode"}, [](const Arguments &a) { return a.font.encoding == fonts::CodeMode::Unicode; }},
        {{"--encoding", "mbcs"}, [](const Arguments &a) { return a.font.encoding == fonts::CodeMode::Mbcs; }},
        {{"--range", "20-7e"},
         [](const Arguments &a) { return a.font.range && a.font.range->start == 0x20 && a.font.range->end == 0x7E; }},
        {{"--range", "0-F"},
         [](const Arguments &a) { return a.font.range && a.font.range->start == 0 && a.font.range->end == 0x0F; }},
        {{"--cell", "24x12"},
         [](const Arguments &a) { return a.font.cell && a.font.cell->width == 24 && a.font.cell->height == 12; }},
        {{"--cell", "200x1"},
         [](const Arguments &a) { return a.font.cell && a.font.cell->width == 200 && a.font.cell->height == 1; }},
        {{"--proportional"}, [](const Arguments &a) { return a.font.proportional; }},
        {{"--name", "SHOP"}, [](const Arguments &a) { return a.name == "SHOP"; }},
        {{"--id", "99"}, [](const Arguments &a) { return a.font.id == 99; }},
        {{"--underline", "--strikeout"}, [](const Arguments &a) { return a.font.underline && a.font.strikeout; }},
        {{"--subset", "names.txt"}, [](const Arguments &a) { return a.font.subset == fs::path("names.txt"); }},
        {{"--preview", "pages"}, [](const Arguments &a) { return a.font.preview == fs::path("pages"); }},
        {{"--memory", "RAM"}, [](const Arguments &a) { return a.memory == printer_link::Memory::Ram; }},
    };
    for (const Case &c : cases) {
        const auto args = fontMake(c.more);
        EXPECT_TRUE(c.holds(ParseArguments(args))) << lineOf(args);
    }
    // Options anywhere on the line, before the command or between PARAMETERS and it.
    const auto early = ParseArguments({"--cell", "8x8", "KDXA", "--face", "F", "font-make", "--group", "1", "--set",
                                       "2", "--preview", "p"});
    EXPECT_EQ(early.command, "font-make");
    EXPECT_EQ(early.font.cell->width, 8);
    EXPECT_EQ(early.font.set, 2);
}

TEST(CliArguments, RefusesFontMakeValuesTheDialogWouldRefuseOrCorrect) {
    // Refused: a cell side of 0 or above 200, or a malformed cell; an id outside 0 to 99 or
    // written in hex; a reversed, over-wide, single or non-hex range; size 13 and "12.0"; unknown
    // style or encoding; dpi 0; group 11; set −1; empty output or face; a cell with
    // --proportional; --json and --text; an extra operand; any repeated option; and a missing
    // face, group, set or output. The hand-written lines avoid fontMake so the gap stays.
    const std::vector<std::vector<std::string>> bad = {
        fontMake({"--cell", "0x16"}),        fontMake({"--cell", "16x201"}),       fontMake({"--cell", "16"}),
        fontMake({"--cell", "16x"}),         fontMake({"--cell", "abc"}),          fontMake({"--cell", "16x16x2"}),
        fontMake({"--id", "100"}),           fontMake({"--id", "-1"}),             fontMake({"--id", "0x10"}),
        fontMake({"--range", "7E-20"}),      fontMake({"--range", "100-1FF"}),     fontMake({"--range", "20"}),
        fontMake({"--range", "G0-FF"}),      fontMake({"--size", "13"}),           fontMake({"--size", "12.0"}),
        fontMake({"--style", "oblique"}),    fontMake({"--encoding", "utf8"}),     fontMake({"--dpi", "0"}),
        fontMake({"--group", "11"}),         fontMake({"--set", "-1"}),            fontMake({"--output", ""}),
        fontMake({"--cell", "8x8", "--proportional"}),                            fontMake({"--json"}),
        fontMake({"--text", "x"}),           fontMake({"extra"}),                  fontMake({"--cell", "8x8", "--cell", "9x9"}),
        {"KDXZ", "font-make", "--group", "0", "--set", "0", "--output", "f"},
        fontMake({"--face", "A", "--face", "B"}),
        fontMake({"--group", "0", "--group", "1"}), fontMake({"--set", "0", "--set", "1"}),
        {"KDXZ", "font-make", "--face", "F", "--set", "0", "--output", "f"},
        {"KDXZ", "font-make", "--face", "F", "--group", "0", "--output", "f"},
        {"KDXZ", "font-make", "--face", "F", "--group", "0", "--set", "0"},
        fontMake({"--face", ""}),
        {"KDXZ,NET,127.0.0.1,9100", "list", "--face", "F"},
        {"KDXZ,NET,127.0.0.1,9100", "memory", "--download"},
        {"KDXZ", "charsets", "--preview", "p"},
        {"KDXZ", "charsets", "--name", "N"},
        fontMake({}, {"KDXZ", "font-make", "F.ZKZ", "--output", "f"}),
    };
    // Every line must throw UsageError, not just fail later.
    for (const auto &args : bad) EXPECT_THROW(ParseArguments(args), UsageError) << lineOf(args);
}

TEST(CliArguments, UsageErrorsNameTheOptionAndTheValue) {
    // Returns the error text, or "accepted" when parsing succeeds, so the find below fails and
    // names the case.
    const auto message = [](const std::vector<std::string> &args) {
        try {
            ParseArguments(args);
        } catch (const UsageError &error) {
            return error.message;
        }
        return std::string("accepted");
    };
    // The text names the option and the value as typed.
    EXPECT_NE(message(fontMake({"--cell", "250x16"})).find("--cell: '250x16' is not a cell"), std::string::npos);
    EXPECT_NE(message(fontMake({"--id", "100"})).find("--id: '100' is not a font number (0 to 99)"), std::string::npos);
    EXPECT_NE(message({"KDXZ,NET,127.0.0.1,9100", "--memory", "ROM", "list"}).find("'ROM' is not a memory type"),
              std::string::npos);
    // "goes with" messages name the commands an option belongs to.
    EXPECT_NE(message({"KDXZ,NET,127.0.0.1,9100", "list", "--face", "F"}).find("--face goes with font-make"),
              std::string::npos);
    EXPECT_NE(message({"KDXZ,NET,127.0.0.1,9100", "memory", "--json"}).find("--json goes with list and charsets"),
              std::string::npos);
    EXPECT_NE(message({"KDXZ", "list"}).find("PARAMETERS must name its port"), std::string::npos);
    EXPECT_NE(message({"KDXZ", "font-wrap", "F", "--output", "G", "--range", "20-7E"}).find("--range goes with font-make"),
              std::string::npos);
    EXPECT_NE(message({"KDXZ,NET,127.0.0.1,9100", "list", "--cell", "8x8"})
                  .find("--cell goes with font-make and font-wrap"),
              std::string::npos);
    EXPECT_NE(message({"KDXZ,NET,127.0.0.1,9100", "download-font", "F", "--output", "G"})
                  .find("--output goes with font-make, font-wrap and graphic"),
              std::string::npos);
    // font-wrap needs somewhere for its result: a file, a preview folder or a download.
    EXPECT_NE(message({"KDXZ", "font-wrap", "F"}).find("font-wrap needs at least one of --output FILE, --preview DIR, --download"),
              std::string::npos);
    EXPECT_NE(message({"KDXZ", "font-wrap", "F", "--download"}).find("font-wrap --download reaches a printer"),
              std::string::npos);
    EXPECT_NE(message({"KDXZ", "download-font", "F"}).find("download-font reaches a printer"), std::string::npos);
}

TEST(CliArguments, ReadsDownloadFontAndFontWrap) {
    // download-font takes one font file and, unlike font-wrap, reads --memory as the target.
    const auto sent = ParseArguments({"KDXZ,NET,127.0.0.1,9100", "--memory", "RAM", "download-font", "F.ZKZ"});
    EXPECT_EQ(sent.command, "download-font");
    EXPECT_EQ(sent.operands, std::vector<std::string>{"F.ZKZ"});
    EXPECT_EQ(printer_link::MemoryName(sent.memory), "RAM");

    struct Case {
        std::vector<std::string> args;
        std::function<bool(const Arguments &)> holds;
    };
    const Case cases[] = {
        // Nothing chosen: an image brings its own; raw glyphs get the dialog's first entries.
        {{"KDXZ", "font-wrap", "F.ZKZ", "--output", "G.ZKZ"},
         [](const Arguments &a) {
             // With nothing chosen, font-wrap leaves encoding, group, set, cell, id and name
             // unset; nothing fills them in as fontMake does for font-make.
             const auto &f = a.font;
             return a.command == "font-wrap" && a.operands == std::vector<std::string>{"F.ZKZ"} && !a.hasPort &&
                    !f.encoding && !f.group && !f.set && !f.cell && !f.id && !a.name &&
                    f.output == fs::path("G.ZKZ") && !f.preview && !f.download;
         }},
        {{"KDXZ", "font-wrap", "raw.bin", "--encoding", "unicode", "--group", "2", "--set", "3", "--cell", "24x12",
          "--preview", "pages"},
         [](const Arguments &a) {
             const auto &f = a.font;
             return f.encoding == fonts::CodeMode::Unicode && f.group == 2 && f.set == 3 && f.cell &&
                    f.cell->width == 24 && f.cell->height == 12 && f.preview == fs::path("pages") && !f.output;
         }},
        {{"KDXA,NET,127.0.0.1,9100", "font-wrap", "raw.bin", "--encoding", "mbcs", "--id", "7", "--download"},
         [](const Arguments &a) {
             // With a port, --download is allowed and hasPort is set.
             return a.hasPort && a.font.encoding == fonts::CodeMode::Mbcs && a.font.id == 7 && a.font.download;
         }},
        {{"KDXT", "--set", "1", "font-wrap", "--name", "SHOP", "raw.bin", "--output", "G"},
         [](const Arguments &a) {
             // --name may sit between the command and its operand. Only --set is given, so group
             // stays unset.
             return a.operands == std::vector<std::string>{"raw.bin"} && a.name == "SHOP" && !a.font.group &&
                    a.font.set == 1;
         }},
    };
    for (const Case &c : cases) EXPECT_TRUE(c.holds(ParseArguments(c.args))) << lineOf(c.args);
}

TEST(CliArguments, RefusesDownloadFontAndFontWrapLinesItCannotRun) {
    const std::string port = "KDXZ,NET,127.0.0.1,9100";
    // Refused: download-font without a port, without exactly one file, or with options meant for
    // making or wrapping; font-wrap with no file, two files, no output, or --download without a
    // port; options only font-make takes; the same value limits as font-make; and RAM on KDXC.
    const std::vector<std::vector<std::string>> bad = {
        {"KDXZ", "download-font", "F.ZKZ"},
        {port, "download-font"},
        {port, "download-font", "F.ZKZ", "G.ZKZ"},
        {port, "download-font", "F.ZKZ", "--name", "X"},
        {port, "download-font", "F.ZKZ", "--encoding", "unicode"},
        {port, "download-font", "F.ZKZ", "--download"},
        {"KDXZ", "font-wrap", "F.ZKZ"},
        {"KDXZ", "font-wrap", "--output", "G"},
        {"KDXZ", "font-wrap", "F.ZKZ", "G.ZKZ", "--output", "G"},
        {"KDXZ", "font-wrap", "F.ZKZ", "--download"},
        {"KDXZ", "font-wrap", "F.ZKZ", "--output", "G", "--face", "DejaVu Sans"},
        {"KDXZ", "font-wrap", "F.ZKZ", "--output", "G", "--proportional"},
        {"KDXZ", "font-wrap", "F.ZKZ", "--output", "G", "--range", "20-7E"},
        {"KDXZ", "font-wrap", "F.ZKZ", "--output", "G", "--subset", "t.txt"},
        {"KDXZ", "font-wrap", "F.ZKZ", "--output", "G", "--size", "12"},
        {"KDXZ", "font-wrap", "F.ZKZ", "--output", "G", "--underline"},
        {"KDXZ", "font-wrap", "F.ZKZ", "--output", "G", "--json"},
        {"KDXZ", "font-wrap", "F.ZKZ", "--output", "G", "--cell", "0x16"},
        {"KDXZ", "font-wrap", "F.ZKZ", "--output", "G", "--cell", "16x201"},
        {"KDXZ", "font-wrap", "F.ZKZ", "--output", "G", "--encoding", "utf8"},
        {"KDXZ", "font-wrap", "F.ZKZ", "--output", "G", "--group", "11"},
        {"KDXZ", "font-wrap", "F.ZKZ", "--output", "G", "--id", "100"},
        {"KDXZ", "font-wrap", "F.ZKZ", "--output", ""},
        {"KDXZ", "font-wrap", "F.ZKZ", "--preview", "p", "--preview", "q"},
        {"KDXC", "--memory", "RAM", "font-wrap", "F.ZKZ", "--output", "G"},
    };
    for (const auto &args : bad) EXPECT_THROW(ParseArguments(args), UsageError) << lineOf(args);
}

// font-make's choices under the real modules' bitmap-font options and the program's Setting.xml.
class FontMakePlanTest : public ::testing::Test {
protected:
    // Parses the line, loads the real language module from KDX_TEST_APP_DIR and takes its
    // bitmap-font capabilities, then plans with the program's Setting.xml. A module with none
    // throws runtime_error, which the refusal test does not catch, so it fails there.
    static glyphmill::cli::FontMakePlan plan(const std::vector<std::string> &args) {
        const Arguments arguments = ParseArguments(args);
        const kdx::LanguageModule module(KDX_TEST_APP_DIR, arguments.language);
        const std::optional<fonts::BitmapFontCapabilities> prop = printer::ModuleFront(module).fontCapabilities();
        if (!prop) throw std::runtime_error("the module states no bitmap-font options");
        return glyphmill::cli::PlanFontMake(arguments, *prop, fs::path(KDX_TEST_APP_DIR) / "XML" / "Setting.xml");
    }

    // A port-less font-make line for the language writing font.bin, completed by fontMake.
    static std::vector<std::string> line(const std::string &language, std::vector<std::string> more) {
        return fontMake(std::move(more), {language, "font-make", "--output", "font.bin"});
    }

    void SetUp() override {
        // The folder name carries the process id so that concurrent test processes do not share
        // it. names.txt holds non-ASCII text for --subset.
        folder_ = fs::temp_directory_path() / ("cli-plan-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        std::ofstream(folder_ / "names.txt") << "Grüße aus Köln";
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
};

// KDXZ defaults to Unicode, fixed pitch, a 16x16 cell, the name FONT, id 0, codes 0x20 to 0xFF, 12
// points at 96 dpi, Flash memory and set 0 of group 0.
TEST_F(FontMakePlanTest, DefaultsFollowTheDialog) {
    const auto kdxz = plan(line("KDXZ", {}));
    EXPECT_EQ(kdxz.request.encoding, fonts::CodeMode::Unicode);  // KDXZ takes Unicode only
    EXPECT_TRUE(kdxz.request.fixedPitch);
    ASSERT_TRUE(kdxz.cell);
    EXPECT_EQ(kdxz.cell->width, 16);
    EXPECT_EQ(kdxz.cell->height, 16);
    EXPECT_EQ(kdxz.request.name, u"FONT");
    EXPECT_EQ(kdxz.request.fontId, 0);
    EXPECT_EQ(kdxz.request.startCode, 0x20);
    EXPECT_EQ(kdxz.request.endCode, 0xFF);
    EXPECT_EQ(kdxz.choice.points, 12);
    EXPECT_EQ(kdxz.choice.dotsPerInch, 96);
    EXPECT_EQ(kdxz.memory, printer::Memory::Flash);
    EXPECT_EQ(kdxz.setName, "ISO 8859-1 Latin-1");

    const auto kdxe = plan(line("KDXE", {}));
    EXPECT_EQ(kdxe.request.encoding, fonts::CodeMode::Mbcs);
    // KDXE's default name is the single letter a. KDXA builds its name from the id as A plus two
    // digits, so 7 gives A07 and 0 gives A00.
    EXPECT_EQ(kdxe.request.name, u"a");
    EXPECT_EQ(plan(line("KDXA", {"--id", "7"})).request.name, u"A07");
    EXPECT_EQ(plan(line("KDXA", {})).request.name, u"A00");
    EXPECT_EQ(plan(line("KDXZ", {"--memory", "RAM"})).memory, printer::Memory::Ram);
}

TEST_F(FontMakePlanTest, TakesWhatTheLanguageAllows) {
    const auto range = plan(line("KDXA", {"--range", "30-39"}));
    EXPECT_EQ(range.request.startCode, 0x30);
    EXPECT_EQ(range.request.endCode, 0x39);
    // --proportional removes the fixed cell and clears fixedPitch.
    EXPECT_FALSE(plan(line("KDXZ", {"--proportional"})).cell);
    EXPECT_FALSE(plan(line("KDXZ", {"--proportional"})).request.fixedPitch);
    EXPECT_EQ(plan(line("KDXT", {"--name", "SHOP1"})).request.name, u"SHOP1");
    EXPECT_EQ(plan(line("KDXE", {"--name", "q"})).request.name, u"q");
    // The subset file's text is passed on as read, umlauts included.
    EXPECT_EQ(plan(line("KDXC", {"--subset", (folder_ / "names.txt").string()})).request.subset, "Grüße aus Köln");
    // For KDXA, group 10, set 0 is GB2312, and the 24x24 cell is kept.
    const auto asia = plan(line("KDXA", {"--group", "10", "--set", "0", "--cell", "24x24"}));
    EXPECT_EQ(asia.setName, "GB2312");
    EXPECT_EQ(asia.cell->width, 24);
    // Single-byte-only KDXA lists only the sets it can take: ANSI's second is 932's single-byte part.
    EXPECT_EQ(plan(line("KDXA", {"--group", "2", "--set", "1"})).setName, "Code page 932 (Shift_JIS) single-byte");
}

TEST_F(FontMakePlanTest, RefusesWhatTheLanguageDoesNotTake) {
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const std::string names = (folder_ / "names.txt").string();
    // Each line must throw a UsageError whose message contains says. Examples: a GB2312 range is
    // refused because the set has 6768 characters against a limit of 256, and a missing subset
    // file or a folder cannot be read.
    const Case cases[] = {
        {line("KDXZ", {"--encoding", "mbcs"}), "KDXZ printers take no MBCS fonts"},
        {line("KDXA", {"--encoding", "unicode"}), "KDXA printers take no Unicode fonts"},
        {line("KDXA", {"--proportional"}), "KDXA printers take no proportional fonts"},
        {line("KDXZ", {"--range", "20-7E"}), "--range applies to MBCS fonts only"},
        {line("KDXA", {"--group", "10", "--set", "0", "--range", "20-7E"}), "at most 256 characters; GB2312 has 6768"},
        {line("KDXZ", {"--id", "5"}), "KDXZ fonts have no number"},
        {line("KDXA", {"--name", "A07"}), "give --id instead of --name"},
        {line("KDXE", {"--name", "ab"}), "one letter from a to z"},
        {line("KDXE", {"--name", "A"}), "one letter from a to z"},
        {line("KDXZ", {"--name", "TOOLONGNAME"}), "longer than the 8 bytes"},
        {line("KDXZ", {"--name", "A,B"}), "the name 'A,B'"},
        {line("KDXZ", {"--name", ""}), "the name is empty"},
        {line("KDXA", {"--subset", names}), "KDXA printers take whole character sets only"},
        {line("KDXE", {"--subset", names}), "KDXE printers take whole character sets only"},
        {line("KDXZ", {"--subset", (folder_ / "missing.txt").string()}), "cannot read the subset text"},
        {line("KDXZ", {"--subset", folder_.string()}), "cannot read the subset text"},
        {line("KDXZ", {"--face", "No Such Family Anywhere"}), "no installed font family 'No Such Family Anywhere'"},
        {line("KDXZ", {"--group", "10"}), "KDXZ offers the groups 0 to 9"},
        {line("KDXZ", {"--set", "15"}), "holds the sets 0 to 14"},
        {line("KDXA", {"--group", "7", "--set", "1"}), "holds the sets 0 to 0"},
        {line("KDXZ", {"--size", "72", "--dpi", "5000"}), "too high"},
        {line("KDXZ", {"--size", "八号", "--dpi", "1"}), "less than one dot high"},
    };
    // A plan that succeeds is a failure. Only UsageError is caught, so any other exception also
    // fails the test.
    for (const Case &c : cases) {
        try {
            plan(c.args);
            ADD_FAILURE() << lineOf(c.args) << "was accepted";
        } catch (const UsageError &error) {
            EXPECT_NE(error.message.find(c.says), std::string::npos) << lineOf(c.args) << "says: " << error.message;
        }
    }
}

}  // namespace

namespace {

// font-wrap's choices under the real modules' bitmap-font options, for a file that carries a
// font image or holds raw glyphs.
class FontWrapPlanTest : public ::testing::Test {
protected:
    static glyphmill::cli::FontWrapPlan plan(const std::string &language, std::vector<std::string> more,
                                             bool carriesImage) {
        // Builds a port line wrapping F.bin. If none of --output, --preview or --download is
        // given, --preview pages is added so the parser accepts the line. carriesImage tells the
        // planner whether the file brings its own font image or raw glyphs.
        std::vector<std::string> args = {language + ",NET,127.0.0.1,9100", "font-wrap", "F.bin"};
        args.insert(args.end(), more.begin(), more.end());
        if (std::ranges::count(args, "--output") + std::ranges::count(args, "--preview") +
                std::ranges::count(args, "--download") ==
            0)
            args.insert(args.end(), {"--preview", "pages"});
        const Arguments arguments = ParseArguments(args);
        const kdx::LanguageModule module(KDX_TEST_APP_DIR, arguments.language);
        const std::optional<fonts::BitmapFontCapabilities> prop = printer::ModuleFront(module).fontCapabilities();
        if (!prop) throw std::runtime_error("the module states no bitmap-font options");
        return glyphmill::cli::PlanFontWrap(arguments, *prop, fs::path(KDX_TEST_APP_DIR) / "XML" / "Setting.xml",
                                            carriesImage);
    }
};

TEST_F(FontWrapPlanTest, DefaultsFollowThePropertyDialog) {
    // Raw glyphs with Unicode get set 0 of group 0, a 16x16 cell, the name FONT, id 0 and Flash
    // memory.
    const auto raw = plan("KDXZ", {"--encoding", "unicode", "--output", "G"}, false);
    EXPECT_EQ(raw.choices.encoding, fonts::CodeMode::Unicode);
    EXPECT_EQ(raw.choices.group, 0);
    EXPECT_EQ(raw.choices.set, 0);
    EXPECT_EQ(raw.choices.cellWidth, 16);
    EXPECT_EQ(raw.choices.cellHeight, 16);
    EXPECT_EQ(raw.choices.name, u"FONT");
    EXPECT_EQ(raw.choices.fontId, 0);
    EXPECT_EQ(raw.memory, printer::Memory::Flash);
    EXPECT_EQ(raw.setName, "ISO 8859-1 Latin-1");

    // Without an encoding the glyphs can still be previewed, in file order.
    const auto fileOrder = plan("KDXZ", {"--cell", "24x24"}, false);
    EXPECT_FALSE(fileOrder.choices.encoding);
    EXPECT_EQ(fileOrder.choices.cellWidth, 24);
    EXPECT_TRUE(fileOrder.setName.empty());

    // An image keeps its own encoding, so the planner sets none and chooses only the name: FONT
    // for KDXC, a for KDXE.
    const auto image = plan("KDXC", {"--download", "--memory", "FLASH"}, true);
    EXPECT_FALSE(image.choices.encoding);
    EXPECT_EQ(image.choices.name, u"FONT");
    EXPECT_EQ(plan("KDXE", {"--output", "G"}, true).choices.name, u"a");
    // For KDXA the name comes from --id: 7 gives A07, and group 10, set 0 is GB2312.
    const auto kdxa = plan("KDXA", {"--encoding", "mbcs", "--group", "10", "--set", "0", "--id", "7"}, false);
    EXPECT_EQ(kdxa.choices.name, u"A07");
    EXPECT_EQ(kdxa.choices.fontId, 7);
    EXPECT_EQ(kdxa.setName, "GB2312");
    EXPECT_EQ(plan("KDXT", {"--name", "SHOP1", "--memory", "RAM"}, true).choices.name, u"SHOP1");
    EXPECT_EQ(plan("KDXT", {"--memory", "RAM"}, true).memory, printer::Memory::Ram);
}

TEST_F(FontWrapPlanTest, RefusesWhatTheDialogWouldNotLetThrough) {
    struct Case {
        const char *language;
        std::vector<std::string> more;
        bool carriesImage;
        // 0 expects a UsageError. Any other value is the number a printer::WrapError must carry,
        // as with kEncodingRefused for raw glyphs with no encoding or one the language refuses.
        int message;  // 0: a usage mistake
        std::string says;
    };
    const Case cases[] = {
        {"KDXT", {"--encoding", "unicode"}, true, 0, "brings its own encoding, cell and characters: leave out --encoding"},
        {"KDXT", {"--cell", "24x24", "--group", "1", "--set", "0"}, true, 0, "leave out --cell, --group and --set"},
        {"KDXZ", {"--group", "1"}, false, 0, "--group and --set choose a character set of an encoding"},
        {"KDXZ", {"--set", "1", "--output", "G"}, false, 0, "give --encoding"},
        {"KDXZ", {"--output", "G"}, false, messages::kEncodingRefused, "give --encoding mbcs|unicode"},
        {"KDXZ", {"--preview", "p", "--download"}, false, messages::kEncodingRefused, "give --encoding"},
        {"KDXZ", {"--encoding", "mbcs"}, false, messages::kEncodingRefused, "KDXZ printers take no MBCS fonts"},
        {"KDXA", {"--encoding", "unicode"}, false, messages::kEncodingRefused, "KDXA printers take no Unicode fonts"},
        {"KDXZ", {"--encoding", "unicode", "--group", "10"}, false, 0, "KDXZ offers the groups 0 to 9"},
        {"KDXZ", {"--encoding", "unicode", "--set", "15"}, false, 0, "holds the sets 0 to 14"},
        {"KDXZ", {"--id", "5"}, true, 0, "KDXZ fonts have no number"},
        {"KDXA", {"--name", "A07"}, true, 0, "give --id instead of --name"},
        {"KDXE", {"--name", "ab"}, true, 0, "one letter from a to z"},
        {"KDXZ", {"--name", "TOOLONGNAME"}, true, 0, "longer than the 8 bytes"},
        {"KDXZ", {"--name", "A,B"}, true, 0, "the name 'A,B'"},
    };
    for (const Case &c : cases) {
        // Labels each case with its language, options and whether the file is an image or raw.
        const std::string line = std::string(c.language) + " " + lineOf(c.more) + (c.carriesImage ? "(image)" : "(raw)");
        try {
            plan(c.language, c.more, c.carriesImage);
            ADD_FAILURE() << line << " was accepted";
        } catch (const UsageError &error) {
            // A UsageError where a WrapError number was expected fails here.
            EXPECT_EQ(c.message, 0) << line << " is a usage mistake: " << error.message;
            EXPECT_NE(error.message.find(c.says), std::string::npos) << line << " says: " << error.message;
        } catch (const printer::WrapError &error) {
            // A WrapError must carry the expected number, and its what() must contain says.
            EXPECT_EQ(error.message(), c.message) << line << " says: " << error.what();
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << line << " says: " << error.what();
        }
    }
}

}  // namespace
