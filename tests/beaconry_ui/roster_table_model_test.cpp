// The list's model against a roster: after any mix of additions, removals, changes, discovery
// rounds and language switches it shows the roster's rows in the roster's order, and a fleet's
// rows reach the view as a few ranges rather than one signal a row.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <random>

#include "beaconry/ui/roster_table_model.h"
#include "tests/beaconry/beaconry_fixtures.h"

namespace {

using namespace beaconry;
using beaconry_test::networkChoice;

// Compares the model with the roster row by row: the same ids in the same order, column 0 showing
// the row's printer text, column 1 its state text, and rowOf mapping each id back to its position.
// The count is an ASSERT so the loop never indexes past the shorter list.
void expectSameRows(const RosterTableModel &model, const Roster &roster) {
    const std::vector<RowView> rows = roster.rows();
    ASSERT_EQ(model.rowCount(), int(rows.size()));
    for (int i = 0; i < model.rowCount(); ++i) {
        EXPECT_EQ(model.rowAt(i).id, rows[std::size_t(i)].id) << i;
        EXPECT_EQ(model.data(model.index(i, 0)).toString().toStdString(), rows[std::size_t(i)].printer);
        EXPECT_EQ(model.data(model.index(i, 1)).toString().toStdString(), rows[std::size_t(i)].text);
        EXPECT_EQ(model.rowOf(rows[std::size_t(i)].id), i);
    }
}

// Wraps the bytes as a poll outcome of kind Reply, the form applyOutcome takes for a printer's
// answer.
PollOutcome reply(const std::string &bytes) {
    PollOutcome outcome;
    outcome.result = PollResult::Reply;
    outcome.reply = bytes;
    return outcome;
}

// An 82-character KDXZ status reply of all '0'; a '1' at position 5 is what the thread test below
// sees shown as "Paper Out" with state Error.
std::string kdxzReply(bool paperOut) {
    std::string reply(82, '0');
    if (paperOut) reply[5] = '1';
    return reply;
}

// The fixed seed makes every run take the same 400 random steps, so a failure repeats. The model
// is compared after draining its events every seventh step and once at the end.
TEST(RosterTableModel, FollowsEveryKindOfChangeInOrder) {
    Roster roster;
    RosterTableModel model;
    roster.add(networkChoice("KDXZ", 9001));
    model.attach(roster);
    std::mt19937 random(20240611);
    std::vector<SpoolerQueue> queues;
    for (int step = 0; step < 400; ++step) {
        const std::vector<RowView> rows = roster.rows();
        // Six kinds of step: add, remove one row, send replies to about a third of the rows,
        // change the discovered queues, switch language, or drain early, so that a later check
        // sees the events split over several drains.
        switch (random() % 6) {
        case 0: {
            std::optional<RowId> after;
            // On an empty roster, or on a coin toss, after stays unset and add gets no anchor row.
            if (!rows.empty() && random() % 2) after = rows[random() % rows.size()].id;
            // Ports come from 9000 to 9059, so the same choice is often added twice.
            roster.add(networkChoice("KDXZ", 9000 + int(random() % 60)), after);
            break;
        }
        case 1:
            if (!rows.empty()) roster.remove(std::vector<RowId>{rows[random() % rows.size()].id});
            break;
        case 2:
            for (const RowView &row : rows)
                if (random() % 3 == 0) roster.applyOutcome(row.id, row.generation, reply(kdxzReply(random() % 2)), Clock::now());
            break;
        case 3:
            // The list grows to at most eight queues, named uniquely from the step number, or
            // loses one at random; applyDiscovery always gets the whole current list.
            if (queues.size() < 8 && random() % 2) queues.push_back({"Queue" + std::to_string(step), "MXR-KDXZ", ""});
            else if (!queues.empty()) queues.erase(queues.begin() + std::ptrdiff_t(random() % queues.size()));
            roster.applyDiscovery(queues);
            break;
        case 4: roster.setLanguage(platform::kUiLanguages[random() % 3]); break;
        case 5: model.takeEventsNow(); break;
        }
        // The comparisons happen at steps 0, 7, 14 and so on.
        if (step % 7 == 0) {
            model.takeEventsNow();
            expectSameRows(model, roster);
        }
    }
    model.takeEventsNow();
    expectSameRows(model, roster);
}

TEST(RosterTableModel, AFleetArrivesInRanges) {
    Roster roster;
    RosterTableModel model;
    model.attach(roster);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Discovery puts 2,000 new queues on top one after the other; the view hears of one insert.
    std::vector<SpoolerQueue> queues;
    for (int i = 0; i < 2000; ++i) queues.push_back({"Q" + std::to_string(i), "MXR-KDXZ", ""});
    roster.applyDiscovery(queues);
    model.takeEventsNow();
    // The 2,000 rows from one discovery come as a single rowsInserted.
    EXPECT_EQ(inserted.count(), 1);
    expectSameRows(model, roster);
    // Appended one after the other: one insert again.
    for (int i = 0; i < 500; ++i) roster.add(networkChoice("KDXZ", 10000 + i));
    model.takeEventsNow();
    EXPECT_EQ(inserted.count(), 2);
    // Every row changes: one range.
    for (const RowView &row : roster.rows()) roster.applyOutcome(row.id, row.generation, reply(kdxzReply(true)), Clock::now());
    model.takeEventsNow();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.front().at(0).toModelIndex().row(), 0);
    // One dataChanged spans rows 0 to 2499, which is 2,000 + 500 − 1.
    EXPECT_EQ(changed.front().at(1).toModelIndex().row(), 2499);
    expectSameRows(model, roster);
}

TEST(RosterTableModel, TakesEventsOnItsOwnThreadAfterTheRosterCalls) {
    Roster roster;
    RosterTableModel model;
    // The model is attached with a 20 ms argument; the waits below, up to 3000 ms and then 60 ms,
    // are well above it.
    model.attach(roster, std::chrono::milliseconds(20));
    const RowId id = *roster.add(networkChoice("KDXZ", 9001));
    // Results arrive on other threads; the model learns of them through its event loop alone.
    std::thread poller([&] { roster.applyOutcome(id, 0, reply(kdxzReply(true)), Clock::now()); });
    poller.join();
    // qWaitFor runs the event loop until both conditions hold or 3000 ms pass. The model sees the
    // outcome only through that loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.rowCount() == 1 && model.rowAt(0).state == StateKind::Error; }, 3000));
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), "Paper Out");
    EXPECT_EQ(model.data(model.index(0, 0), Qt::ToolTipRole).toString(), "KDXZ, network");
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::DecorationRole).isNull());
    model.detach();
    // After detach, a reply without paper-out and a 60 ms wait must leave the model's copy
    // unchanged.
    roster.applyOutcome(id, 0, reply(kdxzReply(false)), Clock::now());
    QTest::qWait(60);
    EXPECT_EQ(model.rowAt(0).state, StateKind::Error);  // detached: no longer follows
}

TEST(RosterTableModel, ColumnHeadersCanBeRenamed) {
    RosterTableModel model;
    // The default headers are the Chinese texts. Only columns 0 and 1 exist, so renaming column 2
    // returns false.
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "打印机");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "状态");
    QSignalSpy renamed(&model, &QAbstractItemModel::headerDataChanged);
    EXPECT_TRUE(model.setHeaderData(1, Qt::Horizontal, "State"));
    EXPECT_FALSE(model.setHeaderData(2, Qt::Horizontal, "Extra"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "State");
    // Only the accepted rename emits headerDataChanged.
    EXPECT_EQ(renamed.count(), 1);
}

}  // namespace
