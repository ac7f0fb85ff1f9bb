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

// Writes the stream as the whole file, by the rules of a save (platform/atomic_file.h): a
// failure never leaves a half-written font, a symbolic link is written through to its target,
// anything but a regular file is refused, an existing file keeps its permissions and owner and
// is refused when read-only. The cause names the file and the reason.
platform::Outcome SaveFontFile(const std::filesystem::path &file, const std::vector<uint8_t> &stream);

// Why SaveFontFile could not write where a user points, empty when it can (the front ends show
// message 700 with it): not a regular file, read-only, not the user's to write, a folder that
// takes no new file. platform::CheckSaveTarget gives the same as a typed SaveError. An existing
// file is never touched by the check.
std::string FontFileTargetProblem(const std::filesystem::path &file);

}  // namespace printer
