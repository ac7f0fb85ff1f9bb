// The data-file command: the one printer command Glyphmill builds itself, for KDXZ printers.
#pragma once

#include <string>

#include "link/memory.h"
#include "printer/download_job.h"

namespace printer {

// "~DER:" (RAM) or "~DEE:", the name, ".DAT,", half the kept byte count, ",", then the file
// with every CR and LF byte left out. False for an empty source.
bool BuildDataCommand(const std::u16string &name, printer_link::Memory memory, DownloadJob &job);

}  // namespace printer
