// Saving a file the way a user expects of a save: the file is complete or untouched, never
// half-written, and saving changes its contents only. The bytes go to a new file beside the
// target that is renamed over it once they are all on disk; before that, the target is checked:
//
// - a symbolic link is followed, and the file it leads to is written (the link stays a link);
// - anything but a regular file (a folder, a FIFO, a device, a socket) is refused;
// - an existing file keeps its permissions and its owner and group; one the user may not write,
//   or one marked read-only (no write permission for anyone, which even the superuser keeps),
//   is refused;
// - a new file gets the permissions any new file gets (the process's umask).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

// Why a save was refused or failed.
enum class SaveProblem {
    NoFileName,         // the path names no file (empty, or ending in a folder separator)
    NotRegularFile,     // a folder, FIFO, device or socket is there
    NotWritable,        // the file is read-only, or the user may not write it
    FolderNotWritable,  // no file can be made in the target's folder (or it does not exist)
    OwnerNotKept,       // the file belongs to someone the new file cannot be given to
    LinkLoop,           // symbolic links that lead on for ever
    WriteFailed,        // the system refused the bytes or the rename (a full disk, ...)
};

// A refused or failed save: what went wrong, the file it concerns (the target a symbolic link
// leads to) and a message that names both.
class SaveError : public std::runtime_error {
public:
    SaveError(SaveProblem problem, std::filesystem::path file, const std::string &message)
        : std::runtime_error(message), problem_(problem), file_(std::move(file)) {}

    SaveProblem problem() const { return problem_; }
    const std::filesystem::path &file() const { return file_; }

private:
    SaveProblem problem_;
    std::filesystem::path file_;
};

// The file a save to `path` writes: `path` itself, or the end of its chain of symbolic links
// (which need not exist yet). Throws SaveError (LinkLoop, NoFileName).
std::filesystem::path SaveTarget(const std::filesystem::path &path);

// Why saving to `path` would be refused, found without writing anything; nothing when it can
// be saved. A front end asking for a file name refuses these at once (with its message "cannot
// create the file"); write failures can only show when the bytes are written.
std::optional<SaveError> CheckSaveTarget(const std::filesystem::path &path);

// Writes `bytes` as the whole file at `path` by the rules above; throws SaveError.
void SaveFileAtomically(const std::filesystem::path &path, std::span<const std::uint8_t> bytes);
void SaveFileAtomically(const std::filesystem::path &path, std::string_view text);

}  // namespace platform
