/*
 * Serves one client stream. `advance` reads what has arrived into `pending_`, runs the language
 * over it through the `Commands` device, writes the replies that are due, and plays the printer's
 * fault, which it fetches from the core on every call so that a newly set fault acts at once.
 * Replies go through `queueReply` into a queue of `Outgoing` entries, each with a due time.
 * `flush` writes them in order and then writes babble filler once the queue is empty. `interest`
 * tells the loop what to wait for next: reading unless a hold-off is running, writing when the
 * last write found no room, or a time for the next due reply, babble chunk or the end of a
 * hold-off. Parsing is incremental: `needAtLeast_` holds the language back until enough bytes have
 * arrived, and `skip_` drops bytes the language asked to pass over.
 */
#include "tools/printer-emulator/connection.h"

#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace emulator {
namespace {

// Size of the shared read buffer, so one `advance` call reads at most 64 KiB.
constexpr size_t kReadChunk = 64 * 1024;
// Babble writes 512 bytes and then pauses 2 ms, which is at most about 256,000 bytes a second.
constexpr size_t kBabbleChunk = 512;
constexpr auto kBabblePause = std::chrono::milliseconds(2);
// These are the XON (DC1) and XOFF (DC3) flow-control characters.
constexpr char kXon = 0x11;
constexpr char kXoff = 0x13;

}  // namespace

// Repeats a 64-byte line of 62 '#' followed by CR LF, starting at `offset` modulo 64, so calls
// with an advancing offset continue the pattern without a seam; for example, offset 62 with length
// 3 gives "\r\n#".
std::string fillerBytes(size_t offset, size_t length) {
    static const std::string line = std::string(62, '#') + "\r\n";
    std::string bytes;
    bytes.reserve(length);
    for (size_t i = 0; i < length; ++i) bytes.push_back(line[(offset + i) % line.size()]);
    return bytes;
}

// The Device the language acts on: the printer's core, with replies queued on this
// connection.
class Connection::Commands : public Device {
public:
    Commands(Connection &connection, PrinterCore &core) : connection_(connection), core_(core) {}

    // Replies go through the connection rather than the core, so the NoAnswer, LongReply, Slow and
    // BabbleAfterQuery faults can act on them.
    void reply(std::string bytes) override { connection_.queueReply(std::move(bytes)); }
    bool store(Memory memory, StoredObject object) override { return core_.store(memory, std::move(object)); }
    void reject(std::string object, std::string reason) override { core_.reject(std::move(object), std::move(reason)); }
    size_t remove(Memory memory, std::string_view pattern, ObjectGroup group) override {
        return core_.remove(memory, pattern, group);
    }
    void format(Memory memory) override { core_.format(memory); }
    std::vector<ListedObject> list(Memory memory) const override { return core_.list(memory); }
    uint64_t freeBytes(Memory memory) const override { return core_.freeBytes(memory); }
    uint64_t room(Memory memory, std::string_view name, ObjectKind kind) const override {
        return core_.room(memory, name, kind);
    }
    std::optional<Memory> locate(std::string_view name, ObjectGroup group, std::optional<Memory> preferred) const override {
        return core_.locate(name, group, preferred);
    }
    std::vector<std::string> names(ObjectGroup group) const override { return core_.names(group); }
    PrinterState state() const override { return core_.state(); }
    void print(LabelJob job) override { core_.print(std::move(job)); }

private:
    Connection &connection_;
    PrinterCore &core_;
};

// `device_` holds a reference to this connection, and `stream_` identifies this connection's bytes
// when they are passed to `core_.received`.
Connection::Connection(int fd, Channel channel, PrinterCore &core, const Language &language, StreamLog::File *log)
    : fd_(fd), channel_(channel), core_(core), language_(language), log_(log),
      device_(std::make_unique<Commands>(*this, core)), stream_(core.openStream()) {}

Connection::~Connection() = default;

std::optional<Connection::End> Connection::advance(bool readable, bool hangup) {
    Fault fault = core_.fault();
    // Checked before reading, so a connection already at its drop limit ends without taking
    // another byte.
    if (fault.kind == Fault::Kind::DropAfter && received_ >= fault.bytes) return End::Dropped;
    if (inputOpen_ && !holdingOff(fault) && (readable || hangup)) {
        // One buffer serves every connection of the loop's thread.
        thread_local std::string buffer(kReadChunk, '\0');
        size_t want = buffer.size();
        // Caps the read so that `received_` lands exactly on the limit; with drop-after=100 and 90
        // bytes already received, at most 10 bytes are read.
        if (fault.kind == Fault::Kind::DropAfter) want = size_t(std::min<uint64_t>(want, fault.bytes - received_));
        // Caps the read at the next hold point; with 65536 bytes between holds and 65000 taken, at
        // most 536 bytes are read.
        if (fault.kind == Fault::Kind::HoldOff) want = size_t(std::min<uint64_t>(want, fault.bytes - takenSinceHold_));
        const ssize_t n = ::read(fd_, buffer.data(), want);
        if (n > 0) {
            take(std::string_view(buffer.data(), size_t(n)));
        } else if (n == 0) {
            // End of input: the final parse runs with `endOfStream` set, so a command still
            // waiting for bytes is rejected rather than kept.
            inputOpen_ = false;
            parse(true);
        } else if (errno != EAGAIN && errno != EINTR) {
            // EAGAIN and EINTR leave the connection open; any other read error ends it.
            return End::Failed;
        }
        // Fetched again so that the flush and the checks below use the fault as it stands after
        // the bytes were handled.
        fault = core_.fault();
    }
    if (!flush(fault)) return End::Failed;
    // Checked again after flushing, so the replies that were due still go out before the drop.
    if (fault.kind == Fault::Kind::DropAfter && received_ >= fault.bytes) return End::Dropped;
    // The connection ends once input is closed and nothing is left to write or babble; a hangup
    // ends it even with replies still queued.
    if (!inputOpen_ && ((outgoing_.empty() && !babbling(fault)) || hangup)) return End::PeerClosed;
    return std::nullopt;
}

Connection::Interest Connection::interest() const {
    Interest interest;
    // No reads while a hold-off runs, so the peer's buffers fill up as they would on a stalled
    // printer.
    interest.read = inputOpen_ && !holdUntil_;
    interest.write = writeBlocked_;
    // While a write is blocked, the loop waits for the descriptor to become writable instead of
    // waking on a timer.
    if (!writeBlocked_) {
        if (!outgoing_.empty()) interest.wakeAt = outgoing_.front().due;
        else if (babbling(core_.fault())) interest.wakeAt = nextBabble_;
    }
    // The end of a hold-off wins when it comes before any other wake time.
    if (holdUntil_ && (!interest.wakeAt || *holdUntil_ < *interest.wakeAt)) interest.wakeAt = holdUntil_;
    return interest;
}

bool Connection::holdingOff(const Fault &fault) {
    // Under any other fault, a running hold ends and an outstanding XOFF is answered with XON.
    if (fault.kind != Fault::Kind::HoldOff) {
        if (xoffSent_) sendFlowByte(kXon);
        holdUntil_.reset();
        return false;
    }
    if (holdUntil_) {
        if (Clock::now() < *holdUntil_) return true;
        // The hold has expired. The count restarts, so the next hold comes after another
        // `fault.bytes` bytes.
        if (xoffSent_) sendFlowByte(kXon);
        holdUntil_.reset();
        takenSinceHold_ = 0;
        return false;
    }
    if (takenSinceHold_ < fault.bytes) return false;
    // For example, hold-off=2s@65536 stops reading for 2 s after each 65536 bytes.
    holdUntil_ = Clock::now() + fault.delay;
    // A client that asked its terminal for XON/XOFF is told to stop; any other finds the
    // terminal's buffers full once the printer stops reading.
    termios settings{};
    if (channel_ == Channel::Terminal && ::tcgetattr(fd_, &settings) == 0 && (settings.c_iflag & IXON))
        sendFlowByte(kXoff);
    return true;
}

void Connection::sendFlowByte(char byte) {
    // One byte into an empty direction of the terminal; a lost one is what a real line risks too.
    [[maybe_unused]] const ssize_t n = write(&byte, 1);
    // Only an XOFF marks the flow as stopped, so XON is sent at most once per XOFF.
    xoffSent_ = byte == kXoff;
}

void Connection::take(std::string_view bytes) {
    // Every byte counts toward the drop and hold-off limits and is logged, including bytes that
    // `skip_` then discards.
    received_ += bytes.size();
    takenSinceHold_ += bytes.size();
    core_.received(stream_, bytes);
    if (log_) log_->append(bytes);

    size_t used = 0;
    // A skip left over from the last parse drops its bytes here, before they are ever stored.
    if (skip_ > 0) {
        used = size_t(std::min<uint64_t>(skip_, bytes.size()));
        skip_ -= used;
    }
    pending_.append(bytes.substr(used));
    // Parsing waits until the unused bytes reach `needAtLeast_`, so the language is not rerun over
    // a partial command on every small read; with a need of 10, 4 bytes held and 3 read, no parse
    // runs.
    if (pending_.size() - pendingStart_ >= needAtLeast_) parse(false);
}

void Connection::parse(bool endOfStream) {
    // Runs the language over the unused bytes from `pendingStart_` on, one command per pass.
    while (pendingStart_ < pending_.size()) {
        const std::string_view input = std::string_view(pending_).substr(pendingStart_);
        if (skip_ > 0) {
            const size_t dropped = size_t(std::min<uint64_t>(skip_, input.size()));
            skip_ -= dropped;
            pendingStart_ += dropped;
            continue;
        }
        const Parsed parsed = language_.parse(input, endOfStream, *device_);
        if (parsed.waiting()) {
            if (endOfStream) {
                // At end of stream a partial command can never complete, so it is rejected and its
                // bytes are discarded.
                core_.reject("", "the stream ended inside a command; " + std::to_string(input.size()) + " bytes unused");
                pendingStart_ = pending_.size();
            } else {
                // Needs at least one byte more than is present, so progress is made even when the
                // language asks for less; with 5 bytes held and a need of 3, the next parse waits
                // for 6.
                needAtLeast_ = std::max(parsed.needAtLeast, input.size() + 1);
            }
            break;
        }
        // `consumed` is clamped to the input, so `pendingStart_` never passes the end; `skip_`
        // covers bytes that have not arrived yet.
        pendingStart_ += std::min(parsed.consumed, input.size());
        skip_ = parsed.skip;
        needAtLeast_ = 0;
    }
    // Keep the unused bytes only.
    if (pendingStart_ == pending_.size()) {
        pending_.clear();
        pendingStart_ = 0;
    } else if (pendingStart_ > pending_.size() / 2) {
        pending_.erase(0, pendingStart_);
        pendingStart_ = 0;
    }
}

void Connection::queueReply(std::string bytes) {
    const Fault fault = core_.fault();
    // Under NoAnswer the reply is dropped entirely.
    if (fault.kind == Fault::Kind::NoAnswer) return;
    // Short replies are padded with filler up to the fault's length; with long-reply=2048, a
    // 10-byte reply gets 2038 filler bytes. Longer replies are left as they are.
    if (fault.kind == Fault::Kind::LongReply && bytes.size() < fault.bytes)
        bytes += fillerBytes(0, size_t(fault.bytes) - bytes.size());
    Outgoing out;
    out.bytes = std::move(bytes);
    // Under Slow, the reply waits the fault's delay before it is written.
    out.due = Clock::now() + (fault.kind == Fault::Kind::Slow ? fault.delay : std::chrono::milliseconds(0));
    out.startsBabble = fault.kind == Fault::Kind::BabbleAfterQuery;
    outgoing_.push_back(std::move(out));
}

bool Connection::babbling(const Fault &fault) const {
    // Babble runs from the start; BabbleAfterQuery runs only after a reply flagged `startsBabble`
    // has been written in full.
    return fault.kind == Fault::Kind::Babble || (fault.kind == Fault::Kind::BabbleAfterQuery && babbleStarted_);
}

bool Connection::flush(const Fault &fault) {
    const auto now = Clock::now();
    writeBlocked_ = false;
    // EAGAIN and EINTR mean the client is still there, so the result is true; only EAGAIN makes
    // the loop wait for writability.
    auto blocked = [this] {
        writeBlocked_ = errno == EAGAIN;
        return errno == EAGAIN || errno == EINTR;
    };
    // Replies go out in queue order, so one that is not yet due holds back every reply after it.
    while (!outgoing_.empty() && outgoing_.front().due <= now) {
        Outgoing &front = outgoing_.front();
        const ssize_t n = write(front.bytes.data() + front.sent, front.bytes.size() - front.sent);
        if (n < 0) return blocked();
        front.sent += size_t(n);
        // A partial write keeps the rest of the reply and waits until the descriptor is writable
        // again.
        if (front.sent < front.bytes.size()) {
            writeBlocked_ = true;
            return true;
        }
        if (front.startsBabble) babbleStarted_ = true;
        outgoing_.pop_front();
        core_.replySent();
    }
    // Filler is written only when no reply is queued, so replies are never mixed with it. The
    // offset advances by the bytes actually written, so the next chunk continues the pattern.
    if (outgoing_.empty() && babbling(fault) && nextBabble_ <= now) {
        const std::string chunk = fillerBytes(babbleOffset_, kBabbleChunk);
        const ssize_t n = write(chunk.data(), chunk.size());
        if (n < 0) return blocked();
        babbleOffset_ += size_t(n);
        nextBabble_ = now + kBabblePause;
    }
    return true;
}

ssize_t Connection::write(const char *data, size_t size) {
    // MSG_NOSIGNAL turns a closed peer into an EPIPE error instead of SIGPIPE; the terminal uses a
    // plain write.
    if (channel_ == Channel::Socket) return ::send(fd_, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    return ::write(fd_, data, size);
}

}  // namespace emulator
