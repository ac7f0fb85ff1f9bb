// The names objects are stored under in a printer: what the printer's commands can carry.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace printer {

// Object names hold at most this many bytes of the ANSI code page.
constexpr std::size_t kMaxObjectNameBytes = 8;

// Why name cannot name an object on the printer, empty when it can: it is empty or longer than
// kMaxObjectNameBytes in the ANSI code page, or holds a "," (which ends the name field of the
// printer's command), a control character (which breaks the command line) or characters the
// code page cannot hold (the printer would get "?" for them).
std::string ObjectNameProblem(const std::u16string &name);

// Why one character may not stand in an object name at all (see ObjectNameProblem), empty
// when it may.
std::string NameCharacterProblem(std::u16string_view character);
bool IsObjectNameCharacter(std::u16string_view character);

}  // namespace printer
