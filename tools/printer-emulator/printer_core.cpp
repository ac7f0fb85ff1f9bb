/*
 * Keeps the state of one emulated printer behind mutex_: the RAM and flash object stores, state
 * and fault, and records of streams, prints, labels, rejections, replies and connections. Changes
 * end by calling notifyChanged outside mutex_, which bumps a generation counter under changeMutex_
 * and wakes waitUntil. Rejections go to report_ whenever one is set, and into the records only
 * when keepRecords_ is set. print renders a job through renderLabel with a lookup that takes
 * mutex_ for each object, then keeps the copies and writes label files.
 */
#include "tools/printer-emulator/printer_core.h"

#include <algorithm>

#include "tools/printer-emulator/label_renderer.h"

namespace emulator {
namespace {

// A print of more copies than this gives this many labels: a print job cannot fill the disk.
constexpr uint32_t kMostCopies = 100;

}  // namespace

PrinterCore::PrinterCore(const Options &options, size_t index, std::shared_ptr<LabelFiles> files)
    : labelWidth_(options.labelWidth), labelHeight_(options.labelHeight), files_(std::move(files)),
      keepRecords_(options.keepRecords), report_(options.report), index_(index), ram_(options.ramBytes),
      flash_(options.flashBytes), state_(options.state), fault_(options.fault) {}

bool PrinterCore::store(Memory which, StoredObject object) {
    // Name and size are taken before the object is moved into the store, for the rejection
    // message.
    const std::string name = object.name;
    const uint64_t size = object.size();
    uint64_t free = 0;
    bool stored = false;
    {
        std::lock_guard lock(mutex_);
        stored = memory(which).store(std::move(object));
        free = memory(which).freeBytes();
    }
    // reject takes mutex_ itself, so it is called after the lock is released; locking a std::mutex
    // twice on one thread would deadlock.
    if (!stored)
        reject(name, "it does not fit in " + std::string(memoryName(which)) + " (" + std::to_string(size) + " bytes, " +
                         std::to_string(free) + " free)");
    else
        notifyChanged();
    return stored;
}

size_t PrinterCore::remove(Memory which, std::string_view pattern, ObjectGroup group) {
    size_t removed = 0;
    {
        std::lock_guard lock(mutex_);
        removed = memory(which).remove(pattern, group);
    }
    // Notifies even when nothing matched and removed is 0.
    notifyChanged();
    return removed;
}

void PrinterCore::format(Memory which) {
    {
        std::lock_guard lock(mutex_);
        memory(which).clear();
    }
    notifyChanged();
}

std::vector<ListedObject> PrinterCore::list(Memory which) const {
    std::lock_guard lock(mutex_);
    std::vector<ListedObject> listed;
    for (const StoredObject &object : memory(which).objects()) listed.push_back({object.name, object.kind, object.size()});
    return listed;
}

std::vector<StoredObject> PrinterCore::objects(Memory which) const {
    std::lock_guard lock(mutex_);
    return memory(which).objects();
}

std::optional<StoredObject> PrinterCore::object(Memory which, std::string_view name) const {
    std::lock_guard lock(mutex_);
    const StoredObject *found = memory(which).find(name);
    return found ? std::optional(*found) : std::nullopt;
}

std::optional<Memory> PrinterCore::locate(std::string_view name, ObjectGroup group, std::optional<Memory> preferred) const {
    std::lock_guard lock(mutex_);
    // With a preferred memory only that memory is searched; otherwise RAM is tried before flash,
    // so a name held in both is found in RAM.
    if (preferred) return memory(*preferred).find(name, group) ? preferred : std::nullopt;
    for (Memory which : {Memory::Ram, Memory::Flash})
        if (memory(which).find(name, group)) return which;
    return std::nullopt;
}

std::vector<std::string> PrinterCore::names(ObjectGroup group) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> list;
    for (const MemoryStore *store : {&ram_, &flash_})
        for (const StoredObject &object : store->objects())
            if (inGroup(object.kind, group)) list.push_back(object.name);
    return list;
}

uint64_t PrinterCore::capacity(Memory which) const {
    std::lock_guard lock(mutex_);
    return memory(which).capacity();
}

uint64_t PrinterCore::freeBytes(Memory which) const {
    std::lock_guard lock(mutex_);
    return memory(which).freeBytes();
}

uint64_t PrinterCore::room(Memory which, std::string_view name, ObjectKind kind) const {
    std::lock_guard lock(mutex_);
    return memory(which).room(name, kind);
}

PrinterState PrinterCore::state() const {
    std::lock_guard lock(mutex_);
    return state_;
}

void PrinterCore::setState(const PrinterState &state) {
    {
        std::lock_guard lock(mutex_);
        state_ = state;
    }
    notifyChanged();
}

Fault PrinterCore::fault() const {
    std::lock_guard lock(mutex_);
    return fault_;
}

void PrinterCore::setFault(const Fault &fault) {
    {
        std::lock_guard lock(mutex_);
        fault_ = fault;
    }
    notifyChanged();
}

size_t PrinterCore::openStream() {
    // Without records every stream is number 0 and received ignores it, so the two stay
    // consistent.
    if (!keepRecords_) return 0;
    size_t index = 0;
    {
        std::lock_guard lock(mutex_);
        index = streams_.size();
        streams_.emplace_back();
    }
    notifyChanged();
    return index;
}

void PrinterCore::received(size_t stream, std::string_view bytes) {
    if (!keepRecords_) return;
    {
        std::lock_guard lock(mutex_);
        // at() throws for a stream number that openStream did not give.
        streams_.at(stream).append(bytes);
    }
    notifyChanged();
}

void PrinterCore::reject(std::string object, std::string reason) {
    // Reported even when records are off.
    if (report_) report_(Report{Report::Kind::Rejection, index_, object, reason});
    if (!keepRecords_) return;
    {
        std::lock_guard lock(mutex_);
        rejections_.push_back({std::move(object), std::move(reason)});
    }
    notifyChanged();
}

void PrinterCore::print(LabelJob job) {
    if (keepRecords_) {
        std::lock_guard lock(mutex_);
        // Kept under a short lock of its own, since renderLabel runs without mutex_ held.
        prints_.push_back(job.record);
    }
    RenderedLabel label = renderLabel(job, labelWidth_, labelHeight_,
                                      [this](std::string_view name, ObjectGroup group, std::optional<Memory> memory) {
                                          // The lookup takes mutex_ itself, which works because
                                          // renderLabel is called without it; it returns a copy,
                                          // so the object stays usable after the lock is released.
                                          std::lock_guard lock(mutex_);
                                          for (Memory which : {Memory::Ram, Memory::Flash}) {
                                              // A given memory limits the search to it; otherwise
                                              // RAM is searched before flash.
                                              if (memory && which != *memory) continue;
                                              if (const StoredObject *found = this->memory(which).find(name, group))
                                                  return std::optional(*found);
                                          }
                                          return std::optional<StoredObject>();
                                      });
    for (const LabelProblem &problem : label.problems) reject(problem.object, problem.reason);
    if (job.copies > kMostCopies)
        reject("", "a print of " + std::to_string(job.copies) + " copies gives " + std::to_string(kMostCopies) + " labels");
    for (uint32_t copy = 0; copy < std::min(job.copies, kMostCopies); ++copy) {
        if (keepRecords_) {
            std::lock_guard lock(mutex_);
            labels_.push_back(label.picture);
        }
        // Copies are still kept as pictures when no label folder is set.
        if (!files_) continue;
        try {
            const std::filesystem::path file = files_->write(label.picture);
            if (report_) report_(Report{Report::Kind::LabelFile, index_, "", file.string()});
        } catch (const EmulatorError &error) {
            // A failed file write becomes a rejection with no object name, and the remaining
            // copies are still tried.
            reject("", error.what());
        }
    }
    notifyChanged();
}

void PrinterCore::replySent() {
    {
        std::lock_guard lock(mutex_);
        ++repliesSent_;
    }
    notifyChanged();
}

void PrinterCore::connectionFinished() {
    {
        std::lock_guard lock(mutex_);
        ++finishedConnections_;
    }
    notifyChanged();
}

std::vector<std::string> PrinterCore::receivedStreams() const {
    std::lock_guard lock(mutex_);
    return streams_;
}

std::vector<TestPrint> PrinterCore::testPrints() const {
    std::lock_guard lock(mutex_);
    return prints_;
}

std::vector<Picture> PrinterCore::labels() const {
    std::lock_guard lock(mutex_);
    return labels_;
}

std::vector<Rejection> PrinterCore::rejections() const {
    std::lock_guard lock(mutex_);
    return rejections_;
}

size_t PrinterCore::repliesSent() const {
    std::lock_guard lock(mutex_);
    return repliesSent_;
}

size_t PrinterCore::finishedConnections() const {
    std::lock_guard lock(mutex_);
    return finishedConnections_;
}

void PrinterCore::notifyChanged() const {
    {
        std::lock_guard lock(changeMutex_);
        // The bump happens under changeMutex_, so a waiter that has read the generation and is
        // about to wait cannot miss it.
        ++generation_;
    }
    changed_.notify_all();
}

bool PrinterCore::waitUntil(const std::function<bool()> &condition, std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::unique_lock lock(changeMutex_);
    while (true) {
        const uint64_t seen = generation_;
        // The condition runs without changeMutex_, so it may call the getters here, which take
        // mutex_, and notifiers are not held up while it runs.
        lock.unlock();
        if (condition()) return true;
        lock.lock();
        // Waits for a generation other than the one read before the check, so a change made while
        // the condition ran wakes it at once.
        if (!changed_.wait_until(lock, deadline, [&] { return generation_ != seen; })) {
            lock.unlock();
            // At the deadline the condition gets one last check, and its result is returned.
            return condition();
        }
    }
}

}  // namespace emulator
