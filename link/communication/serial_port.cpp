#include "link/communication/serial_port.h"

#include "link/communication/device_names.h"
#include "link/communication/failure.h"
#include "link/communication/fd_io.h"
#include "link/serial_speeds.h"

#include <sys/ioctl.h>
#include <termios.h>

#include <thread>

namespace communication {
namespace {

struct Speed {
    int rate;
    speed_t code;
};

// The terminal interface's code of every speed the port settings allow (link/serial_speeds.h).
constexpr Speed kSpeeds[] = {
    {50, B50}, {75, B75}, {110, B110}, {134, B134}, {150, B150}, {200, B200}, {300, B300},
    {600, B600}, {1200, B1200}, {1800, B1800}, {2400, B2400}, {4800, B4800}, {9600, B9600},
    {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200}, {230400, B230400},
    {460800, B460800}, {500000, B500000}, {576000, B576000}, {921600, B921600},
    {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000}, {2000000, B2000000},
    {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000},
};
static_assert(std::size(kSpeeds) == printer_link::kSerialSpeeds.size());

// "serial port COM1 (/dev/ttyS0)": the port as the user named it, for every message.
std::string described(const SerialSettings &settings) {
    return "serial port " + PortShown(settings.name, settings.device);
}

speed_t speedCode(int rate, const std::string &port) {
    for (const Speed &speed : kSpeeds)
        if (speed.rate == rate) return speed.code;
    Fail(CommunicationError::ConfigureFailed,
         std::to_string(rate) + " bits per second is not a speed " + port + " can be set to");
}

tcflag_t characterSize(int dataBits, const std::string &port) {
    switch (dataBits) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    case 8: return CS8;
    }
    Fail(CommunicationError::ConfigureFailed, std::to_string(dataBits) + " data bits are not possible on " + port);
}

void applySettings(int fd, const SerialSettings &settings) {
    const std::string port = described(settings);
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0)
        FailWithErrno(CommunicationError::ConfigureFailed, PortShown(settings.name, settings.device) + " is not a serial port");
    ::cfmakeraw(&tio);
    const speed_t speed = speedCode(settings.baudRate, port);
    ::cfsetispeed(&tio, speed);
    ::cfsetospeed(&tio, speed);
    tio.c_cflag &= ~(CSIZE | CSTOPB | PARENB | PARODD | CMSPAR | CRTSCTS);
    tio.c_cflag |= CLOCAL | CREAD | characterSize(settings.dataBits, port);
    tio.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK);
    switch (settings.stopBits) {
    case 0: break;
    case 1:
    case 2: tio.c_cflag |= CSTOPB; break;
    default: Fail(CommunicationError::ConfigureFailed, "stop-bit code " + std::to_string(settings.stopBits) + " is not 0, 1 or 2");
    }
    switch (settings.parity) {
    case 0: break;
    case 1: tio.c_cflag |= PARENB | PARODD; break;
    case 2: tio.c_cflag |= PARENB; break;
    case 3: tio.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case 4: tio.c_cflag |= PARENB | CMSPAR; break;
    default: Fail(CommunicationError::ConfigureFailed, "parity code " + std::to_string(settings.parity) + " is not 0 to 4");
    }
    switch (settings.flowControl) {
    case 0:
    case 3: break;
    case 1: tio.c_cflag |= CRTSCTS; break;
    case 2:
        tio.c_iflag |= IXON | IXOFF;
        tio.c_cc[VSTART] = 0x11;
        tio.c_cc[VSTOP] = 0x13;
        break;
    default: Fail(CommunicationError::ConfigureFailed, "flow-control code " + std::to_string(settings.flowControl) + " is not 0 to 3");
    }
    // Reads never block in the driver; the time-outs are applied around them.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (::tcsetattr(fd, TCSANOW, &tio) != 0)
        FailWithErrno(CommunicationError::ConfigureFailed, "cannot set the line settings of " + port);
    // tcsetattr succeeds when any of the settings took, and drivers drop what they cannot do
    // (mark/space parity, hardware flow control). Character size and the parity switch are not
    // checked: pseudo-terminals always report 8 bits without parity.
    termios applied{};
    const tcflag_t checked = CSTOPB | PARODD | CMSPAR | CRTSCTS;
    if (::tcgetattr(fd, &applied) != 0 || ::cfgetospeed(&applied) != speed ||
        (applied.c_cflag & checked) != (tio.c_cflag & checked))
        Fail(CommunicationError::ConfigureFailed, port + " does not accept these line settings");
    // Modem lines are best effort: pseudo-terminals and some adapters have none.
    int lines = TIOCM_DTR | (settings.flowControl == 1 ? TIOCM_RTS : 0);
    ::ioctl(fd, TIOCMBIS, &lines);
}

class SerialPort final : public FdPort {
public:
    SerialPort(FileDescriptor fd, const std::string &port)
        : FdPort(std::move(fd), FdTraits{port, false, false}), port_(port) {}

    // A write only hands bytes to the driver, which may hold seconds of them on a slow line.
    // Before the port closes they must leave: wait while the queue keeps moving, and fail when
    // the printer stops taking data for the stall time-out, naming how much was never sent.
    void finish(milliseconds stallTimeout) override {
        int queued = 0, before = -1;
        auto deadline = std::chrono::steady_clock::now() + stallTimeout;
        while (::ioctl(fd(), TIOCOUTQ, &queued) == 0 && queued > 0) {
            if (queued != before) deadline = std::chrono::steady_clock::now() + stallTimeout;
            if (std::chrono::steady_clock::now() >= deadline)
                Fail(CommunicationError::WriteTimedOut,
                     port_ + " took no data for " + std::to_string(stallTimeout.count()) + " ms; " +
                         std::to_string(queued) + " bytes were not sent");
            before = queued;
            std::this_thread::sleep_for(milliseconds(5));
        }
        drained_ = true;
    }

    // Closing waits in the driver until the last bytes are on the line. Only output that the
    // printer refused to take (finish failed, or was never reached) is discarded, so that a
    // line held by flow control does not keep the close waiting for the driver's long delay.
    ~SerialPort() override {
        if (!drained_) ::tcflush(fd(), TCOFLUSH);
        // A terminal stays exclusive after this close while any other descriptor keeps it
        // open (a pseudo-terminal's other side); the next program must be able to open it.
        ::ioctl(fd(), TIOCNXCL);
    }

private:
    std::string port_;
    bool drained_ = false;
};

}  // namespace

std::unique_ptr<Port> OpenSerialPort(const SerialSettings &settings, milliseconds claimWait) {
    const std::string port = described(settings);
    FileDescriptor fd = OpenDevice(settings.device, port, claimWait);
    // Serial ports are not shared between programs (the superuser may still open it).
    ::ioctl(fd.get(), TIOCEXCL);
    applySettings(fd.get(), settings);
    return std::make_unique<SerialPort>(std::move(fd), port);
}

}  // namespace communication
