/*
 * Turns the glyphmill-cli command line into an Arguments value, and throws UsageError for every
 * refusal. ParseArguments answers --help and --version first. It then registers every option with
 * CLI11, using validators that word each refusal as "'TEXT' is not WHAT", parses, and converts the
 * values kept as text. After that it splits PARAMETERS into a command language and a port part.
 * Only then do checkCommand and checkOptionsFit compare the command with the kCommands table and
 * with the commands each option goes with. Both checks read option counts and finished values, so
 * they must run after the parse and after finish.
 */
#include "glyphmill/cli/cli_arguments.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <functional>
#include <map>

#include "glyphmill/cli/graphic_options.h"
#include "glyphmill/cli/option_values.h"
#include "glyphmill/cli/parse_error_words.h"
#include "link/port_checks.h"
#include "link/port_part_parser.h"
#include "platform/text_codec.h"
#include "printer/language_profile.h"

namespace glyphmill::cli {
namespace {

// The command table: each command's name, its operands and whether it reaches a printer.
struct CommandShape {
    // Matched exactly against the command word that follows PARAMETERS.
    const char *name;
    CliCommand command;
    // Inclusive bounds on the number of words after the command; delete, for example, accepts 1 to
    // 100 file names.
    std::size_t minOperands, maxOperands;
    // When set, or when a font or graphic command has --download, checkCommand demands a port part
    // in PARAMETERS.
    bool needsPrinter;
};

constexpr CommandShape kCommands[] = {
    {"memory", CliCommand::Memory, 0, 0, true},
    {"list", CliCommand::List, 0, 0, true},
    {"delete", CliCommand::Delete, 1, 100, true},
    {"format", CliCommand::Format, 0, 0, true},
    {"test-print", CliCommand::TestPrint, 1, 1, true},
    {"download-ttf", CliCommand::DownloadTrueType, 1, 1, true},
    {"download-data", CliCommand::DownloadData, 1, 1, true},
    {"send", CliCommand::Send, 1, 1, true},
    {"charsets", CliCommand::Charsets, 0, 0, false},
    {"font-make", CliCommand::FontMake, 0, 0, false},
    {"download-font", CliCommand::DownloadFont, 1, 1, true},
    {"font-wrap", CliCommand::FontWrap, 1, 1, false},
    {"graphic", CliCommand::Graphic, 1, 1, false},
};

// "no arguments", "1 argument", "1 to 100 arguments".
std::string operandCount(std::size_t low, std::size_t high) {
    // A high bound of 0 gives "no arguments" whatever the low bound is.
    if (high == 0) return "no arguments";
    const std::string count = low == high ? std::to_string(low) : std::to_string(low) + " to " + std::to_string(high);
    // The plural depends on the high bound only, so (0, 1) gives "0 to 1 argument".
    return count + (high == 1 ? " argument" : " arguments");
}

bool makesBitmapFont(const std::string &command) { return command == "font-make" || command == "font-wrap"; }

// A linear search of the table. It returns null for an unknown word, which checkCommand turns into
// "unknown command".
const CommandShape *shapeOf(const std::string &command) {
    for (const CommandShape &shape : kCommands)
        if (command == shape.name) return &shape;
    return nullptr;
}

// --help and --version win over everything else on the line, the first of them given.
bool helpOrVersion(const std::vector<std::string> &args, Arguments &arguments) {
    for (const std::string &arg : args) {
        // Both flags are overwritten on every word, so only the first help or version word counts:
        // "--version --help" returns with version set and help clear.
        arguments.help = arg == "--help" || arg == "-h";
        arguments.version = arg == "--version";
        if (arguments.help || arguments.version) return true;
    }
    return false;
}

// A validator that refuses with "'TEXT' is not WHAT", so CLI11 reports "--option: 'TEXT' is not WHAT".
CLI::Validator accepting(std::function<bool(const std::string &)> accepts, const std::string &what) {
    // For CLI11 an empty returned string means the text is accepted. The second argument becomes
    // the validator's description.
    return CLI::Validator(
        [accepts, what](std::string &text) { return accepts(text) ? std::string() : "'" + text + "' is not " + what; },
        what);
}

CLI::Validator oneOf(std::vector<std::string> words, const std::string &what) {
    std::string list;
    // The words are joined with ", ", so oneOf({"RAM", "FLASH"}, "a memory type") is described as
    // "a memory type (RAM, FLASH)".
    for (const std::string &word : words) list += (list.empty() ? "" : ", ") + word;
    return accepting([words](const std::string &text) { return std::ranges::count(words, text) > 0; },
                     what + " (" + list + ")");
}

CLI::Validator decimalIn(int low, int high, const std::string &what) {
    // decimalIn(0, 10, "a group index") is described as "a group index (0 to 10)". It accepts
    // exactly the texts that ReadDecimal reads within those bounds.
    return accepting([=](const std::string &text) { return ReadDecimal(text, low, high).has_value(); },
                     what + " (" + std::to_string(low) + " to " + std::to_string(high) + ")");
}

// Refuses only the empty text; any other path text passes.
const CLI::Validator kNotEmpty = accepting([](const std::string &text) { return !text.empty(); }, "a path");

constexpr char kSizeList[] =
    "a size of the list (8 9 10 11 12 14 16 18 20 22 24 26 28 36 48 72, or a Chinese size name)";

// Its keys are the four words that --style's oneOf accepts, so kStyles.at in finish is only ever
// called with a key that exists.
const std::map<std::string, fonts::FontStyle> kStyles = {{"regular", fonts::FontStyle::Regular},
                                                          {"bold", fonts::FontStyle::Bold},
                                                          {"italic", fonts::FontStyle::Italic},
                                                          {"bold-italic", fonts::FontStyle::BoldItalic}};

// The bitmap-font options, read into arguments.font: some shape the font font-make draws, the
// others (the set, the cell, the name and number, and the results) serve font-wrap as well.
class BitmapFontOptions {
public:
    BitmapFontOptions(CLI::App &app, BitmapFontArguments &font) : font_(font) {
        // Every option goes through drawing() or shared(). Those lists are what checkOptionsFit
        // later checks against the command.
        drawing(app.add_option("--face", font.face)->check(accepting([](const std::string &t) { return !t.empty(); },
                                                                     "a font family")));
        drawing(app.add_option("--style", style_)->check(oneOf({"regular", "bold", "italic", "bold-italic"}, "a style")));
        // graphic takes --size too, as WIDTHxHEIGHT; each command refuses the other's form.
        size_ = drawing(app.add_option("--size", font.size)->check(accepting(
                [](const std::string &t) { return ReadSizePoints(t) || GraphicOptions::ReadSize(t); },
                std::string(kSizeList) + " or, for graphic, " + GraphicOptions::kSizeForm)));
        drawing(app.add_option("--dpi", font.dotsPerInch)->check(decimalIn(1, 100000, "a resolution in dots per inch")));
        // The group and set values are plain ints whose default of 0 is itself valid, so finish
        // tests whether they were given with count() and not by their value.
        group_ = shared(app.add_option("--group", group_value_)->check(decimalIn(0, 10, "a group index")));
        set_ = shared(app.add_option("--set", set_value_)->check(decimalIn(0, 99, "a character-set position")));
        encoding_ = shared(app.add_option("--encoding", encoding_text_)->check(oneOf({"mbcs", "unicode"}, "an encoding")));
        drawing(app.add_option("--range", range_)->check(accepting(
                [](const std::string &t) { return ReadCodeBytes(t).has_value(); },
                "a code interval of two hexadecimal bytes, the start not above the end (20-7E)")));
        cell_ = shared(app.add_option("--cell", cell_text_)->check(accepting(
                [](const std::string &t) { return ReadCell(t).has_value(); },
                "a cell WIDTHxHEIGHT of 1 to 200 dots each (24x24)")));
        // Kept as a pointer so checkComplete can refuse --proportional together with --cell.
        proportional_ = drawing(app.add_flag("--proportional", font.proportional));
        // No pointer is kept for --id; finish tests whether the text id_ is empty instead.
        shared(app.add_option("--id", id_)->check(decimalIn(0, 99, "a font number")));
        drawing(app.add_flag("--underline", font.underline));
        drawing(app.add_flag("--strikeout", font.strikeout));
        drawing(app.add_option("--subset", subset_)->check(kNotEmpty));
        output_ = shared(app.add_option("--output", output_text_)->check(kNotEmpty));
        preview_ = shared(app.add_option("--preview", preview_text_)->check(kNotEmpty));
        download_ = shared(app.add_flag("--download", font.download));
    }

    // The options of font-make alone, and those font-wrap takes too.
    const std::vector<CLI::Option *> &drawingOptions() const { return drawing_; }
    const std::vector<CLI::Option *> &sharedOptions() const { return shared_; }

    // The values that CLI11 keeps as text, as the font needs them.
    void finish() {
        // Points are set only when the size is a list size. For a WIDTHxHEIGHT size, font_.points
        // keeps its earlier value.
        if (const std::optional<double> points = ReadSizePoints(font_.size)) font_.points = *points;
        if (!style_.empty()) font_.style = kStyles.at(style_);
        if (group_->count()) font_.group = group_value_;
        if (set_->count()) font_.set = set_value_;
        if (encoding_->count())
            font_.encoding = encoding_text_ == "unicode" ? fonts::CodeMode::Unicode : fonts::CodeMode::Mbcs;
        if (!range_.empty()) font_.range = ReadCodeBytes(range_);
        if (cell_->count()) font_.cell = ReadCell(cell_text_);
        // id_ is non-empty only after the 0-to-99 validator has accepted it, so the same
        // ReadDecimal call yields a value here.
        if (!id_.empty()) font_.id = *ReadDecimal(id_, 0, 99);
        if (!subset_.empty()) font_.subset = subset_;
        if (output_->count()) font_.output = output_text_;
        if (preview_->count()) font_.preview = preview_text_;
    }

    // What the command needs besides its options' own checks.
    void checkComplete(const std::string &command) const {
        // Only font-make has to be told what to draw. font-wrap passes straight on to the result
        // check below.
        if (command == "font-make") {
            if (font_.face.empty()) throw UsageError{"font-make needs --face FAMILY"};
            if (!group_->count() || !set_->count())
                throw UsageError{"font-make needs --group INDEX and --set POSITION"};
            // --size passed its validator if either form read, so here a WIDTHxHEIGHT size given
            // to font-make is refused in words that name only the list.
            if (size_->count() && !ReadSizePoints(font_.size))
                throw UsageError{"--size: '" + font_.size + "' is not " + kSizeList};
            if (cell_->count() && proportional_->count())
                throw UsageError{"--cell sets a fixed-pitch cell; --proportional takes the font's own cells"};
        }
        // This applies to both font-making commands: a run with no output, no preview and no
        // download is refused.
        if (!output_->count() && !preview_->count() && !download_->count())
            throw UsageError{command + " needs at least one of --output FILE, --preview DIR, --download"};
    }

    bool downloads() const { return font_.download; }

private:
    // Each of these helpers returns the option it is given, so the constructor can record it and
    // also keep the pointer in one expression.
    CLI::Option *drawing(CLI::Option *option) {
        drawing_.push_back(option);
        return option;
    }
    CLI::Option *shared(CLI::Option *option) {
        shared_.push_back(option);
        return option;
    }

    BitmapFontArguments &font_;
    std::vector<CLI::Option *> drawing_, shared_;
    int group_value_ = 0, set_value_ = 0;
    std::string style_, encoding_text_, range_, cell_text_, id_, subset_, output_text_, preview_text_;
    CLI::Option *size_ = nullptr, *group_ = nullptr, *set_ = nullptr, *encoding_ = nullptr, *cell_ = nullptr, *proportional_ = nullptr;
    CLI::Option *output_ = nullptr, *preview_ = nullptr, *download_ = nullptr;
};

// The port part's values that are numbers, by keyword (an empty name is a value of text). The
// port description reads a number as far as it has digits, so "COM,1,fast,..." would be speed 0;
// the line says what was typed instead.
std::string numberFieldProblem(const std::string &portPart) {
    // The names line up with the fields after the keyword, and an empty name marks a text field.
    // For "COM,1,fast", field "1" is text and "fast" is the speed, so the line returned is "'fast'
    // is not a number (the speed)".
    static const std::map<std::string, std::vector<const char *>> kNumbers = {
        {"COM", {"", "speed", "data bits", "stop code", "parity code", "flow code"}},
        {"NET", {"", "TCP port"}},
        {"USBAPI", {"device number"}},
    };
    std::vector<std::string> fields;
    // When there is no further comma, substr runs to the end, so the last field is always kept.
    // Adjacent commas give empty fields, which fail the digit test when their name is not empty.
    for (std::size_t start = 0;;) {
        const std::size_t comma = portPart.find(',', start);
        fields.push_back(portPart.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // A port part with no comma is a single field, which is its keyword. Keywords that are not in
    // the table get no number check here.
    const auto numbers = kNumbers.find(fields.front());
    if (numbers == kNumbers.end()) return {};
    // Only the fields that are both present and named are checked. Missing trailing fields and
    // extra fields beyond the table pass here.
    for (std::size_t i = 0; i < numbers->second.size() && i + 1 < fields.size(); ++i) {
        const std::string &typed = fields[i + 1];
        const std::string digits = typed.starts_with('-') ? typed.substr(1) : typed;  // the range is checked later
        const bool whole = !digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos;
        if (*numbers->second[i] && !whole)
            return "'" + typed + "' is not a number (the " + numbers->second[i] + ")";
    }
    return {};
}

void parseParameters(const std::string &parameters, Arguments &arguments) {
    // Without a comma the whole text is the language, and the function returns before any port is
    // set.
    const std::size_t comma = parameters.find(',');
    arguments.language = parameters.substr(0, comma);
    if (!printer::FindLanguage(arguments.language)) {
        std::string known;
        // The refusal lists every known language name in the order Languages gives them.
        for (const printer::LanguageProfile &profile : printer::Languages())
            known += (known.empty() ? "" : ", ") + std::string(profile.name);
        throw UsageError{"unknown command language '" + arguments.language + "' (" + known + ")"};
    }
    if (comma == std::string::npos) return;
    arguments.hasPort = true;
    const std::u16string portPart = platform::FromUtf8(parameters.substr(comma + 1));
    // The port part is parsed, then its numeric fields are checked, then its settings. So a part
    // that cannot be read at all is reported before a mistyped number.
    const auto parsed = printer_link::ParsePortPart(portPart, printer_link::tagPORTINFO{});
    if (!parsed)
        throw UsageError{"cannot read the port part '" + parameters.substr(comma + 1) +
                         "': " + printer_link::PortPartProblem(portPart)};
    if (const std::string problem = numberFieldProblem(parameters.substr(comma + 1)); !problem.empty())
        throw UsageError{"the port part '" + parameters.substr(comma + 1) + "': " + problem};
    arguments.port = parsed->port;
    // The IP version is -1 when the port part states none.
    arguments.netIPVersion = parsed->netIPVersion.value_or(-1);
    if (const std::string problem = printer_link::PortSettingsProblem(arguments.port); !problem.empty())
        throw UsageError{"the port part '" + parameters.substr(comma + 1) + "': " + problem};
}

// Each option goes with the commands named here; the options that shape a drawn font with
// font-make alone.
void checkOptionsFit(const CLI::App &app, const std::string &command, const BitmapFontOptions &fontOptions,
                     const GraphicOptions &graphicOptions) {
    // Options that belong to a fixed set of commands. The refusal names that set, for example
    // "--text goes with" test-print.
    const std::pair<const char *, std::vector<std::string>> fits[] = {
        {"--json", {"list", "charsets"}},
        {"--as-is", {"download-font"}},
        {"--name", {"download-ttf", "download-data", "font-make", "font-wrap", "graphic"}},
        {"--text", {"test-print"}},
    };
    for (const auto &[option, commands] : fits) {
        // An option that was not given, or that was given with one of its commands, passes.
        if (app.get_option(option)->count() == 0 || std::ranges::count(commands, command) > 0) continue;
        throw UsageError{std::string(option) + " goes with " + SentenceList(commands)};
    }
    // --size is the one drawing option that graphic also takes; every other drawing option is
    // refused outside font-make.
    for (const CLI::Option *option : fontOptions.drawingOptions())
        if (option->count() && command != "font-make" && !(command == "graphic" && option->get_name() == "--size"))
            throw UsageError{option->get_name() + " goes with font-make" +
                             (option->get_name() == "--size" ? " and graphic" : "")};
    // Shared options pass for font-make and font-wrap, and for graphic only when GraphicOptions
    // says it takes that result option.
    for (const CLI::Option *option : fontOptions.sharedOptions())
        if (option->count() && !makesBitmapFont(command) &&
            !(command == "graphic" && GraphicOptions::TakesResult(option->get_name())))
            throw UsageError{option->get_name() + " goes with " +
                             (GraphicOptions::TakesResult(option->get_name()) ? "font-make, font-wrap and graphic"
                                                                              : "font-make and font-wrap")};
    graphicOptions.check(command);
}

void checkCommand(const Arguments &arguments, const BitmapFontOptions &fontOptions) {
    const std::string &command = arguments.command;
    const CommandShape *shape = shapeOf(command);
    if (!shape) throw UsageError{"unknown command '" + command + "'"};
    if (arguments.operands.size() < shape->minOperands || arguments.operands.size() > shape->maxOperands)
        throw UsageError{command + " takes " + operandCount(shape->minOperands, shape->maxOperands) + ", not " +
                         std::to_string(arguments.operands.size())};
    if (makesBitmapFont(command)) fontOptions.checkComplete(command);
    // --download counts only for the font-making commands and graphic. Other commands reach a
    // printer through needsPrinter alone.
    const bool downloads = (makesBitmapFont(command) || command == "graphic") && fontOptions.downloads();
    // The refusal's example reuses the language already read from PARAMETERS and adds a NET port.
    if ((shape->needsPrinter || downloads) && !arguments.hasPort)
        throw UsageError{command + (downloads ? " --download" : "") +
                         " reaches a printer: PARAMETERS must name its port too, such as " + arguments.language +
                         ",NET,127.0.0.1,9100"};
}

}  // namespace

Arguments ParseArguments(const std::vector<std::string> &args) {
    Arguments arguments;
    if (helpOrVersion(args, arguments)) return arguments;

    CLI::App app;
    // Called with no arguments, set_help_flag removes CLI11's own help flag, so "-h" never reaches
    // CLI11 as an option.
    app.set_help_flag();  // --help and -h are answered above, wherever they stand
    std::vector<std::string> positional;
    // Collects every word that is not an option: PARAMETERS first, the command second, and that
    // command's operands after them.
    app.add_option("words", positional);  // PARAMETERS, COMMAND and its ARGS
    // memoryName starts as the name of the default memory, so MemoryFromName still succeeds when
    // --memory is not given.
    std::string memoryName(printer_link::MemoryName(arguments.memory));
    app.add_option("--memory", memoryName)->check(oneOf({"RAM", "FLASH"}, "a memory type"));
    CLI::Option *timeout =
        app.add_option("--timeout")->check(decimalIn(0, 600000, "a number of milliseconds"));
    const int shortestHoldOff = int(printer_link::kShortestHoldOff.count());
    const int longestHoldOff = int(printer_link::kLongestHoldOff.count());
    CLI::Option *holdOff =
        app.add_option("--hold-off")->check(decimalIn(shortestHoldOff, longestHoldOff, "a number of milliseconds"));
    app.add_flag("--json", arguments.json);
    app.add_flag("--as-is", arguments.asIs);
    app.add_option("--name", arguments.name);
    std::string testText;
    app.add_option("--text", testText);
    BitmapFontOptions fontOptions(app, arguments.font);
    GraphicOptions graphicOptions(app, arguments.graphic);

    std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes the line backwards
    try {
        // CLI11 errors are reworded by ParseErrorWords and rethrown as UsageError, so the caller
        // only ever sees UsageError.
        app.parse(reversed);
    } catch (const CLI::ParseError &error) {
        throw UsageError{ParseErrorWords(error)};
    }
    // finish runs before the checks below, because checkComplete reads font_.face and font_.size
    // and checkOptionsFit reads the option counts.
    fontOptions.finish();
    graphicOptions.finish(arguments.font);
    if (timeout->count()) {
        // The validator has already accepted this text within 0 to 600000, so ReadDecimal returns
        // a value. The same number is also stored as a duration.
        arguments.replyTimeoutMs = *ReadDecimal(timeout->as<std::string>(), 0, 600000);
        arguments.replyWait = std::chrono::milliseconds(*arguments.replyTimeoutMs);
    }
    if (holdOff->count()) {
        arguments.holdOffMs = *ReadDecimal(holdOff->as<std::string>(), shortestHoldOff, longestHoldOff);
        arguments.holdOff = std::chrono::milliseconds(*arguments.holdOffMs);
    }
    if (app.get_option("--text")->count()) arguments.testText = platform::FromUtf8(testText);

    // A line that has options but fewer than two words is refused here, before any language is
    // looked up.
    if (positional.size() < 2) throw UsageError{"PARAMETERS and a COMMAND are needed"};
    parseParameters(positional[0], arguments);
    const auto memory = printer_link::MemoryFromName(memoryName);
    // FindLanguage cannot return null here, because parseParameters has already thrown for an
    // unknown language. The memory must exist both by name and on that language's printers.
    if (!memory || !printer::FindLanguage(arguments.language)->hasMemory(*memory))
        throw UsageError{arguments.language + " printers have no " + memoryName + " memory"};
    arguments.memory = *memory;
    arguments.command = positional[1];
    // An unknown command leaves which at its default; checkCommand refuses that command a few
    // lines later.
    if (const CommandShape *shape = shapeOf(arguments.command)) arguments.which = shape->command;
    arguments.operands.assign(positional.begin() + 2, positional.end());
    // The command is checked before the options fit, so an unknown command or a wrong operand
    // count is reported ahead of any option that does not belong.
    checkCommand(arguments, fontOptions);
    checkOptionsFit(app, arguments.command, fontOptions, graphicOptions);
    return arguments;
}

}  // namespace glyphmill::cli
