/*
 * Turns one line of standard input into a `ControlLine` and applies it to one printer of the
 * fleet, returning the acknowledgement to print.
 */
#include "tools/printer-emulator/control_lines.h"

#include <sstream>
#include <vector>

#include "tools/printer-emulator/byte_text.h"

namespace emulator {

ControlLine parseControlLine(std::string_view text, size_t printers, bool indexed) {
    text = trimmed(text);
    if (text.empty() || text.front() == '#') return {};
    std::vector<std::string> words;
    std::istringstream in{std::string(text)};
    // Splits on whitespace. A trimmed line that is not empty has at least one word, so `words[0]`
    // exists.
    for (std::string word; in >> word;) words.push_back(word);
    ControlLine line;
    if (words[0] == "state") line.kind = ControlLine::Kind::State;
    else if (words[0] == "fault") line.kind = ControlLine::Kind::Fault;
    else throw EmulatorError("unknown command \"" + words[0] + "\": give state or fault");
    // Indexed lines take three words, as in "fault 2 slow=300ms"; lines for a single printer take
    // two.
    const size_t wanted = indexed ? 3 : 2;
    if (words.size() != wanted)
        throw EmulatorError(indexed ? "give " + words[0] + " INDEX " + (words[0] == "state" ? "STATE" : "FAULT")
                                    : "give " + words[0] + " " + (words[0] == "state" ? "STATE" : "FAULT"));
    if (indexed) {
        const std::optional<uint64_t> index = decimalValue(words[1]);
        // The index must be below the fleet's size; with 4 printers it runs from 0 to 3.
        if (!index || *index >= printers)
            throw EmulatorError("no printer " + words[1] + ": the indexes run from 0 to " + std::to_string(printers - 1));
        line.index = size_t(*index);
    }
    line.value = words.back();
    return line;
}

std::string applyControlLine(const ControlLine &line, Fleet &fleet, bool indexed) {
    Printer &printer = fleet[line.index];
    std::string acknowledgement;
    if (line.kind == ControlLine::Kind::State) {
        // The value is set first and then read back, so the acknowledgement shows it as the
        // printer holds it.
        printer.setState(PrinterState::parse(line.value));
        acknowledgement = "state " + printer.state().name();
    } else if (line.kind == ControlLine::Kind::Fault) {
        printer.setFault(Fault::parse(line.value));
        acknowledgement = "fault " + printer.fault().name();
    }
    // The index goes after the first word; "state paused" becomes "state 3 paused".
    if (indexed) acknowledgement.insert(acknowledgement.find(' ') + 1, std::to_string(line.index) + " ");
    return acknowledgement;
}

}  // namespace emulator
