/*
 * Reads the emulator's own command line into a CommandLine and builds its help text.
 * parseCommandLine walks the arguments once and fills Options as each flag is met. It then checks
 * the whole: that a language and a transport were given, that the language can report every
 * condition in the state, that TCP-only faults have TCP, and that a fleet of printers fits below
 * port 65536. Every failure reaches the caller as UsageError, including an EmulatorError thrown by
 * the parsers it calls.
 */
#include "tools/printer-emulator/command_line.h"

#include "tools/printer-emulator/byte_text.h"
#include "tools/printer-emulator/language.h"
#include "tools/printer-emulator/tcp_listener.h"

namespace emulator {
namespace {

// The largest --count accepted.
constexpr uint64_t kMostPrinters = 60000;

// Names the conditions the language can report, in enum order and separated by commas, for error
// messages and the help text.
std::string conditionsOf(const Language &language) {
    std::string list;
    for (int i = 0; i < kConditionCount; ++i) {
        const auto condition = static_cast<Condition>(i);
        if (language.canReport(condition)) list += (list.empty() ? "" : ", ") + std::string(conditionName(condition));
    }
    return list;
}

// Refuses empty text, signs, other characters and values above 65535; 0 is accepted.
uint16_t parsePort(const std::string &text) {
    const std::optional<uint64_t> port = decimalValue(text);
    if (!port || *port > 65535) throw UsageError("bad port \"" + text + "\"");
    return static_cast<uint16_t>(*port);
}

// "WIDTHxHEIGHT" in dots.
void parseLabelSize(const std::string &value, Options &options) {
    // The first 'x' splits the value: "812x1218" gives 812 and 1218, while "812X1218" and "812x"
    // fail.
    const size_t x = value.find('x');
    const auto width = x == std::string::npos ? std::nullopt : decimalValue(value.substr(0, x));
    const auto height = x == std::string::npos ? std::nullopt : decimalValue(value.substr(x + 1));
    // Each side is at most 65535, so the product cannot overflow before it is compared with
    // Picture::kLargestDots.
    if (!width || !height || *width == 0 || *height == 0 || *width > 65535 || *height > 65535 ||
        *width * *height > Picture::kLargestDots)
        throw UsageError("bad --label \"" + value + "\": give WIDTHxHEIGHT in dots, such as 812x1218");
    options.labelWidth = uint32_t(*width);
    options.labelHeight = uint32_t(*height);
}

void parseTcp(const std::string &value, Options &options) {
    // The split is at the last colon, so a host such as "[::1]" keeps its colons; an empty host is
    // refused.
    const size_t colon = value.rfind(':');
    if (colon == std::string::npos || colon == 0) throw UsageError("--tcp needs HOST:PORT, such as 127.0.0.1:0");
    options.transport = Options::Transport::Tcp;
    options.host = value.substr(0, colon);
    options.port = parsePort(value.substr(colon + 1));
    try {
        // The result is discarded: the call is made so that a host that is not loopback fails
        // here, and its EmulatorError is turned into a usage error.
        loopbackAddress(options.host, options.port);
    } catch (const EmulatorError &error) {
        throw UsageError(error.what());
    }
}

// Checks what the printer would refuse, so that it counts as bad usage.
void validate(const Options &options) {
    // An unknown name gives a null language.
    const std::unique_ptr<Language> language = makeLanguage(options.language);
    if (!language) throw UsageError("unknown language \"" + options.language + "\"");
    for (Condition condition : options.state.conditions())
        if (!language->canReport(condition))
            throw UsageError(options.language + " printers cannot report " + std::string(conditionName(condition)) +
                             "; they report: " + conditionsOf(*language));
    // A pseudo-terminal cannot run the Refuse and DropAfter faults; both are marked as TCP only in
    // the help text.
    if (options.transport == Options::Transport::Pty &&
        (options.fault.kind == Fault::Kind::Refuse || options.fault.kind == Fault::Kind::DropAfter))
        throw UsageError("the fault " + options.fault.name() + " needs --tcp");
}

// Consecutive ports from the given one must all exist.
void validateCount(const CommandLine &line) {
    const Options &options = line.options;
    // Port 0 is skipped because each printer then picks a free port of its own. Example: 3
    // printers from port 65534 need ports up to 65536 and are refused.
    if (options.transport == Options::Transport::Tcp && options.port != 0 && options.port + (line.count - 1) > 65535)
        throw UsageError(std::to_string(line.count) + " printers from port " + std::to_string(options.port) +
                         " go past port 65535");
}

}  // namespace

// The suffixes are powers of 1024, so "8M" is 8 << 20 = 8388608, and lower case works too. The
// check before the shift refuses values such as "20000000T", which pass 2^64. A bare suffix or
// empty text fails.
uint64_t parseByteCount(const std::string &text) {
    std::string digits = text;
    unsigned shift = 0;
    if (!digits.empty()) {
        switch (digits.back()) {
            case 'K': case 'k': shift = 10; break;
            case 'M': case 'm': shift = 20; break;
            case 'G': case 'g': shift = 30; break;
            case 'T': case 't': shift = 40; break;
            default: break;
        }
        if (shift != 0) digits.pop_back();
    }
    const std::optional<uint64_t> value = decimalValue(digits);
    if (!value || (shift != 0 && *value > (UINT64_MAX >> shift))) throw UsageError("bad byte count \"" + text + "\"");
    return *value << shift;
}

CommandLine parseCommandLine(const std::vector<std::string> &args) {
    CommandLine line;
    bool language = false, transport = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        // value() consumes the next argument by advancing i, so the loop skips over it; a flag
        // that comes last throws.
        auto value = [&]() -> const std::string & {
            if (i + 1 >= args.size()) throw UsageError(arg + " needs a value");
            return args[++i];
        };
        try {
            // Help and version return at once, so arguments after them and the checks after the
            // loop are never reached. An earlier bad argument has already thrown.
            if (arg == "--help" || arg == "-h") {
                line.help = true;
                return line;
            } else if (arg == "--version") {
                line.version = true;
                return line;
            } else if (arg == "--language") {
                // A repeated flag overwrites the earlier one; only giving a transport twice is
                // refused.
                line.options.language = value();
                language = true;
            } else if (arg == "--tcp") {
                if (transport) throw UsageError("give one of --tcp and --pty");
                parseTcp(value(), line.options);
                transport = true;
            } else if (arg == "--pty") {
                if (transport) throw UsageError("give one of --tcp and --pty");
                line.options.transport = Options::Transport::Pty;
                transport = true;
            } else if (arg == "--ram") {
                line.options.ramBytes = parseByteCount(value());
            } else if (arg == "--flash") {
                line.options.flashBytes = parseByteCount(value());
            } else if (arg == "--state") {
                line.options.state = PrinterState::parse(value());
            } else if (arg == "--fault") {
                line.options.fault = Fault::parse(value());
            } else if (arg == "--log") {
                line.options.logDir = value();
            } else if (arg == "--render") {
                line.options.renderDir = value();
                if (line.options.renderDir.empty()) throw UsageError("--render needs a folder");
            } else if (arg == "--label") {
                parseLabelSize(value(), line.options);
            } else if (arg == "--count") {
                const std::string &text = value();
                const std::optional<uint64_t> count = decimalValue(text);
                if (!count || *count == 0 || *count > kMostPrinters)
                    throw UsageError("bad --count \"" + text + "\": give 1 to " + std::to_string(kMostPrinters));
                // Any --count, even 1, sets fleet, so "--count 1" is not the same as leaving the
                // flag out.
                line.count = size_t(*count);
                line.fleet = true;
            } else {
                throw UsageError("unknown argument \"" + arg + "\"");
            }
        } catch (const EmulatorError &error) {
            // An EmulatorError from any of the parsers becomes a UsageError with the same message.
            throw UsageError(error.what());
        }
    }
    if (!language) throw UsageError("--language is missing");
    if (!transport) throw UsageError("give --tcp HOST:PORT or --pty");
    // These checks run only after every flag is read, so the order of the flags does not matter.
    validate(line.options);
    validateCount(line);
    return line;
}

std::string usageText() {
    std::string text =
        "Usage: printer-emulator --language LANGUAGE (--tcp HOST:PORT | --pty) [--count N]\n"
        "                        [--ram BYTES] [--flash BYTES] [--state STATE] [--fault FAULT] [--log DIR]\n"
        "                        [--render DIR] [--label WIDTHxHEIGHT]\n"
        "\n"
        "Plays a label printer of one command language. When ready it prints one line,\n"
        "\"listening HOST:PORT\" or \"listening /dev/pts/N\", and serves until SIGTERM or SIGINT.\n"
        "While it runs it takes lines on its standard input: \"state STATE\" and \"fault FAULT\"\n"
        "change the printer, and each change is confirmed by the same line on standard output;\n"
        "a line it cannot apply is reported on standard error.\n"
        "\n"
        "  --language LANGUAGE  KDXZ, KDXT, KDXA, KDXC or KDXE\n"
        "  --tcp HOST:PORT      a loopback address (127.0.0.0/8, ::1 as [::1], localhost); port 0 picks a free one\n"
        "  --pty                a pseudo-terminal in raw mode instead\n"
        "  --count N            N printers served by one process, on consecutive ports from PORT (each on a\n"
        "                       free port of its own when PORT is 0) or on N pseudo-terminals; one listening\n"
        "                       line each, in order; input lines then name the printer by its index from 0:\n"
        "                       \"state INDEX STATE\", \"fault INDEX FAULT\"\n"
        "  --ram BYTES          RAM capacity (default 8M); suffixes K, M, G, T are powers of 1024\n"
        "  --flash BYTES        FLASH capacity (default 64M)\n"
        "  --state STATE        ready (default), a condition, or conditions joined with \"+\"\n"
        "  --fault FAULT        how the printer misbehaves (default none)\n"
        "  --log DIR            save every received stream as DIR/0001.bin, 0002.bin, ... (one per connection)\n"
        "  --render DIR         write every label a print command completes as DIR/label-0001.png, ...\n"
        "                       (1-bit PNG, ink black, 203 dots per inch) and print \"label DIR/label-0001.png\"\n"
        "                       (\"label INDEX ...\" with --count); what a label cannot show goes to standard error\n"
        "  --label WxH          the label's size in dots (default 812x1218)\n"
        "  --help               this text\n"
        "  --version            the program's version\n"
        "\n"
        "Conditions each language reports:\n";
    // Each language's condition list is built from its language object, so the text follows what
    // each language reports.
    for (const std::string &name : supportedLanguages()) text += "  " + name + ": " + conditionsOf(*makeLanguage(name)) + "\n";
    text +=
        "\n"
        "Faults:\n"
        "  none                 a well-behaved printer\n"
        "  no-answer            receives and applies everything, never replies\n"
        "  slow=DELAY           waits DELAY before each reply (300ms, 2s; a bare number is milliseconds)\n"
        "  drop-after=N         resets the connection once N bytes have been received (TCP only)\n"
        "  babble               sends bytes without end as soon as a client connects\n"
        "  babble=after-query   answers the first query, then keeps sending\n"
        "  long-reply[=N]       pads every reply to at least N bytes (default 2048)\n"
        "  refuse               refuses connections: the port is bound but not listening (TCP only)\n"
        "  hold-off=DELAY[@N]   after every N bytes received (default 65536) takes no data for DELAY, as a\n"
        "                       printer writing its FLASH does; a pseudo-terminal whose client uses XON/XOFF\n"
        "                       is sent XOFF, then XON\n"
        "\n"
        "Exit status: 0 after SIGTERM or SIGINT, 1 when the transport cannot be opened, 2 for bad usage.\n";
    return text;
}

}  // namespace emulator
