#include "platform/driver_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace platform {
namespace {

// Opens the lock file for flock, creating it readable by everyone when it is missing. An
// existing file is never opened with O_CREAT: in a sticky world-writable folder the kernel
// refuses that for a file another user created (fs.protected_regular).
int openLockFile(const std::filesystem::path &path) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd >= 0 || errno != ENOENT) return fd;
        fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd >= 0) {
            ::fchmod(fd, 0644);  // whatever the umask, others may open it to take their turn
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

}  // namespace

std::string DriverLock::mutexName(std::string_view printer) {
    return "Mutex_ZANO_USB_DRIVER_" + std::string(printer);
}

std::filesystem::path DriverLock::folder() {
    std::error_code error;
    if (std::filesystem::is_directory("/run/lock", error)) return "/run/lock";
    return std::filesystem::temp_directory_path(error);
}

std::filesystem::path DriverLock::file(std::string_view printer) {
    std::string name = mutexName(printer);
    for (char &c : name)
        if (c == '/' || c == '\0') c = '_';
    return folder() / (name + ".lock");
}

DriverLock::DriverLock(std::string_view printer, std::chrono::milliseconds wait) {
    const std::filesystem::path path = file(printer);
    fd_ = openLockFile(path);
    if (fd_ < 0) {
        problem_ = "cannot open the lock file " + path.string() + ": " + std::strerror(errno);
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            owns_ = true;
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            problem_ = "cannot lock " + path.string() + ": " + std::strerror(errno);
            return;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            problem_ = "the printer \"" + std::string(printer) + "\" is in use by another program (" +
                       mutexName(printer) + ")";
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

DriverLock::~DriverLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace platform
