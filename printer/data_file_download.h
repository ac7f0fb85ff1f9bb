// The data-file command: the one printer command Glyphmill builds itself, for KDXZ printers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "link/memory.h"
#include "printer/download_job.h"

namespace printer {

// "~DER:" (RAM) or "~DEE:", the name, ".DAT,", half the kept byte count, ",", then the file
// with every CR and LF byte left out. False for an empty source.
bool BuildDataCommand(const std::u16string &name, printer_link::Memory memory, DownloadJob &job);

// The first byte of a data file that is not a hexadecimal digit, CR and LF aside (the command
// leaves them out), with where it stands in the file.
struct NonHexByte {
    std::size_t offset = 0;  // from the file's start
    std::size_t line = 1;    // lines end with CR LF, LF or CR; the first is 1
    std::size_t column = 1;  // bytes from the line's start, the first is 1
    uint8_t value = 0;
};
std::optional<NonHexByte> FindFirstNonHexByte(std::span<const uint8_t> file);

// Why the data file will not reach the printer as meant, although it is sent as it is: a byte
// that is not a hexadecimal digit (with its place), for which the printer will likely refuse
// the file, or an odd number of digits, of which the printer stores one less. Empty when the
// file is the hexadecimal text printers take. A front end shows it and asks whether to send
// the file anyway, before BuildDataCommand (which empties the source).
std::string DataFileWarning(std::span<const uint8_t> file);

}  // namespace printer
