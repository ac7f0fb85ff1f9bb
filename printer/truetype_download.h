// TrueType and OpenType font files for the printer: recognised by their signature and wrapped
// by the language module.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "link/memory.h"
#include "printer/download_job.h"

namespace kdx {
class LanguageModule;
}

namespace printer {

// Why bytes are not a TrueType or OpenType font file, empty when their signature says they are
// one (0x00010000 or "true" for TrueType outlines, "OTTO" for OpenType with PostScript
// outlines). Collections ("ttcf") hold several fonts and are refused too.
std::string FontFileProblem(const std::vector<uint8_t> &bytes);

// The module's TrueType stream for job.SourceBuffer under `name`, into job.CommandBuffer. The
// source buffer is released in every case. False when the module lacks the procedures.
bool BuildTtfCommand(const kdx::LanguageModule *module, const std::u16string &name, printer_link::Memory memory,
                     DownloadJob &job);

}  // namespace printer
