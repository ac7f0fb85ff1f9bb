// The roster of watched printers: the monitor's rows in the order the list shows them, each
// with its stable identity, its own port and command language, and its state. One mutex guards
// it; every member may be called from any thread.
//
// Front ends read it two ways: rows() for a whole snapshot, and takeEvents() for what changed
// since their last call (rows added, changed and removed, in order). The roster calls the
// events-waiting callback, without holding its lock, when the first event arrives after a
// takeEvents(); a window posts itself a message there and takes the events on its own thread.
// The roster never touches a window.
#pragma once

#include <array>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "beaconry/core/installed_queues.h"
#include "beaconry/core/poll.h"
#include "beaconry/core/printer_parameters.h"
#include "beaconry/core/row.h"
#include "platform/result.h"
#include "platform/ui_language.h"

namespace beaconry {

struct RowEvent {
    enum class Type { Added, Changed, Removed };
    Type type = Type::Changed;
    // Added: the row's index after the insert; Removed: its index before the removal. Applied
    // one after the other, in order, they keep a copy of the list equal to rows(). Changed:
    // the row's index when the event was made (find changed rows by id).
    std::size_t position = 0;
    RowView row;  // Removed: the row as it was
};

// The port dialog's modes: every port kind, only local kinds, or only the network.
enum class DialogMode { AllKinds = 0, LocalOnly = 1, NetworkOnly = 2 };

// What the poll engine must learn about a row: its new target, or that it is gone.
struct TargetChange {
    RowId id = 0;
    std::optional<PollTarget> target;  // nothing: the row was removed
};

class Roster {
public:
    explicit Roster(platform::UiLanguage language = platform::UiLanguage::English);
    Roster(const Roster &) = delete;
    Roster &operator=(const Roster &) = delete;

    // Called, inside the roster's lock, with every change of a row's target; it must only queue
    // them (the poll engine's update()).
    void setTargetListener(std::function<void(std::vector<TargetChange>)> listener);
    // Called, outside the lock, when events are waiting and none were before.
    void setEventsWaiting(std::function<void()> wake);

    // --- The user's rows ---------------------------------------------------------------------
    // Adds a local port or network printer after the row `after` (appended when it is none or
    // unknown). A row that reaches the same device (the same address and TCP port, the same
    // serial device under any of its names) is replaced in place instead, keeping its identity
    // and place. Refused: an installed-printer port, or no command language.
    platform::Result<RowId> add(const PortChoice &choice, std::optional<RowId> after = std::nullopt);
    // Gives row `id` a new port or command language (of the same kind: a local port stays
    // local, a network printer stays on the network). When another row already reaches the new
    // device, that row is replaced in place and row `id` stays as it was. Returns the row that
    // now holds the settings. Refused: installed printers, unknown rows, a change of kind.
    platform::Result<RowId> change(RowId id, const PortChoice &choice);
    // Removes the rows; installed printers stay (they follow the spooler). Returns how many went.
    std::size_t remove(std::span<const RowId> ids);

    // What the port dialog offers: network only while a local row exists (the window has one
    // local port at most), otherwise every kind.
    DialogMode addMode() const;
    // Local only for a local row, network only for a network row; nothing for installed
    // printers and unknown rows (they cannot be changed).
    std::optional<DialogMode> changeMode(RowId id) const;
    // The settings a row was added with; nothing for installed printers and unknown rows.
    std::optional<PortChoice> settingsOf(RowId id) const;

    // --- Discovery and polls -----------------------------------------------------------------
    // One snapshot of the spooler: installed rows whose queue is gone (by exact name) are
    // removed, new watched queues are inserted at the top, and which rows share a port is
    // decided anew. A spooler that could not be reached (nothing) changes no row but sends the
    // installed rows offline with `cause`.
    void applyDiscovery(const std::optional<std::vector<SpoolerQueue>> &queues, const std::string &cause = {});
    // A poll's outcome for row `id` as it was at `generation`; dropped when the row is gone or
    // has changed since. Returns whether it was applied.
    bool applyOutcome(RowId id, std::uint64_t generation, const PollOutcome &outcome, Clock::time_point finished);

    // --- Reading -----------------------------------------------------------------------------
    void setLanguage(platform::UiLanguage language);  // every row's text follows at once
    platform::UiLanguage language() const;
    std::vector<RowView> rows() const;
    std::optional<RowView> row(RowId id) const;
    std::size_t size() const;
    // Whether every row has had an outcome: a state, or a poll that ended (also one whose reply
    // was too short to change anything).
    bool settled() const;
    std::vector<RowEvent> takeEvents();

private:
    struct Row {
        RowView view;
        PollTarget target;
        std::optional<PortChoice> choice;  // local and network rows
        std::array<std::string, 3> decoded;  // Ok and Error texts, one per interface language
    };

    std::string matchKey(const Row &row) const;
    std::optional<RowId> findByKeyLocked(const std::string &key) const;
    std::size_t positionLocked(RowId id) const;
    void refreshTextLocked(Row &row) const;
    void pushEventLocked(RowEvent::Type type, const Row &row, std::size_t position);
    void notifyTargetLocked(const Row &row);
    void insertLocked(Row row, std::size_t position);
    void eraseLocked(RowId id);
    void resetStateLocked(Row &row);
    void setStateLocked(Row &row, StateKind state, const std::string &cause);
    void applyChoiceLocked(Row &row, const PortChoice &choice);
    bool takeWakeLocked();
    void wakeIf(bool wake);

    mutable std::mutex mutex_;
    platform::UiLanguage language_;
    RowId nextId_ = 1;
    std::unordered_map<RowId, Row> rows_;
    std::vector<RowId> order_;
    std::vector<RowEvent> events_;
    std::unordered_map<RowId, std::size_t> lastEvent_;  // index into events_ of each row's last event
    bool woken_ = false;  // the events-waiting callback has run since the last takeEvents()
    std::function<void(std::vector<TargetChange>)> targetListener_;
    std::function<void()> eventsWaiting_;
};

}  // namespace beaconry
