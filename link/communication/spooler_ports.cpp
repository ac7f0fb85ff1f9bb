#include "link/communication/spooler_ports.h"

#include "link/communication/device_uri.h"
#include "link/communication/failure.h"
#include "link/communication/fd_io.h"
#include "link/communication/tcp_port.h"

#include "platform/driver_lock.h"

#include <cups/cups.h>

namespace communication {
namespace {

struct IppResponse {
    ipp_t *message = nullptr;
    ~IppResponse() {
        if (message) ippDelete(message);
    }
};

// The queue's device URI; throws DeviceNotFound or SpoolerFailed.
std::string deviceUriOf(const std::string &queue) {
    if (queue.empty()) Fail(CommunicationError::InvalidPortName, "no installed printer is set");
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s", queue.c_str());
    ipp_t *request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    static const char *const wanted[] = {"device-uri", "printer-name"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, wanted);
    IppResponse response{cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/")};
    const ipp_status_t status = cupsLastError();
    if (status == IPP_STATUS_ERROR_NOT_FOUND)
        Fail(CommunicationError::DeviceNotFound, "the installed printer \"" + queue + "\" does not exist");
    if (!response.message || status > IPP_STATUS_OK_CONFLICTING)
        Fail(CommunicationError::SpoolerFailed,
             "the print spooler did not describe \"" + queue + "\": " + cupsLastErrorString());
    ipp_attribute_t *device = ippFindAttribute(response.message, "device-uri", IPP_TAG_URI);
    const char *text = device ? ippGetString(device, 0, nullptr) : nullptr;
    return text ? text : "";
}

// The printer's driver lock, taken before its port opens and released after it has closed.
std::unique_ptr<platform::DriverLock> claimPrinter(const std::string &queue, milliseconds claimWait) {
    auto lock = std::make_unique<platform::DriverLock>(queue, claimWait);
    if (!lock->owns()) Fail(CommunicationError::PortBusy, lock->problem());
    return lock;
}

// A port that holds its printer's driver lock for as long as it is open.
class ClaimedPort final : public Port {
public:
    ClaimedPort(std::unique_ptr<platform::DriverLock> lock, std::unique_ptr<Port> port)
        : lock_(std::move(lock)), port_(std::move(port)) {}
    size_t read(uint8_t *buffer, size_t capacity, milliseconds timeout) override {
        return port_->read(buffer, capacity, timeout);
    }
    void write(const uint8_t *data, size_t length, milliseconds stallTimeout, size_t &written) override {
        port_->write(data, length, stallTimeout, written);
    }
    void finish(milliseconds stallTimeout) override { port_->finish(stallTimeout); }

private:
    std::unique_ptr<platform::DriverLock> lock_;  // declared first: released last
    std::unique_ptr<Port> port_;
};

// Everything written while the port is open goes into one raw job, which the close completes:
// a download sent in pieces is one job, never interleaved with another program's.
class SpoolerJobPort final : public Port {
public:
    explicit SpoolerJobPort(std::string queue) : queue_(std::move(queue)) {
        deviceUriOf(queue_);  // refuses an unknown queue at open, as a device would
    }

    ~SpoolerJobPort() override {
        // A job that was never finished (a failed write, a port closed on an error) is taken back.
        if (job_ != 0) {
            cupsFinishDocument(CUPS_HTTP_DEFAULT, queue_.c_str());
            cupsCancelJob2(CUPS_HTTP_DEFAULT, queue_.c_str(), job_, 0);
        }
    }

    size_t read(uint8_t *, size_t, milliseconds) override { return 0; }

    void write(const uint8_t *data, size_t length, milliseconds, size_t &written) override {
        written = 0;
        if (job_ == 0) {
            job_ = cupsCreateJob(CUPS_HTTP_DEFAULT, queue_.c_str(), "raw data", 0, nullptr);
            if (job_ == 0) failSpooler("cannot create a job for");
            if (cupsStartDocument(CUPS_HTTP_DEFAULT, queue_.c_str(), job_, "data", CUPS_FORMAT_RAW, 1) !=
                HTTP_STATUS_CONTINUE)
                failSpooler("cannot send the job to");
        }
        if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, reinterpret_cast<const char *>(data), length) !=
            HTTP_STATUS_CONTINUE)
            failSpooler("cannot send the job to");
        written = length;
    }

    void finish(milliseconds) override {
        if (job_ == 0) return;
        const ipp_status_t status = cupsFinishDocument(CUPS_HTTP_DEFAULT, queue_.c_str());
        job_ = 0;
        if (status > IPP_STATUS_OK_CONFLICTING) failSpooler("the job was refused by");
    }

private:
    [[noreturn]] void failSpooler(const std::string &what) {
        Fail(CommunicationError::SpoolerFailed,
             what + " the installed printer \"" + queue_ + "\": " + cupsLastErrorString());
    }

    std::string queue_;
    int job_ = 0;  // the job being written, 0 before the first write and after the close
};

}  // namespace

std::unique_ptr<Port> OpenSpoolerJobPort(const std::string &queue, milliseconds claimWait) {
    if (queue.empty()) Fail(CommunicationError::InvalidPortName, "no installed printer is set");
    auto lock = claimPrinter(queue, claimWait);
    return std::make_unique<ClaimedPort>(std::move(lock), std::make_unique<SpoolerJobPort>(queue));
}

namespace {

std::unique_ptr<Port> openDeviceBehind(const std::string &queue, milliseconds claimWait) {
    const std::string uri = deviceUriOf(queue);
    std::optional<DeviceTarget> target = DeviceTargetForUri(uri);
    if (!target)
        Fail(CommunicationError::UnsupportedDevice,
             "replies from the installed printer \"" + queue + "\" cannot be read: its device \"" + uri +
                 "\" is not a network socket, serial port or attached USB or parallel printer");
    switch (target->kind) {
    case DeviceTarget::Network: return ConnectTcp(target->host, target->port);
    case DeviceTarget::Serial: return OpenSerialPort(target->serial, claimWait);
    case DeviceTarget::DeviceFile: break;
    }
    return std::make_unique<FdPort>(OpenDevice(target->path, "printer device " + target->path, claimWait),
                                    FdTraits{"printer device " + target->path, false, false});
}

}  // namespace

std::unique_ptr<Port> OpenSpoolerDevice(const std::string &queue, milliseconds claimWait) {
    if (queue.empty()) Fail(CommunicationError::InvalidPortName, "no installed printer is set");
    // The driver lock comes first; the device itself is then free unless a program that does
    // not know the lock holds it.
    auto lock = claimPrinter(queue, claimWait);
    return std::make_unique<ClaimedPort>(std::move(lock), openDeviceBehind(queue, claimWait));
}

}  // namespace communication
