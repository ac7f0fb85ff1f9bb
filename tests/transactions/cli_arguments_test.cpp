// The command line of glyphmill-cli.
#include <gtest/gtest.h>

#include "glyphmill/cli/cli_arguments.h"

using glyphmill::cli::parseArguments;
using glyphmill::cli::UsageError;

namespace {

// The first argument packs language, port type and port fields with commas; for COM the device
// follows the type, and the last of the serial fields lands in FlowControl.
TEST(CliArguments, ReadsParametersMemoryAndCommand) {
    // Options may come before the command; every later argument that is not an option becomes an
    // operand, in order.
    const auto a = parseArguments({"KDXT,COM,/dev/pts/3,9600,8,0,0,3", "--memory", "RAM", "delete", "A.PCX", "B.PCX"});
    EXPECT_EQ(a.language, "KDXT");
    EXPECT_EQ(a.port.PortType, printer_link::kSerialPort);
    EXPECT_EQ(printer_link::fieldText(a.port.COMPortName), u"/dev/pts/3");
    EXPECT_EQ(a.port.FlowControl, 3);
    EXPECT_EQ(a.memoryType, "RAM");
    EXPECT_EQ(a.command, "delete");
    EXPECT_EQ(a.operands, (std::vector<std::string>{"A.PCX", "B.PCX"}));

    // Without --memory the memory type is FLASH, and --json may follow the command; a NET address
    // here gives netIPVersion 2.
    const auto b = parseArguments({"KDXZ,NET,127.0.0.1,9100", "list", "--json"});
    EXPECT_EQ(b.memoryType, "FLASH");
    EXPECT_TRUE(b.json);
    EXPECT_EQ(b.port.NetPort, 9100);
    EXPECT_EQ(b.netIPVersion, 2);
    // testText holds the UTF-16 form of the UTF-8 argument, so non-ASCII letters survive the
    // conversion.
    EXPECT_EQ(parseArguments({"KDXC,NET,127.0.0.1,9100", "test-print", "A.FNT", "--text", "Grüße"}).testText, u"Grüße");
}

TEST(CliArguments, RefusesWhatItCannotUnderstand) {
    // Each row breaks one rule: no command, a lower-case language, too few port fields, an unknown
    // port type or command or memory, an option with no value, missing or extra operands, options
    // the command does not take, a port of 0 or above 65535, serial fields out of range, a
    // negative USB index, RAM given to KDXC and KDXE here, and timeouts that are not plain numbers
    // or are too large.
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
    };
    // The arguments are joined into the failure message so a row that fails to throw can be told
    // apart.
    for (const auto &args : bad) {
        std::string line;
        for (const auto &arg : args) line += arg + " ";
        EXPECT_THROW(parseArguments(args), UsageError) << line;
    }
}

// With no --timeout, replyTimeoutMs stays unset instead of taking a number.
TEST(CliArguments, TimeoutIsInMilliseconds) {
    EXPECT_FALSE(parseArguments({"KDXZ,NET,127.0.0.1,9100", "memory"}).replyTimeoutMs.has_value());
    EXPECT_EQ(parseArguments({"KDXZ,NET,127.0.0.1,9100", "--timeout", "5000", "memory"}).replyTimeoutMs, 5000);
}

// --help, -h and --version end parsing, so nothing else is checked, even a bare language with a
// nonsense command. The command stays empty, and whichever flag comes first wins.
TEST(CliArguments, HelpAndVersionWinOverEverythingElse) {
    struct Case {
        std::vector<std::string> args;
        bool help, version;
    };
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
        const auto a = parseArguments(c.args);
        EXPECT_EQ(a.help, c.help) << line;
        EXPECT_EQ(a.version, c.version) << line;
        EXPECT_TRUE(a.command.empty()) << line;
    }
    // Only the exact flag counts; "--versions" is an unknown argument and throws.
    EXPECT_FALSE(parseArguments({"KDXZ,NET,127.0.0.1,9100", "list"}).version);
    EXPECT_THROW(parseArguments({"KDXZ,NET,127.0.0.1,9100", "list", "--versions"}), UsageError);
}

}  // namespace
