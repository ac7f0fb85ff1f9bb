/*
 * Mirrors a Roster's rows for Qt views and keeps the mirror current from the roster's events.
 * attach copies the rows and installs a callback that only posts eventsWaiting to this object's
 * thread; that arms a single-shot timer, and when it fires takeEventsNow pulls the waiting events
 * and hands them to apply. apply edits rows_ in event order, rebuilding index_ (id to row) after
 * each insertion or removal, and gathers changed rows in changed_ so neighbouring changes reach
 * views as one dataChanged range. flushChanged has to run before any insertion or removal, since
 * those shift the row numbers held in changed_.
 */
#include "beaconry/ui/roster_table_model.h"

#include <QMetaObject>
#include <algorithm>

#include "beaconry/ui/row_icons.h"
#include "qtcommon/qt_text.h"

namespace beaconry {

RosterTableModel::RosterTableModel(QObject *parent) : QAbstractTableModel(parent) {
    // Single shot: the first notice starts it, and later notices in the same interval find it
    // active and add nothing, so a burst of events costs one takeEvents.
    batch_.setSingleShot(true);
    connect(&batch_, &QTimer::timeout, this, &RosterTableModel::takeEventsNow);
}

// Clears the roster's callback, which captures this model, before the model is gone.
RosterTableModel::~RosterTableModel() { detach(); }

void RosterTableModel::attach(Roster &roster, std::chrono::milliseconds batchInterval) {
    detach();
    roster_ = &roster;
    batch_.setInterval(batchInterval);
    // Events made before the snapshot are already in it.
    roster.takeEvents();
    beginResetModel();
    rows_ = roster.rows();
    changed_.clear();
    reindex();
    endResetModel();
    roster.setEventsWaiting([this] { QMetaObject::invokeMethod(this, &RosterTableModel::eventsWaiting, Qt::QueuedConnection); });
    // Events that came between the snapshot and the callback would wait for the next one.
    QMetaObject::invokeMethod(this, &RosterTableModel::eventsWaiting, Qt::QueuedConnection);
}

void RosterTableModel::detach() {
    if (roster_) roster_->setEventsWaiting({});
    roster_ = nullptr;
    batch_.stop();
}

void RosterTableModel::eventsWaiting() {
    // Without a roster, a queued notice that arrives after detach does nothing.
    if (roster_ && !batch_.isActive()) batch_.start();
}

void RosterTableModel::takeEventsNow() {
    // Stopping first keeps the timer from firing later for events already taken here.
    batch_.stop();
    if (roster_) apply(roster_->takeEvents());
}

void RosterTableModel::reindex() {
    index_.clear();
    index_.reserve(rows_.size());
    for (std::size_t i = 0; i < rows_.size(); ++i) index_[rows_[i].id] = i;
}

int RosterTableModel::rowOf(RowId id) const {
    const auto found = index_.find(id);
    return found == index_.end() ? -1 : int(found->second);
}

void RosterTableModel::flushChanged() {
    if (changed_.empty()) return;
    std::sort(changed_.begin(), changed_.end());
    changed_.erase(std::unique(changed_.begin(), changed_.end()), changed_.end());
    // Example: changed_ 7, 3, 4, 4, 5 becomes 3, 4, 5, 7 and emits two ranges, rows 3 to 5 and row
    // 7 alone, each over both columns.
    std::size_t first = changed_.front(), last = first;
    const auto emitRange = [&] { emit dataChanged(index(int(first), 0), index(int(last), columnCount() - 1)); };
    for (std::size_t i = 1; i < changed_.size(); ++i) {
        if (changed_[i] != last + 1) {
            emitRange();
            first = changed_[i];
        }
        last = changed_[i];
    }
    emitRange();
    changed_.clear();
}

void RosterTableModel::insertRun(std::size_t position, std::vector<RowView> rows, bool reversed) {
    // Rows each put at the same position arrive last-first, so A, B, C all at 0 must become C, B,
    // A, as three single insertions would leave them.
    if (reversed) std::reverse(rows.begin(), rows.end());
    // Positions past the end become an append; rows is never empty here, since apply starts every
    // run with one row.
    position = std::min(position, rows_.size());
    beginInsertRows({}, int(position), int(position + rows.size() - 1));
    rows_.insert(rows_.begin() + std::ptrdiff_t(position), std::make_move_iterator(rows.begin()),
                 std::make_move_iterator(rows.end()));
    reindex();
    endInsertRows();
}

void RosterTableModel::apply(const std::vector<RowEvent> &events) {
    for (std::size_t i = 0; i < events.size();) {
        const RowEvent &event = events[i];
        switch (event.type) {
        case RowEvent::Type::Changed: {
            const int row = rowOf(event.row.id);
            if (row >= 0) {
                // Events for ids no longer in the list are dropped.
                rows_[std::size_t(row)] = event.row;
                changed_.push_back(std::size_t(row));
            }
            ++i;
            break;
        }
        case RowEvent::Type::Added: {
            // A run of rows each inserted at the same place (discovery puts new queues on top)
            // or each after the one before (appended) becomes one insertion.
            flushChanged();
            std::vector<RowView> run{event.row};
            const std::size_t start = event.position;
            bool reversed = false;
            std::size_t j = i + 1;
            for (; j < events.size() && events[j].type == RowEvent::Type::Added; ++j) {
                const bool samePlace = events[j].position == start;
                const bool next = events[j].position == start + run.size();
                // The second event fixes the run's direction: position start means same place,
                // start + 1 means appended. Positions 5, 6, 7 give one appended run, 0, 0, 0 one
                // reversed run, and 0 then 4 ends the run at one row.
                if (run.size() == 1 && (samePlace || next)) reversed = samePlace && !next;
                if (!(reversed ? samePlace : next)) break;
                run.push_back(events[j].row);
            }
            insertRun(start, std::move(run), reversed);
            i = j;
            break;
        }
        case RowEvent::Type::Removed: {
            flushChanged();
            const int row = rowOf(event.row.id);
            if (row >= 0) {
                beginRemoveRows({}, row, row);
                rows_.erase(rows_.begin() + row);
                reindex();
                endRemoveRows();
            }
            ++i;
            break;
        }
        }
    }
    flushChanged();
}

int RosterTableModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int RosterTableModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 2; }

QVariant RosterTableModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= int(rows_.size())) return {};
    const RowView &row = rows_[std::size_t(index.row())];
    // Any column other than the printer column shows the state: its text, no image, and the cause
    // as a tooltip when there is one.
    const bool printer = index.column() == PrinterColumn;
    switch (role) {
    case Qt::DisplayRole: return qtcommon::QtText(printer ? row.printer : row.text);
    case Qt::DecorationRole: return printer ? QVariant(RowIcon(row.icon)) : QVariant();
    case Qt::ToolTipRole:
        if (printer) return QStringLiteral("%1, %2").arg(qtcommon::QtText(row.language), QString::fromUtf8(RowKindName(row.kind)));
        return row.cause.empty() ? QVariant() : QVariant(qtcommon::QtText(row.cause));
    default: return {};
    }
}

QVariant RosterTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 2) return headers_[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool RosterTableModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role) {
    // Edit and display roles set the same text, which headerData then gives for the display role.
    if (orientation != Qt::Horizontal || section < 0 || section >= 2 || (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    headers_[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

}  // namespace beaconry
