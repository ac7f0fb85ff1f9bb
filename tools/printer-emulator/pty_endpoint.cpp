/*
 * Opens a pseudo-terminal pair for a printer. The master end stays here, non-blocking, for the
 * serving loop, and clients open the slave by its path. Both descriptors are closed when the
 * object goes.
 */
#include "tools/printer-emulator/pty_endpoint.h"

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "tools/printer-emulator/printer_emulator.h"

namespace emulator {

PtyEndpoint::PtyEndpoint() {
    char name[PATH_MAX] = {};
    // openpty writes the slave's path into `name`, which is why the buffer is PATH_MAX long; on
    // failure errno still holds its cause for the message.
    if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0)
        throw EmulatorError(std::string("cannot open a pseudo-terminal: ") + std::strerror(errno));
    path_ = name;
    // Raw mode: bytes pass unchanged, nothing is echoed, no line editing.
    termios settings{};
    // If the settings cannot be read, the terminal keeps its defaults and construction still
    // succeeds.
    if (::tcgetattr(slave_, &settings) == 0) {
        cfmakeraw(&settings);
        ::tcsetattr(slave_, TCSANOW, &settings);
    }
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
}

PtyEndpoint::~PtyEndpoint() {
    if (master_ >= 0) ::close(master_);
    if (slave_ >= 0) ::close(slave_);
}

}  // namespace emulator
