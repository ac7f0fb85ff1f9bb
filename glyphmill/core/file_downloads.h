// Preparing the downloads of whole files: a TrueType or OpenType font wrapped by the language
// module, and a data file whose command Glyphmill builds itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "link/transactions/download_job.h"

namespace kdx {
class LanguageModule;
}

namespace glyphmill {

// Reads the whole file into job.SourceBuffer; false (buffer emptied) when it cannot be read
// or is empty.
bool LoadSourceFile(const std::string &path, printer_link::DownloadJob &job);

// The file's name without its folder and without its last extension: "my.font.ttf" → "my.font".
std::string FileTitle(const std::string &path);

// Object names hold at most this many bytes of the ANSI code page.
constexpr std::size_t kMaxObjectNameBytes = 8;

// Why name cannot name an object on the printer, empty when it can: it is empty or longer than
// kMaxObjectNameBytes in the ANSI code page, or holds a "," (which ends the name field of the
// printer's command), a control character (which breaks the command line) or characters the
// code page cannot hold (the printer would get "?" for them).
std::string ObjectNameProblem(const std::u16string &name);
bool IsValidObjectName(const std::u16string &name);

// Why one character may not stand in an object name at all (see ObjectNameProblem), empty
// when it may.
std::string NameCharacterProblem(std::u16string_view character);
bool IsObjectNameCharacter(std::u16string_view character);

// Why bytes are not a TrueType or OpenType font file, empty when their signature says they are
// one (0x00010000 or "true" for TrueType outlines, "OTTO" for OpenType with PostScript
// outlines). Collections ("ttcf") hold several fonts and are refused too.
std::string FontFileProblem(const std::vector<uint8_t> &bytes);

// The module's TrueType stream for job.SourceBuffer under `name`, into job.CommandBuffer. The
// source buffer is released in every case. False when the module lacks the procedures.
bool BuildTtfCommand(const kdx::LanguageModule *module, const std::u16string &name,
                     const std::string &memoryType, printer_link::DownloadJob &job);

// "~DER:" (RAM) or "~DEE:", the name, ".DAT,", half the kept byte count, ",", then the file
// with every CR and LF byte left out. False for an empty source.
bool BuildDataCommand(const std::u16string &name, const std::string &memoryType, printer_link::DownloadJob &job);

}  // namespace glyphmill
