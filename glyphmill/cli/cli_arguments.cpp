#include "glyphmill/cli/cli_arguments.h"

#include <algorithm>

#include "link/port_checks.h"
#include "link/port_part_parser.h"
#include "modules/common/text_codec.h"
#include "printer/language_profile.h"

namespace glyphmill::cli {

const char *const kUsage = R"(Usage: glyphmill-cli PARAMETERS [--memory RAM|FLASH] [--timeout MS] COMMAND [ARGS]
       glyphmill-cli --help | --version

PARAMETERS names the command language and the printer port, as the programs take them:
  KDXZ,NET,127.0.0.1,9100            network printer (address, TCP port)
  KDXT,COM,/dev/pts/3,9600,8,0,0,3   serial port (port, speed, data bits, stop code,
                                     parity code, flow code); COMn is /dev/ttyS(n-1)
  KDXA,LPT,1   KDXC,USBClass,NAME   KDXE,USBAPI,0   KDXZ,DRIVER,QUEUE
The language is one of KDXZ, KDXT, KDXA, KDXC, KDXE. The memory type defaults to FLASH
(KDXC and KDXE printers have FLASH only). --timeout sets how long a printer may take to start
its reply to a query, in milliseconds (default 2000, or ReplyTimeout in Config.ini).

Commands:
  memory                          print the free bytes of the memory
  list [--json]                   one file per line: memory, name, type, size (tab-separated)
  delete NAME...                  delete the named files
  format                          format the memory
  test-print NAME [--text TEXT]   print a test label of one file
  download-ttf FILE [--name NAME] download a TrueType or OpenType font (name: 8 bytes at most,
                                  by default the file's title cut to fit)
  download-data FILE [--name NAME]
                                  download a data file as NAME.DAT (KDXZ)
  send FILE                       send the file's bytes as they are

Options anywhere on the line:
  --help, -h                      print this text
  --version                       print the program's version

Exit codes: 0 done, 1 printer or link failure, 2 bad usage.
)";

namespace {

struct CommandShape {
    std::size_t minOperands, maxOperands;
};

const CommandShape *shapeOf(const std::string &command) {
    static const std::pair<const char *, CommandShape> shapes[] = {
        {"memory", {0, 0}},       {"list", {0, 0}},          {"delete", {1, 100}},
        {"format", {0, 0}},       {"test-print", {1, 1}},    {"download-ttf", {1, 1}},
        {"download-data", {1, 1}}, {"send", {1, 1}},
    };
    for (const auto &[name, shape] : shapes)
        if (command == name) return &shape;
    return nullptr;
}

void parseParameters(const std::string &parameters, Arguments &arguments) {
    const std::size_t comma = parameters.find(',');
    if (comma == std::string::npos) throw UsageError{"PARAMETERS must name a language and a port: " + parameters};
    arguments.language = parameters.substr(0, comma);
    if (!printing::FindLanguage(arguments.language)) {
        std::string known;
        for (const printing::LanguageProfile &profile : printing::Languages())
            known += (known.empty() ? "" : ", ") + std::string(profile.name);
        throw UsageError{"unknown command language '" + arguments.language + "' (" + known + ")"};
    }
    const std::u16string portPart = kdx::fromUtf8(parameters.substr(comma + 1));
    const auto parsed = printer_link::parsePortPart(portPart, printer_link::tagPORTINFO{});
    if (!parsed) throw UsageError{"cannot read the port part '" + parameters.substr(comma + 1) + "'"};
    arguments.port = parsed->port;
    arguments.netIPVersion = parsed->netIPVersion.value_or(-1);
    if (const std::string problem = printer_link::PortSettingsProblem(arguments.port); !problem.empty())
        throw UsageError{"the port part '" + parameters.substr(comma + 1) + "': " + problem};
}

}  // namespace

Arguments parseArguments(const std::vector<std::string> &args) {
    Arguments arguments;
    // --help and --version win over everything else on the line, the first of them given.
    for (const std::string &arg : args) {
        arguments.help = arg == "--help" || arg == "-h";
        arguments.version = arg == "--version";
        if (arguments.help || arguments.version) return arguments;
    }
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        auto value = [&]() -> const std::string & {
            if (i + 1 >= args.size()) throw UsageError{arg + " needs a value"};
            return args[++i];
        };
        if (arg == "--memory") {
            arguments.memoryType = value();
            if (arguments.memoryType != "RAM" && arguments.memoryType != "FLASH")
                throw UsageError{"the memory type is RAM or FLASH, not '" + arguments.memoryType + "'"};
        } else if (arg == "--timeout") {
            const std::string &text = value();
            if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
                throw UsageError{"--timeout takes milliseconds from 0 to 600000, not '" + text + "'"};
            arguments.replyTimeoutMs = std::stoi(text);
            if (*arguments.replyTimeoutMs > 600000)
                throw UsageError{"--timeout takes milliseconds from 0 to 600000, not '" + text + "'"};
        } else if (arg == "--json") {
            arguments.json = true;
        } else if (arg == "--name") {
            arguments.name = value();
        } else if (arg == "--text") {
            arguments.testText = kdx::fromUtf8(value());
        } else if (arg.size() > 1 && arg[0] == '-' && arg[1] == '-') {
            throw UsageError{"unknown option " + arg};
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() < 2) throw UsageError{"PARAMETERS and a COMMAND are needed"};
    parseParameters(positional[0], arguments);
    const auto memory = printing::MemoryFromName(arguments.memoryType);
    if (!memory || !printing::FindLanguage(arguments.language)->hasMemory(*memory))
        throw UsageError{arguments.language + " printers have no " + arguments.memoryType + " memory"};
    arguments.command = positional[1];
    arguments.operands.assign(positional.begin() + 2, positional.end());
    const CommandShape *shape = shapeOf(arguments.command);
    if (!shape) throw UsageError{"unknown command '" + arguments.command + "'"};
    if (arguments.operands.size() < shape->minOperands || arguments.operands.size() > shape->maxOperands)
        throw UsageError{"wrong number of arguments for " + arguments.command};
    if (arguments.json && arguments.command != "list") throw UsageError{"--json goes with list"};
    if (arguments.name && arguments.command != "download-ttf" && arguments.command != "download-data")
        throw UsageError{"--name goes with download-ttf and download-data"};
    return arguments;
}

}  // namespace glyphmill::cli
