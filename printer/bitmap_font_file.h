// Saved bitmap font files: what the save dialog offers and proposes for a language, and the file
// itself, which holds exactly the download stream (so sending it unchanged is the same as
// downloading the generated font).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "fonts/code_tables.h"
#include "platform/result.h"

namespace printer {

// The save dialog's name filter for the language's font files, "KDXZ Font (*.ZKZ)"; empty for
// a language without one.
std::string FontFileFilter(const std::string &language);

// The proposed file name: the language, "_MBCS_" or "_Unicode_", the set's name as the list
// shows it, and the language's extension ("KDXZ_Unicode_Code page 936 (GBK).ZKZ"). Characters
// a file name cannot hold ("/") become "_".
std::string ProposedFontFileName(const std::string &language, fonts::CodeMode mode, const std::string &setName);

// Writes the stream as the whole file. The bytes go to a temporary file beside it that is
// renamed over the target only once all of them are written, so a failure never leaves a
// half-written font; the cause names the file and the system's reason.
platform::Outcome SaveFontFile(const std::filesystem::path &file, const std::vector<uint8_t> &stream);

// Why SaveFontFile could not write where a user points, empty when it can: the folder must
// take a new file, since the font is written beside the target and renamed over it. An
// existing file is never touched by the check.
std::string FontFileTargetProblem(const std::filesystem::path &file);

}  // namespace printer
