#include "beaconry/core/port_exchange.h"

#include <array>
#include <thread>

#include "link/communication/communication.h"

namespace beaconry {
namespace {

// Time-outs of the library count in units of 10 ms.
int units(std::chrono::milliseconds time) { return int(time.count() / 10); }

// Waits out the reply pause in short steps so that a stop is noticed.
bool pauseFor(std::chrono::milliseconds pause, const std::atomic<bool> &stop) {
    const auto end = Clock::now() + pause;
    while (Clock::now() < end) {
        if (stop.load()) return false;
        std::this_thread::sleep_for(std::min<Clock::duration>(std::chrono::milliseconds(10), end - Clock::now()));
    }
    return true;
}

constexpr int kStaleReads = 4;  // a babbling printer is not drained for ever

}  // namespace

PollOutcome ExchangeThroughLibrary(const PollTarget &target, const std::atomic<bool> &stop) {
    const auto started = Clock::now();
    PollOutcome outcome;
    const auto finish = [&](PollOutcome result) {
        result.duration = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
        return result;
    };
    const std::string_view query = StatusQueryFor(target);
    if (query.empty()) return finish({PollResult::Offline, {}, "the printer has no command language", {}});

    CCommunicationFactory factory;
    CCommunicationProtocol *protocol = nullptr;
    try {
        protocol = factory.CreateFacory(target.port);
        // Before Open the write time-out is how long a port that another program holds is
        // waited for: the installed printer's turn, never a device in someone's download.
        const int claim = target.kind == RowKind::Installed ? units(kDriverLockWait) : 0;
        protocol->SetTimeouts(claim, claim);
        protocol->Open(target.port);

        std::array<unsigned char, kReplyCapacity> buffer{};
        std::size_t count = 0;
        protocol->SetTimeouts(0, units(kWriteTimeout));
        for (int i = 0; i < kStaleReads; ++i) {
            protocol->Read(buffer.data(), buffer.size(), count);
            if (count == 0) break;
        }

        protocol->SetTimeouts(units(kReadTimeout), units(kWriteTimeout));
        std::size_t written = 0;
        protocol->Write(reinterpret_cast<const unsigned char *>(query.data()), query.size(), written);
        if (!pauseFor(kReplyPause, stop)) {
            protocol->Close();
            return finish({PollResult::Offline, {}, "the monitor stopped", {}});
        }
        protocol->Read(buffer.data(), buffer.size(), count);
        protocol->Close();
        if (count == 0) return finish({PollResult::Offline, {}, "the printer sent no reply", {}});
        return finish({PollResult::Reply, std::string(reinterpret_cast<const char *>(buffer.data()), count), {}, {}});
    } catch (const CommunicationException &error) {
        try {
            if (protocol) protocol->Close();
        } catch (const CommunicationException &) {
        }
        return finish({PollResult::Offline, {}, error.what(), {}});
    }
}

}  // namespace beaconry
