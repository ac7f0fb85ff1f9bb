/*
 * Reads, writes and opens non-blocking descriptors under deadlines measured on the steady clock.
 * ReadWithin and WriteWithin loop between one system call and a poll wait, with a short pause
 * whenever poll claimed readiness that the next call did not bear out. OpenDevice repeats open
 * plus a non-blocking flock until it holds the device or claimWait runs out. FdPort joins these:
 * read and write pass its FdTraits to the loops, and read remembers when a stream peer has closed.
 */
#include "link/communication/fd_io.h"

#include "link/communication/failure.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

namespace communication {
namespace {

using Clock = std::chrono::steady_clock;

// Pause between attempts when poll reported readiness that the next call did not confirm.
constexpr milliseconds kRetryPause{10};

// Milliseconds left before deadline, for poll's int argument: 250 ms ahead gives 250, a past
// deadline gives 0, and values above 2^30 are capped so the narrowing cannot overflow.
int remainingMs(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
    return left <= 0 ? 0 : int(std::min<long long>(left, 1 << 30));
}

// Waits for events; true when poll says they (or a hang-up or error) happened.
bool waitFor(int fd, short events, int timeoutMs) {
    pollfd entry{fd, events, 0};
    int ready;
    // A signal that interrupts the wait restarts it with the full timeoutMs, so the wait can last
    // longer than asked.
    do ready = ::poll(&entry, 1, timeoutMs);
    while (ready < 0 && errno == EINTR);
    return ready > 0;
}

void pauseUntil(Clock::time_point deadline) {
    // Sleeps 10 ms, or less when the deadline is nearer, so a pause never carries past the
    // deadline.
    std::this_thread::sleep_for(std::min<milliseconds>(kRetryPause, milliseconds(remainingMs(deadline))));
}

}  // namespace

FileDescriptor::~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
}

FileDescriptor &FileDescriptor::operator=(FileDescriptor &&other) noexcept {
    // Self-move is skipped, otherwise the descriptor would be closed and then kept as if it were
    // still open.
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.release();
    }
    return *this;
}

size_t ReadWithin(int fd, uint8_t *buffer, size_t capacity, milliseconds timeout, const FdTraits &traits) {
    // With no room the descriptor is not touched at all.
    if (capacity == 0) return 0;
    const Clock::time_point deadline = Clock::now() + timeout;
    bool pollSaidReady = false;
    for (;;) {
        ssize_t n = ::read(fd, buffer, capacity);
        if (n > 0) return size_t(n);
        // Without zeroReadIsEnd a read of 0 bytes counts as "nothing yet" and the loop goes on
        // waiting.
        if (n == 0 && traits.zeroReadIsEnd) return 0;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            FailWithErrno(CommunicationError::ReadFailed, "cannot read from " + traits.what);
        // The deadline is checked only after a read, so a zero timeout still makes one attempt
        // before returning 0.
        if (remainingMs(deadline) == 0) return 0;
        // Readiness reported last round gave no data, so the loop pauses instead of spinning on a
        // poll that returns at once.
        if (pollSaidReady) pauseUntil(deadline);
        pollSaidReady = waitFor(fd, POLLIN, remainingMs(deadline));
    }
}

void WriteWithin(int fd, const uint8_t *data, size_t length, milliseconds stallTimeout, const FdTraits &traits,
                 size_t &sent) {
    sent = 0;
    Clock::time_point deadline = Clock::now() + stallTimeout;
    bool pollSaidReady = false;
    while (sent < length) {
        // Sockets go through send so that MSG_NOSIGNAL turns a closed peer into an EPIPE error
        // instead of a signal.
        ssize_t n = traits.isSocket ? ::send(fd, data + sent, length - sent, MSG_NOSIGNAL)
                                    : ::write(fd, data + sent, length - sent);
        if (n > 0) {
            sent += size_t(n);
            // Each accepted chunk restarts the stall deadline: a slow but steady descriptor never
            // times out, while one that takes nothing for stallTimeout throws.
            deadline = Clock::now() + stallTimeout;
            pollSaidReady = false;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            FailWithErrno(CommunicationError::WriteFailed, "cannot write to " + traits.what);
        // The caller knows how much of its whole stream `sent` stands for; the message does not.
        if (remainingMs(deadline) == 0)
            Fail(CommunicationError::WriteTimedOut,
                 traits.what + " accepted no data for " + std::to_string(stallTimeout.count()) + " ms");
        if (pollSaidReady) pauseUntil(deadline);
        pollSaidReady = waitFor(fd, POLLOUT, remainingMs(deadline));
    }
}

namespace {

// The device opened, or -1 with errno set.
int openOnce(const std::string &path) {
    const int flags = O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    // O_NONBLOCK keeps open from hanging on the device and leaves the descriptor non-blocking for
    // ReadWithin and WriteWithin.
    int fd = ::open(path.c_str(), O_RDWR | flags);
    // Some printer devices only take data; such a port then reads nothing.
    if (fd < 0 && (errno == EACCES || errno == EINVAL || errno == EROFS || errno == EPERM))
        fd = ::open(path.c_str(), O_WRONLY | flags);
    return fd;
}

}  // namespace

FileDescriptor OpenDevice(const std::string &path, const std::string &what, milliseconds claimWait) {
    const Clock::time_point deadline = Clock::now() + claimWait;
    for (;;) {
        FileDescriptor fd(openOnce(path));
        // EBUSY: a serial port that another program opened exclusively.
        if (fd.get() < 0 && errno != EBUSY) {
            CommunicationError code = (errno == ENOENT || errno == ENXIO || errno == ENODEV)
                                          ? CommunicationError::DeviceNotFound
                                          : CommunicationError::OpenFailed;
            FailWithErrno(code, "cannot open " + what);
        }
        if (fd.get() >= 0) {
            // The lock is non-blocking; EWOULDBLOCK means another holder, so fd is closed at the
            // end of the iteration and the open is tried again.
            if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) return fd;
            if (errno != EWOULDBLOCK && errno != EINTR) FailWithErrno(CommunicationError::OpenFailed, "cannot lock " + what);
        }
        // Both a busy open and a held lock end here as PortBusy once claimWait is used up.
        if (remainingMs(deadline) == 0)
            Fail(CommunicationError::PortBusy, what + " is in use by another program");
        pauseUntil(deadline);
    }
}

size_t FdPort::read(uint8_t *buffer, size_t capacity, milliseconds timeout) {
    // ended_ stays set once the peer has closed, and a write-only descriptor has nothing to read,
    // so both return 0 at once.
    if (ended_ || (::fcntl(fd(), F_GETFL) & O_ACCMODE) == O_WRONLY) return 0;
    size_t n = ReadWithin(fd(), buffer, capacity, timeout, traits_);
    if (n == 0 && traits_.zeroReadIsEnd) {
        // Tell a quiet peer from one that closed: only the latter stays readable with no data.
        uint8_t probe;
        // A peek returns 0 only after the peer's orderly close; a quiet but open connection gives
        // -1 with EAGAIN, which leaves ended_ false.
        ended_ = ::recv(fd(), &probe, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
    }
    return n;
}

void FdPort::write(const uint8_t *data, size_t length, milliseconds stallTimeout, size_t &written) {
    WriteWithin(fd(), data, length, stallTimeout, traits_, written);
}

}  // namespace communication
