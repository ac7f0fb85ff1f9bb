/*
 * Carries out the header's save rules with POSIX calls. SaveTarget follows the chain of symbolic
 * links by hand with lstat and readlink. CheckSaveTarget and SaveFileAtomically both start from
 * that target and run the same existingProblem checks, so a dry check and a real save refuse an
 * existing file for the same reasons. The save writes a uniquely named ".part" file in the
 * target's folder, fsyncs it, copies the old owner, group and mode onto it, closes it and renames
 * it over the target. After the temporary exists, every failure unlinks it before throwing.
 */
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;

// As many links as the kernel follows before it gives up (ELOOP).
constexpr int kMostLinks = 40;

[[noreturn]] void refuse(SaveProblem problem, const fs::path &file, const std::string &why) {
    throw SaveError(problem, file, "cannot save " + file.string() + ": " + why);
}

std::string reason(int error) { return std::strerror(error); }

// A bare name such as "labels.txt" has an empty parent, so "." makes the current folder the one
// that is checked and written.
fs::path folderOf(const fs::path &file) { return file.parent_path().empty() ? fs::path(".") : file.parent_path(); }

// The save's new file cannot be made in the target's folder.
std::string besideIt(const fs::path &file, int error) {
    return "cannot write a file beside it in " + folderOf(file).string() + ": " + reason(error);
}

// The status of what stands at a path (links followed), or nothing when nothing does.
std::optional<struct stat> statusOf(const fs::path &file) {
    struct stat status {};
    if (::stat(file.c_str(), &status) == 0) return status;
    // ENOENT means nothing stands there yet, so the save makes a new file. Other errors refuse the
    // save: EACCES becomes FolderNotWritable because a folder on the way could not be searched.
    if (errno == ENOENT) return std::nullopt;
    refuse(errno == EACCES ? SaveProblem::FolderNotWritable : SaveProblem::WriteFailed, file, reason(errno));
}

const char *kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// The refusal of an existing target, if any: not a regular file, read-only, not ours to keep.
std::optional<SaveError> existingProblem(const fs::path &file, const struct stat &status) {
    auto problem = [&](SaveProblem kind, const std::string &why) {
        return SaveError(kind, file, "cannot save " + file.string() + ": " + why);
    };
    // The checks run in order: the kind of file, then the write bits, then the real user's access.
    // A file with no write bit for anyone is refused even for the superuser, whom access alone
    // would let through.
    if (!S_ISREG(status.st_mode))
        return problem(SaveProblem::NotRegularFile, std::string("it is ") + kindOf(status.st_mode) + ", not a file");
    if ((status.st_mode & 0222) == 0) return problem(SaveProblem::NotWritable, "the file is read-only");
    if (::access(file.c_str(), W_OK) != 0) return problem(SaveProblem::NotWritable, reason(errno));
    // The new file is ours; giving it to its old owner or group takes the right to do so.
    const bool ownerKept = status.st_uid == ::geteuid() || ::geteuid() == 0;
    bool groupKept = status.st_gid == ::getegid() || ::geteuid() == 0;
    if (!groupKept) {
        // The first getgroups(0) call only counts the supplementary groups. A negative count
        // leaves the list empty. Example: file group 20, egid 1000, supplementary groups {20, 27}
        // gives groupKept true.
        const int count = ::getgroups(0, nullptr);
        std::vector<gid_t> groups(std::size_t(count > 0 ? count : 0));
        if (count > 0 && ::getgroups(count, groups.data()) == count)
            for (gid_t group : groups) groupKept = groupKept || group == status.st_gid;
    }
    if (!ownerKept || !groupKept)
        return problem(SaveProblem::OwnerNotKept, std::string("the file belongs to another ") +
                                                      (ownerKept ? "group" : "user") +
                                                      ", which a saved copy could not keep");
    return std::nullopt;
}

std::optional<SaveError> folderProblem(const fs::path &file) {
    const fs::path folder = folderOf(file);
    // Making the ".part" file needs both write and search permission on the folder.
    if (::access(folder.c_str(), W_OK | X_OK) == 0) return std::nullopt;
    const int error = errno;
    return SaveError(SaveProblem::FolderNotWritable, file, "cannot save " + file.string() + ": " + besideIt(file, error));
}

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        // Short writes are resumed from where they stopped, and EINTR retries the same write. An
        // error or a zero-byte write gives up, and the caller reports it.
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes = bytes.subspan(std::size_t(n));
    }
    return true;
}

// A new file beside the target, made only for this save: readable by the owner alone while it
// replaces an existing file (its permissions follow once written), by the umask's rule for a
// new one.
int createBeside(const fs::path &target, bool replacing, std::string &name) {
    // The static atomic counter keeps names distinct across threads of one process, and the pid
    // keeps them distinct across processes. Example: /tmp/a.txt, pid 4211, counter 0 gives
    // /tmp/.a.txt.4211.0.part.
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = (folderOf(target) / ("." + target.filename().string() + "." + std::to_string(::getpid()) + "." +
                                    std::to_string(counter++) + ".part"))
                   .string();
        // O_EXCL never reuses an existing name. Mode 0600 keeps the bytes private until fchmod
        // copies the old mode; a new file gets 0666 less the umask.
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replacing ? 0600 : 0666);
        // Only EEXIST moves on to the next counter. After 100 taken names the call fails with
        // EEXIST.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

fs::path SaveTarget(const fs::path &path) {
    // An empty path or one ending in a separator has no file name and is refused before anything
    // is looked at.
    if (path.empty() || !path.has_filename()) throw SaveError(SaveProblem::NoFileName, path, "no file name is given");
    fs::path file = path;
    for (int hops = 0;; ++hops) {
        struct stat status {};
        // The walk ends at the first entry that is not a link, or at one lstat cannot see, so a
        // missing end of the chain is returned as the target.
        if (::lstat(file.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return file;
        // The check comes before each readlink, so at most kMostLinks links are followed.
        if (hops == kMostLinks) refuse(SaveProblem::LinkLoop, path, "its symbolic links lead on for ever");
        // A link's st_size is the length of its text; when it is 0, 255 bytes are allowed. The
        // extra byte is there because readlink writes no terminator and the returned length is
        // used instead.
        std::vector<char> text(std::size_t(status.st_size > 0 ? status.st_size : 255) + 1);
        const ssize_t length = ::readlink(file.c_str(), text.data(), text.size());
        if (length < 0) refuse(SaveProblem::WriteFailed, file, reason(errno));
        const fs::path link(std::string(text.data(), std::size_t(length)));
        // A relative link is resolved against the folder holding that link, not the folder of the
        // original path.
        file = link.is_absolute() ? link : folderOf(file) / link;
        if (!file.has_filename()) refuse(SaveProblem::NotRegularFile, path, "its symbolic link leads to a folder");
    }
}

std::optional<SaveError> CheckSaveTarget(const fs::path &path) {
    // Catching here turns refusals from SaveTarget and statusOf into return values, so the check
    // itself never throws a SaveError.
    try {
        const fs::path file = SaveTarget(path);
        // A problem with an existing file is reported before the folder is checked; a new file
        // only has its folder checked.
        if (const std::optional<struct stat> status = statusOf(file))
            if (std::optional<SaveError> problem = existingProblem(file, *status)) return problem;
        return folderProblem(file);
    } catch (const SaveError &error) {
        return error;
    }
}

void SaveFileAtomically(const fs::path &path, std::span<const std::uint8_t> bytes) {
    const fs::path file = SaveTarget(path);
    // Whether a file was found decides the temporary's 0600 mode and whether owner and mode are
    // copied later.
    const std::optional<struct stat> old = statusOf(file);
    if (old)
        if (std::optional<SaveError> problem = existingProblem(file, *old)) throw *problem;

    std::string temporary;
    const int fd = createBeside(file, old.has_value(), temporary);
    if (fd < 0) {
        const int error = errno;
        // These open errors mean the folder cannot take a new file. Anything else, such as a full
        // disk or EEXIST after 100 attempts, is a WriteFailed.
        if (error == EACCES || error == EPERM || error == EROFS || error == ENOENT || error == ENOTDIR)
            refuse(SaveProblem::FolderNotWritable, file, besideIt(file, error));
        refuse(SaveProblem::WriteFailed, file, reason(error));
    }
    auto fail = [&](SaveProblem problem, const std::string &why) {
        ::close(fd);
        ::unlink(temporary.c_str());
        refuse(problem, file, why);
    };
    // fsync comes before the rename so the name never points at bytes that are not yet on disk.
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) fail(SaveProblem::WriteFailed, reason(errno));
    // Owner first: changing it clears the set-user and set-group bits that the mode then restores.
    if (old && (::fchown(fd, old->st_uid, old->st_gid) != 0 || ::fchmod(fd, old->st_mode & 07777) != 0))
        fail(SaveProblem::OwnerNotKept, "its owner and permissions cannot be kept: " + reason(errno));
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        refuse(SaveProblem::WriteFailed, file, reason(error));
    }
    // The rename swaps the target in one step. If it fails, the old file stays as it was and only
    // the temporary is removed.
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        refuse(SaveProblem::WriteFailed, file, reason(error));
    }
    // Makes the rename itself durable; failing here does not undo a finished save.
    if (const int folder = ::open(folderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

void SaveFileAtomically(const fs::path &path, std::string_view text) {
    // The text's bytes are viewed as bytes in place and written unchanged; no terminator is added.
    SaveFileAtomically(path, std::span(reinterpret_cast<const std::uint8_t *>(text.data()), text.size()));
}

}  // namespace platform
