// The lines a running printer-emulator takes on its standard input: "state STATE" and
// "fault FAULT" for a printer alone, "state INDEX STATE" and "fault INDEX FAULT" for a fleet
// (INDEX counts from 0, in the order of the listening lines).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "tools/printer-emulator/printer_emulator.h"

namespace emulator {

struct ControlLine {
    enum class Kind { None, State, Fault };
    Kind kind = Kind::None;  // None: a blank line or a comment ("#")
    size_t index = 0;
    std::string value;  // the state or fault as written
};

// Reads one line; throws EmulatorError naming what is wrong. `printers` is the fleet's
// size; `indexed` whether lines name the printer.
ControlLine parseControlLine(std::string_view line, size_t printers, bool indexed);

// Applies a line to its printer and returns the acknowledgement to print ("state 3
// paper-out+paused"); throws EmulatorError when the printer refuses the value.
std::string applyControlLine(const ControlLine &line, Fleet &fleet, bool indexed);

}  // namespace emulator
