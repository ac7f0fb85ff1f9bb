// The lock that printer drivers and the programs share for one installed printer: a named
// mutex "Mutex_ZANO_USB_DRIVER_" + printer name, kept as a lock file of that name in one folder
// that every user and program on the machine sees (/run/lock), locked with flock. Whoever holds
// it talks to the printer; the others wait their turn or give up.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

class DriverLock {
public:
    // Takes the lock of the installed printer `printer`, waiting at most `wait` while another
    // process holds it. owns() tells whether it was taken.
    DriverLock(std::string_view printer, std::chrono::milliseconds wait);
    ~DriverLock();  // releases the lock
    DriverLock(const DriverLock &) = delete;
    DriverLock &operator=(const DriverLock &) = delete;

    bool owns() const { return owns_; }
    // Why the lock was not taken ("held by another program", or the file's error); empty when owned.
    const std::string &problem() const { return problem_; }

    // The mutex name of a printer and the folder and file that stand for it.
    static std::string mutexName(std::string_view printer);
    static std::filesystem::path folder();
    static std::filesystem::path file(std::string_view printer);

private:
    int fd_ = -1;
    bool owns_ = false;
    std::string problem_;
};

}  // namespace platform
