// The list of watched printers as a Qt model: two columns (printer, state) with the row's
// image beside the printer. It keeps its own copy of the roster's rows, changed only on the
// window's thread from the roster's events, which it takes at most ten times a second: a fleet
// of thousands of printers reaches the view as a few batches a second, each change of a run of
// neighbouring rows as one range.
#pragma once

#include <QAbstractTableModel>
#include <QTimer>
#include <chrono>
#include <unordered_map>
#include <vector>

#include "beaconry/core/roster.h"

namespace beaconry {

class RosterTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { PrinterColumn = 0, StateColumn = 1 };

    explicit RosterTableModel(QObject *parent = nullptr);
    ~RosterTableModel() override;

    // Follows roster: takes its rows now and its events from then on. The events-waiting
    // callback only posts a call to this model's thread.
    void attach(Roster &roster, std::chrono::milliseconds batchInterval = std::chrono::milliseconds(100));
    // Stops following (before the roster goes); the rows stay as they are.
    void detach();
    // Takes the waiting events at once (tests, and before the window acts on a row).
    void takeEventsNow();

    // Applies events in order, as Roster::takeEvents() gives them.
    void apply(const std::vector<RowEvent> &events);

    const RowView &rowAt(int row) const { return rows_[std::size_t(row)]; }
    // The row of an id, or -1.
    int rowOf(RowId id) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role = Qt::EditRole) override;

private:
    void eventsWaiting();
    void insertRun(std::size_t position, std::vector<RowView> rows, bool reversed);
    void flushChanged();
    void reindex();

    std::vector<RowView> rows_;
    std::unordered_map<RowId, std::size_t> index_;
    std::vector<std::size_t> changed_;  // rows changed since the last flush
    QString headers_[2] = {QStringLiteral("打印机"), QStringLiteral("状态")};
    Roster *roster_ = nullptr;
    QTimer batch_;
};

}  // namespace beaconry
