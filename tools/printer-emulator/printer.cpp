// The emulated printer and the fleet: their records, and their transports served on a loop
// of their own (a printer alone) or on one loop shared by the fleet.
#include <mutex>

#include "tools/printer-emulator/event_loop.h"
#include "tools/printer-emulator/graphic_decoding.h"
#include "tools/printer-emulator/language.h"
#include "tools/printer-emulator/printer_core.h"
#include "tools/printer-emulator/printer_emulator.h"
#include "tools/printer-emulator/station.h"
#include "tools/printer-emulator/stream_log.h"

namespace emulator {
namespace {

// Turns a null from makeLanguage into an error listing every supported language, separated by
// commas.
std::unique_ptr<Language> languageFor(const std::string &name) {
    std::unique_ptr<Language> language = makeLanguage(name);
    if (!language) {
        std::string known;
        for (const std::string &each : supportedLanguages()) known += (known.empty() ? "" : ", ") + each;
        throw EmulatorError("unknown printer language \"" + name + "\" (known: " + known + ")");
    }
    return language;
}

// Refuses a state holding any condition the language cannot report, naming the first such
// condition.
void checkState(const Language &language, const PrinterState &state) {
    for (Condition condition : state.conditions())
        if (!language.canReport(condition))
            throw EmulatorError(std::string(language.name()) + " printers cannot report the state " +
                                std::string(conditionName(condition)));
}

// The faults Refuse and DropAfter are refused on a Pty transport; every other pairing passes.
void checkFault(Options::Transport transport, const Fault &fault) {
    if (transport == Options::Transport::Pty && (fault.kind == Fault::Kind::Refuse || fault.kind == Fault::Kind::DropAfter))
        throw EmulatorError("the fault " + fault.name() + " needs a TCP printer");
}

// Where the printers made from these options (a fleet's, all of them) write their labels and
// received streams: nowhere, unless the options name folders.
struct Outputs {
    std::shared_ptr<LabelFiles> labels;
    std::shared_ptr<StreamLog> streams;
};

// One LabelFiles and one StreamLog are made per call, so a fleet that calls this once shares them
// among all its printers.
Outputs outputsFor(const Options &options) {
    return {options.renderDir.empty() ? nullptr : std::make_shared<LabelFiles>(options.renderDir),
            options.logDir.empty() ? nullptr : std::make_shared<StreamLog>(options.logDir)};
}

// The options as checked before anything is opened.
const Options &checked(const Options &options, const Language &language) {
    // Returns its argument so it can run inside core_'s initializer, before the PrinterCore and
    // Station exist. A label must be 1 to 65535 dots each way and no more than
    // Picture::kLargestDots in all.
    if (options.labelWidth == 0 || options.labelHeight == 0 || options.labelWidth > 65535 || options.labelHeight > 65535 ||
        uint64_t(options.labelWidth) * options.labelHeight > Picture::kLargestDots)
        throw EmulatorError("a label of " + std::to_string(options.labelWidth) + " x " +
                            std::to_string(options.labelHeight) + " dots is not one this printer prints");
    checkState(language, options.state);
    checkFault(options.transport, options.fault);
    return options;
}

}  // namespace

// Holds one printer: its options, its language, a PrinterCore with its records, and a Station
// serving its transport on a loop it may share. Members are built in declaration order, so
// language_ exists before core_'s initializer reads it, and station_ exists before address_ and
// port_ are read from it.
class Printer::Impl {
public:
    // Serves on `loop`, which the caller starts; `ownsLoop` stops it with the printer.
    Impl(const Options &options, uint16_t port, size_t index, std::shared_ptr<EventLoop> loop, bool ownsLoop,
         const Outputs &outputs)
        : options_(options), language_(languageFor(options.language)),
          core_(checked(options, *language_), index, outputs.labels), loop_(std::move(loop)), ownsLoop_(ownsLoop),
          station_(*loop_, options, port, core_, *language_, outputs.streams) {
        // The station is opened through the loop that owns its listener and connection.
        loop_->run([this] { station_.open(); });
    }

    ~Impl() { stop(); }

    // stopMutex_ keeps two stop calls from closing and stopping at the same time; a shared loop is
    // left running for the fleet to stop.
    void stop() {
        std::lock_guard lock(stopMutex_);
        loop_->run([this] { station_.close(); });
        if (ownsLoop_) loop_->stop();
    }

    void setState(const PrinterState &state) {
        // Checked first, so a refused state leaves the core unchanged.
        checkState(*language_, state);
        core_.setState(state);
    }

    void setFault(const Fault &fault) {
        checkFault(options_.transport, fault);
        core_.setFault(fault);
        // The listener and the connection belong to the loop: it applies the fault before this returns.
        loop_->run([this] { station_.applySettings(); });
        // The core already notified when the fault was stored; this second notice lets waiters see
        // the change once the station has applied it.
        core_.notifyChanged();
    }

    const Options options_;
    const std::unique_ptr<Language> language_;
    PrinterCore core_;

private:
    std::shared_ptr<EventLoop> loop_;
    const bool ownsLoop_;
    Station station_;
    std::mutex stopMutex_;

public:
    const std::string address_ = station_.address();  // kept after stop() closes the transport
    const uint16_t port_ = station_.port();
};

// A lone printer gets its own loop, index 0 and its own outputs; the loop starts only once the
// Impl and its station are built.
Printer::Printer(const Options &options) {
    auto loop = std::make_shared<EventLoop>();
    impl_ = std::make_unique<Impl>(options, options.port, 0, loop, true, outputsFor(options));
    loop->start();
}

// Used by Fleet, whose Impls all share the fleet's loop.
Printer::Printer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Printer::~Printer() = default;

const std::string &Printer::language() const { return impl_->options_.language; }

std::string Printer::address() const { return impl_->address_; }

uint16_t Printer::port() const { return impl_->port_; }

std::string Printer::ptyPath() const {
    // For a Pty printer the station's address is the terminal's path; a TCP printer reports none.
    return impl_->options_.transport == Options::Transport::Pty ? impl_->address_ : std::string();
}

bool Printer::canReport(Condition condition) const { return impl_->language_->canReport(condition); }
void Printer::setState(const PrinterState &state) { impl_->setState(state); }
PrinterState Printer::state() const { return impl_->core_.state(); }
void Printer::setFault(const Fault &fault) { impl_->setFault(fault); }
Fault Printer::fault() const { return impl_->core_.fault(); }

uint64_t Printer::capacity(Memory memory) const { return impl_->core_.capacity(memory); }
uint64_t Printer::freeBytes(Memory memory) const { return impl_->core_.freeBytes(memory); }
std::vector<StoredObject> Printer::objects(Memory memory) const { return impl_->core_.objects(memory); }
std::optional<StoredObject> Printer::object(Memory memory, std::string_view name) const {
    return impl_->core_.object(memory, name);
}

bool Printer::addObject(Memory memory, StoredObject object) {
    // A bitmap font given no format takes the language's own font format.
    if (object.kind == ObjectKind::BitmapFont && object.format.empty()) object.format = impl_->language_->fontFormat();
    // GRF graphics, and graphics that already hold a picture, are not decoded here.
    if (object.kind == ObjectKind::Graphic && !object.picture && object.format != "GRF") {
        // Left without a picture when it does not decode: a print of it then says why.
        try {
            object.picture = graphicPicture(object.format, object.data);
        } catch (const GraphicError &) {
        }
    }
    // store returns false, and records a rejection, when the object does not fit.
    return impl_->core_.store(memory, std::move(object));
}

std::vector<std::string> Printer::receivedStreams() const { return impl_->core_.receivedStreams(); }
std::vector<TestPrint> Printer::testPrints() const { return impl_->core_.testPrints(); }
std::vector<Picture> Printer::labels() const { return impl_->core_.labels(); }
std::vector<Rejection> Printer::rejections() const { return impl_->core_.rejections(); }
std::size_t Printer::repliesSent() const { return impl_->core_.repliesSent(); }
std::size_t Printer::finishedConnections() const { return impl_->core_.finishedConnections(); }

// The core re-checks the condition after each change notice until the timeout.
bool Printer::waitUntil(const std::function<bool()> &condition, std::chrono::milliseconds timeout) const {
    return impl_->core_.waitUntil(condition, timeout);
}

void Printer::stop() { impl_->stop(); }

class Fleet::Impl {
public:
    // All printers share one loop and one set of outputs; each gets its own index.
    Impl(const Options &options, size_t count) : loop_(std::make_shared<EventLoop>()) {
        if (count == 0) throw EmulatorError("a fleet needs at least one printer");
        // A Pty fleet, or port 0, lets every printer take a free port; otherwise ports are
        // consecutive.
        const bool freePorts = options.transport == Options::Transport::Pty || options.port == 0;
        // From port 9100, three printers take 9100 to 9102; from 65534 they would need 65536, so
        // this throws.
        if (!freePorts && options.port + (count - 1) > 65535)
            throw EmulatorError(std::to_string(count) + " printers from port " + std::to_string(options.port) +
                                " go past port 65535");
        const Outputs outputs = outputsFor(options);
        printers_.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            const auto port = static_cast<uint16_t>(freePorts ? 0 : options.port + i);
            printers_.push_back(
                std::unique_ptr<Printer>(new Printer(std::make_unique<Printer::Impl>(options, port, i, loop_, false, outputs))));
        }
        // The shared loop starts only after every printer is built.
        loop_->start();
    }

    ~Impl() { stop(); }

    void stop() {
        std::lock_guard lock(stopMutex_);
        // Each printer closes its station before the shared loop stops.
        for (const auto &printer : printers_) printer->stop();
        loop_->stop();
    }

    std::shared_ptr<EventLoop> loop_;
    std::vector<std::unique_ptr<Printer>> printers_;
    std::mutex stopMutex_;
};

Fleet::Fleet(const Options &options, size_t count) : impl_(std::make_unique<Impl>(options, count)) {}
Fleet::~Fleet() = default;
size_t Fleet::size() const { return impl_->printers_.size(); }
// at() throws std::out_of_range for an index past the fleet.
Printer &Fleet::operator[](size_t index) { return *impl_->printers_.at(index); }
const Printer &Fleet::operator[](size_t index) const { return *impl_->printers_.at(index); }
void Fleet::stop() { impl_->stop(); }

}  // namespace emulator
