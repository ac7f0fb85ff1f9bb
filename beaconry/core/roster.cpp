/*
 * Keeps the monitor's rows behind one mutex and turns every edit, discovery snapshot and poll
 * outcome into two outputs: queued RowEvents for the front end and TargetChanges for the poll
 * engine. Each public member locks, works through the *Locked helpers, then calls wakeIf after
 * releasing the lock. A row's generation is raised whenever its target changes, and applyOutcome
 * drops results carrying an older generation. Events for the same row are merged until
 * takeEvents() empties the queue, and only the first event after it wakes the front end.
 */
#include "beaconry/core/roster.h"

#include <algorithm>

#include "beaconry/core/state_texts.h"
#include "link/communication/device_identity.h"

namespace beaconry {

Roster::Roster(platform::UiLanguage language) : language_(language) {}

void Roster::setTargetListener(std::function<void(std::vector<TargetChange>)> listener) {
    // The listener is called under the lock with the target of every row already present, in list
    // order, so a late-attached engine learns the whole roster at once; an empty roster sends
    // nothing.
    std::vector<TargetChange> all;
    std::lock_guard lock(mutex_);
    targetListener_ = std::move(listener);
    for (RowId id : order_) all.push_back({id, rows_.at(id).target});
    if (targetListener_ && !all.empty()) targetListener_(std::move(all));
}

void Roster::setEventsWaiting(std::function<void()> wake) {
    std::lock_guard lock(mutex_);
    eventsWaiting_ = std::move(wake);
}

// --- Helpers, called with the lock held --------------------------------------------------------

// Rows that reach the same device are one printer: the device identity, or the row text when
// the port names no device the system knows.
std::string Roster::matchKey(const Row &row) const {
    // The "text:" prefix marks keys built from the row text, so rows without a known device match
    // only rows with the same text.
    if (!row.target.device.empty()) return row.target.device;
    return "text:" + row.view.printer;
}

std::optional<RowId> Roster::findByKeyLocked(const std::string &key) const {
    for (RowId id : order_) {
        const Row &row = rows_.at(id);
        // Installed rows are skipped, so add and change never replace a printer that follows the
        // spooler.
        if (row.view.kind != RowKind::Installed && matchKey(row) == key) return id;
    }
    return std::nullopt;
}

std::size_t Roster::positionLocked(RowId id) const {
    // Gives order_.size() for an id not in the list; every caller passes an id it has just found.
    return std::size_t(std::find(order_.begin(), order_.end(), id) - order_.begin());
}

void Roster::refreshTextLocked(Row &row) const {
    RowView &view = row.view;
    // Ok and Error show the decoded text in the current interface language; every other state has
    // a fixed text.
    if (view.state == StateKind::Ok || view.state == StateKind::Error)
        view.text = row.decoded[platform::ColumnOf(language_)];
    else
        view.text = std::string(FixedStateText(view.state, language_));
    view.icon = IconOf(view.state);
}

void Roster::pushEventLocked(RowEvent::Type type, const Row &row, std::size_t position) {
    if (type == RowEvent::Type::Changed) {
        // A row changed twice before anyone looked is reported once, with its latest state.
        if (auto last = lastEvent_.find(row.view.id); last != lastEvent_.end()) {
            RowEvent &event = events_[last->second];
            if (event.type != RowEvent::Type::Removed) {
                event.row = row.view;
                return;
            }
        }
    }
    // The index stays valid because events_ only grows until takeEvents() clears it together with
    // lastEvent_.
    lastEvent_[row.view.id] = events_.size();
    events_.push_back({type, position, row.view});
}

void Roster::notifyTargetLocked(const Row &row) {
    if (targetListener_) targetListener_({{row.view.id, row.target}});
}

void Roster::insertLocked(Row row, std::size_t position) {
    // Positions past the end are clamped to an append.
    position = std::min(position, order_.size());
    const RowId id = row.view.id;
    order_.insert(order_.begin() + std::ptrdiff_t(position), id);
    Row &stored = rows_.emplace(id, std::move(row)).first->second;
    refreshTextLocked(stored);
    pushEventLocked(RowEvent::Type::Added, stored, position);
    notifyTargetLocked(stored);
}

void Roster::eraseLocked(RowId id) {
    auto found = rows_.find(id);
    if (found == rows_.end()) return;
    const std::size_t position = positionLocked(id);
    // The event is made before the erase so it carries the index and view the row had before
    // removal.
    pushEventLocked(RowEvent::Type::Removed, found->second, position);
    order_.erase(order_.begin() + std::ptrdiff_t(position));
    rows_.erase(found);
    if (targetListener_) targetListener_({{id, std::nullopt}});
}

// Queues no event; every caller pushes its own Changed event afterwards.
void Roster::resetStateLocked(Row &row) {
    row.view.state = StateKind::Pending;
    row.view.lastDecoded.reset();
    row.view.reply.clear();
    row.view.lastPollDuration.reset();
    row.view.cause.clear();
    row.decoded = {};
    refreshTextLocked(row);
}

void Roster::setStateLocked(Row &row, StateKind state, const std::string &cause) {
    const StateKind before = row.view.state;
    const std::string beforeCause = row.view.cause;
    row.view.state = state;
    // A cause is kept only for Offline. No event is queued when state and cause are unchanged, so
    // a printer that keeps failing for the same reason makes no repeated events.
    row.view.cause = state == StateKind::Offline ? cause : std::string();
    refreshTextLocked(row);
    if (before != state || beforeCause != row.view.cause)
        pushEventLocked(RowEvent::Type::Changed, row, positionLocked(row.view.id));
}

void Roster::applyChoiceLocked(Row &row, const PortChoice &choice) {
    row.choice = choice;
    row.view.kind = *RowKindOfPort(choice.port);
    row.view.printer = RowText(choice.port);
    row.view.language = std::string(choice.language->name);
    // The target takes the view's generation, so callers must raise the generation before calling
    // this for a replacement to invalidate outcomes already in flight.
    row.target.id = row.view.id;
    row.target.generation = row.view.generation;
    row.target.kind = row.view.kind;
    row.target.port = choice.port;
    row.target.language = choice.language;
    // The device identity is what matchKey compares first, so two names for one serial device meet
    // here.
    row.target.device = communication::DeviceIdentity(choice.port);
}

bool Roster::takeWakeLocked() {
    // Set only once between two takeEvents() calls, even when no callback is set; the result says
    // whether wakeIf must call one.
    if (woken_ || events_.empty()) return false;
    woken_ = true;
    return bool(eventsWaiting_);
}

void Roster::wakeIf(bool wake) {
    if (!wake) return;
    // The callback is copied under the lock and run outside it, so it may call takeEvents() or any
    // other member without deadlocking on the non-recursive mutex.
    std::function<void()> callback;
    {
        std::lock_guard lock(mutex_);
        callback = eventsWaiting_;
    }
    if (callback) callback();
}

// --- The user's rows ---------------------------------------------------------------------------

platform::Result<RowId> Roster::add(const PortChoice &choice, std::optional<RowId> after) {
    if (!choice.language) return platform::Failure{"no command language is chosen"};
    if (!RowKindOfPort(choice.port))
        return platform::Failure{"only local ports and network printers can be added; installed printers are found in the print spooler"};
    RowId result = 0;
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        Row row;
        // The new id is only reserved here; nextId_ advances only when the row is really inserted,
        // so a replacement uses up no id.
        row.view.id = nextId_;
        applyChoiceLocked(row, choice);
        if (std::optional<RowId> same = findByKeyLocked(matchKey(row))) {
            Row &existing = rows_.at(*same);
            // Raising the generation makes applyOutcome drop any poll still running for the old
            // settings.
            ++existing.view.generation;
            applyChoiceLocked(existing, choice);
            resetStateLocked(existing);
            pushEventLocked(RowEvent::Type::Changed, existing, positionLocked(*same));
            notifyTargetLocked(existing);
            result = *same;
        } else {
            ++nextId_;
            std::size_t position = order_.size();
            // An unknown `after` leaves the row appended; a known one puts it just below that row.
            if (after && rows_.count(*after)) position = positionLocked(*after) + 1;
            result = row.view.id;
            insertLocked(std::move(row), position);
        }
        wake = takeWakeLocked();
    }
    wakeIf(wake);
    return result;
}

platform::Result<RowId> Roster::change(RowId id, const PortChoice &choice) {
    if (!choice.language) return platform::Failure{"no command language is chosen"};
    RowId result = 0;
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        auto found = rows_.find(id);
        if (found == rows_.end()) return platform::Failure{"the row is gone"};
        Row &row = found->second;
        if (row.view.kind == RowKind::Installed)
            return platform::Failure{"an installed printer's port is the print spooler's; change it there"};
        if (RowKindOfPort(choice.port) != row.view.kind)
            return platform::Failure{row.view.kind == RowKind::Local ? "a local port cannot become a network printer"
                                                                     : "a network printer cannot become a local port"};
        // A throwaway row computes the match key of the new settings without touching any stored
        // row.
        Row probe;
        applyChoiceLocked(probe, choice);
        // Falls back to `id` itself when no other row reaches the new device (or when the match is
        // `id`). If another row matches, that row takes the settings and `id` keeps its old ones.
        Row &target = rows_.at(findByKeyLocked(matchKey(probe)).value_or(id));
        ++target.view.generation;
        applyChoiceLocked(target, choice);
        resetStateLocked(target);
        pushEventLocked(RowEvent::Type::Changed, target, positionLocked(target.view.id));
        notifyTargetLocked(target);
        result = target.view.id;
        wake = takeWakeLocked();
    }
    wakeIf(wake);
    return result;
}

std::size_t Roster::remove(std::span<const RowId> ids) {
    std::size_t removed = 0;
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        // Unknown ids and installed rows are skipped; an id listed twice counts once because the
        // second lookup fails.
        for (RowId id : ids) {
            auto found = rows_.find(id);
            if (found == rows_.end() || found->second.view.kind == RowKind::Installed) continue;
            eraseLocked(id);
            ++removed;
        }
        wake = takeWakeLocked();
    }
    wakeIf(wake);
    return removed;
}

DialogMode Roster::addMode() const {
    std::lock_guard lock(mutex_);
    // A single local row anywhere is enough to limit the dialog to network printers.
    for (const auto &[id, row] : rows_)
        if (row.view.kind == RowKind::Local) return DialogMode::NetworkOnly;
    return DialogMode::AllKinds;
}

std::optional<DialogMode> Roster::changeMode(RowId id) const {
    std::lock_guard lock(mutex_);
    auto found = rows_.find(id);
    if (found == rows_.end() || found->second.view.kind == RowKind::Installed) return std::nullopt;
    return found->second.view.kind == RowKind::Local ? DialogMode::LocalOnly : DialogMode::NetworkOnly;
}

std::optional<PortChoice> Roster::settingsOf(RowId id) const {
    std::lock_guard lock(mutex_);
    auto found = rows_.find(id);
    if (found == rows_.end()) return std::nullopt;
    // Installed rows never had a choice stored, so they give nothing here.
    return found->second.choice;
}

// --- Discovery and polls -----------------------------------------------------------------------

void Roster::applyDiscovery(const std::optional<std::vector<SpoolerQueue>> &queues, const std::string &cause) {
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        // Without a snapshot, no row is added or removed; only installed rows change state.
        if (!queues) {
            for (RowId id : order_) {
                Row &row = rows_.at(id);
                if (row.view.kind != RowKind::Installed) continue;
                setStateLocked(row, StateKind::Offline, cause);
                // Without the spooler nobody can tell a shared port: the printer is asked, and is
                // offline as long as its device cannot be found.
                if (row.target.shared) {
                    row.target.shared = false;
                    notifyTargetLocked(row);
                }
            }
            wake = takeWakeLocked();
        } else {
            const auto watched = [](const SpoolerQueue &queue) { return IsWatchedDriver(queue.makeAndModel); };
            // Installed rows whose queue is gone, by exact name.
            std::vector<RowId> gone;
            // Collected first and erased after the scan, since eraseLocked changes order_ while it
            // is being walked.
            for (RowId id : order_) {
                const Row &row = rows_.at(id);
                if (row.view.kind != RowKind::Installed) continue;
                const bool present = std::any_of(queues->begin(), queues->end(), [&](const SpoolerQueue &queue) {
                    return watched(queue) && queue.name == row.view.printer;
                });
                if (!present) gone.push_back(id);
            }
            for (RowId id : gone) eraseLocked(id);

            // New queues go to the top; known ones follow a changed driver or device.
            for (const SpoolerQueue &queue : *queues) {
                if (!watched(queue)) continue;
                const printer::LanguageProfile &language = LanguageOfDriver(queue.makeAndModel);
                Row *existing = nullptr;
                // No early break: if two installed rows had the same name, the later one in the
                // list would be taken.
                for (RowId id : order_) {
                    Row &row = rows_.at(id);
                    if (row.view.kind == RowKind::Installed && row.view.printer == queue.name) existing = &row;
                }
                if (existing) {
                    // A change of driver language or device counts as a new target: new
                    // generation, Pending state, and the engine is told.
                    if (existing->target.language != &language || existing->target.device != queue.device) {
                        ++existing->view.generation;
                        existing->view.language = std::string(language.name);
                        existing->target.generation = existing->view.generation;
                        existing->target.language = &language;
                        existing->target.device = queue.device;
                        resetStateLocked(*existing);
                        pushEventLocked(RowEvent::Type::Changed, *existing, positionLocked(existing->view.id));
                        notifyTargetLocked(*existing);
                    }
                    continue;
                }
                Row row;
                row.view.id = nextId_++;
                row.view.kind = RowKind::Installed;
                row.view.printer = queue.name;
                row.view.language = std::string(language.name);
                row.target.id = row.view.id;
                row.target.kind = RowKind::Installed;
                row.target.port.PortType = printer_link::kSpoolerPrinter;
                if (auto name = printer_link::Utf16FromUtf8(queue.name))
                    printer_link::SetFieldText(row.target.port.DriverPrinterName, *name);
                row.target.language = &language;
                row.target.device = queue.device;
                // Each new queue goes to index 0, so new queues from one snapshot end up above
                // older rows in reverse snapshot order: A then B shows B above A.
                insertLocked(std::move(row), 0);
            }

            // A port is shared when another queue reaches the same device.
            for (RowId id : order_) {
                Row &row = rows_.at(id);
                // Network rows are never marked shared.
                if (row.view.kind == RowKind::Network) continue;
                bool shared = false;
                // A local row is shared when any queue reaches its device. An installed row is
                // shared only when a queue of another name does, since its own queue always
                // matches. With no device, a row is never shared.
                if (!row.target.device.empty())
                    for (const SpoolerQueue &queue : *queues)
                        if (queue.device == row.target.device &&
                            (row.view.kind != RowKind::Installed || queue.name != row.view.printer))
                            shared = true;
                // The engine is told only when the flag actually flips.
                if (shared != row.target.shared) {
                    row.target.shared = shared;
                    notifyTargetLocked(row);
                }
            }
            wake = takeWakeLocked();
        }
    }
    wakeIf(wake);
}

bool Roster::applyOutcome(RowId id, std::uint64_t generation, const PollOutcome &outcome, Clock::time_point finished) {
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        auto found = rows_.find(id);
        // Outcomes for removed rows or older generations are dropped, and nothing else on the row
        // changes.
        if (found == rows_.end() || found->second.view.generation != generation) return false;
        Row &row = found->second;
        // Recorded for every applied outcome, without an event of its own.
        row.view.lastPollDuration = outcome.duration;
        switch (outcome.result) {
        case PollResult::Offline: setStateLocked(row, StateKind::Offline, outcome.cause); break;
        case PollResult::Paused: setStateLocked(row, StateKind::Paused, {}); break;
        case PollResult::Shared: setStateLocked(row, StateKind::Shared, {}); break;
        case PollResult::Reply: {
            const bool known = row.view.state == StateKind::Ok || row.view.state == StateKind::Error;
            // An identical reply to a row that already has an Ok or Error state only refreshes the
            // decode time and skips decoding.
            if (known && outcome.reply == row.view.reply) {
                row.view.lastDecoded = finished;  // the same reply decodes to the same state
                break;
            }
            std::array<std::string, 3> texts;
            bool noError = false;
            bool decoded = true;
            // Decoded once per interface language so that setLanguage can switch text without
            // polling again. noError comes from the last language decoded.
            for (platform::UiLanguage language : platform::kUiLanguages) {
                std::optional<printer::PrinterState> state = row.target.language->decodeStatus(outcome.reply, language);
                if (!state) {
                    decoded = false;  // too short to say anything: the row stays as it is
                    break;
                }
                texts[platform::ColumnOf(language)] = std::move(state->text);
                noError = state->noError;
            }
            // One undecodable language leaves the texts, reply and state untouched; only
            // lastPollDuration shows that the poll ended.
            if (!decoded) break;
            row.decoded = std::move(texts);
            row.view.reply = outcome.reply;
            row.view.lastDecoded = finished;
            const std::string before = row.view.text;
            const StateKind beforeState = row.view.state;
            row.view.state = noError ? StateKind::Ok : StateKind::Error;
            row.view.cause.clear();
            refreshTextLocked(row);
            // An event is queued only when the visible text or the state differs, for example
            // Error becoming Ok with the same text.
            if (before != row.view.text || beforeState != row.view.state)
                pushEventLocked(RowEvent::Type::Changed, row, positionLocked(id));
            break;
        }
        }
        wake = takeWakeLocked();
    }
    wakeIf(wake);
    return true;
}

// --- Reading -----------------------------------------------------------------------------------

void Roster::setLanguage(platform::UiLanguage language) {
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        // The same language returns before any event or wake-up.
        if (language == language_) return;
        language_ = language;
        for (RowId id : order_) {
            Row &row = rows_.at(id);
            refreshTextLocked(row);
            // Every row gets a Changed event, since its text changes even though its state does
            // not.
            pushEventLocked(RowEvent::Type::Changed, row, positionLocked(id));
        }
        wake = takeWakeLocked();
    }
    wakeIf(wake);
}

platform::UiLanguage Roster::language() const {
    std::lock_guard lock(mutex_);
    return language_;
}

std::vector<RowView> Roster::rows() const {
    std::lock_guard lock(mutex_);
    std::vector<RowView> views;
    views.reserve(order_.size());
    for (RowId id : order_) views.push_back(rows_.at(id).view);
    return views;
}

std::optional<RowView> Roster::row(RowId id) const {
    std::lock_guard lock(mutex_);
    auto found = rows_.find(id);
    if (found == rows_.end()) return std::nullopt;
    return found->second.view;
}

std::size_t Roster::size() const {
    std::lock_guard lock(mutex_);
    return order_.size();
}

bool Roster::settled() const {
    std::lock_guard lock(mutex_);
    // A reply too short to decode is an outcome too, though the row stays as it was.
    return std::all_of(rows_.begin(), rows_.end(), [](const auto &entry) {
        const RowView &view = entry.second.view;
        // A Pending row counts as settled once a poll ended, as with a reply too short to decode.
        return view.state != StateKind::Pending || view.lastPollDuration.has_value();
    });
}

std::vector<RowEvent> Roster::takeEvents() {
    std::lock_guard lock(mutex_);
    // The moved-from vector is cleared so it is surely empty. Resetting woken_ lets the next event
    // call the callback again.
    std::vector<RowEvent> taken = std::move(events_);
    events_.clear();
    lastEvent_.clear();
    woken_ = false;
    return taken;
}

}  // namespace beaconry
