// The roster of watched printers: which rows exist, how each is recognised, and that a poll's
// outcome reaches only the row (and the generation of it) that it was made for.
#include <gtest/gtest.h>

#include <pty.h>
#include <unistd.h>

#include <filesystem>

#include "beaconry/core/roster.h"
#include "beaconry/core/state_texts.h"
#include "link/communication/device_identity.h"
#include "tests/beaconry/beaconry_fixtures.h"

namespace {

using namespace beaconry;
using beaconry_test::networkChoice;
using beaconry_test::serialChoice;

// Collects each row's printer column in display order, so one comparison checks both which rows
// exist and the order they are listed in.
std::vector<std::string> texts(const Roster &roster) {
    std::vector<std::string> result;
    for (const RowView &row : roster.rows()) result.push_back(row.printer);
    return result;
}

// Builds a successful poll outcome that carries the raw reply bytes and no cause; none of these
// tests reads the 200 ms duration.
PollOutcome reply(std::string bytes) { return {PollResult::Reply, std::move(bytes), {}, std::chrono::milliseconds(200)}; }
// Builds a failed poll outcome with a cause and no reply bytes, which moves a row into the Offline
// state.
PollOutcome offline() { return {PollResult::Offline, {}, "refused", std::chrono::milliseconds(3)}; }

// Builds a spooler queue as discovery reports it; the device defaults to empty, which the
// shared-port test treats as no known device.
SpoolerQueue queue(std::string name, std::string model, std::string device = {}) {
    return {std::move(name), std::move(model), std::move(device)};
}

// A pseudo-terminal that the test holds open, so that its device node exists.
struct Terminal {
    int master = -1, slave = -1;
    std::string path;
    // openpty writes the slave's device path into the buffer, and a failure throws, so a
    // constructed Terminal always has a path that exists.
    Terminal() {
        char name[256] = {};
        if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) throw std::runtime_error("openpty");
        path = name;
    }
    // Closing both ends releases the pseudo-terminal, so a test that looks the device up by path
    // keeps its Terminal alive for its whole body.
    ~Terminal() {
        ::close(master);
        ::close(slave);
    }
};

// An address and port that are already listed return the existing row's id instead of inserting a
// row: the third add keeps the first row's place, takes the newer command language, and leaves its
// generation at 1.
TEST(NetworkRows, TheSameAddressAndPortAddedTwiceIsOneRowInTheFirstOnesPlace) {
    Roster roster;
    const RowId first = *roster.add(networkChoice("KDXZ", 9100, u"192.168.1.20"));
    roster.add(networkChoice("KDXA", 9100, u"192.168.1.21"));
    const RowId again = *roster.add(networkChoice("KDXT", 9100, u"192.168.1.20"));
    EXPECT_EQ(again, first);
    EXPECT_EQ(texts(roster), (std::vector<std::string>{"Net Printer, 192.168.1.20;9100", "Net Printer, 192.168.1.21;9100"}));
    EXPECT_EQ(roster.row(first)->language, "KDXT");
    EXPECT_EQ(roster.row(first)->generation, 1u);
}

// The first address is a prefix of the second and a suffix of the fourth, and the third differs
// only in port, so all four must remain separate rows.
TEST(NetworkRows, AddressesAndPortsMatchExactlyNeverAsPartOfAnother) {
    Roster roster;
    for (auto [address, port] : std::vector<std::pair<std::u16string, int>>{
             {u"10.0.0.1", 9100}, {u"10.0.0.12", 9100}, {u"10.0.0.1", 9101}, {u"110.0.0.1", 9100}})
        roster.add(networkChoice("KDXZ", port, address));
    EXPECT_EQ(roster.size(), 4u);
    // One IPv6 address in two spellings is one printer.
    roster.add(networkChoice("KDXZ", 9100, u"::1"));
    // The written-out loopback form must match the compressed one, so the size stays five rather
    // than six: comparison has to normalise the spelling instead of comparing the text.
    roster.add(networkChoice("KDXZ", 9100, u"0:0:0:0:0:0:0:1"));
    EXPECT_EQ(roster.size(), 5u);
}

TEST(LocalRows, EveryNameOfOneDeviceIsOnePort) {
    Terminal terminal;
    test_support::TempDir folder;
    const std::filesystem::path link = folder.path() / "t";  // the record holds 19 characters
    std::filesystem::create_symlink(terminal.path, link);
    Roster roster;
    const RowId first = *roster.add(serialChoice("KDXZ", terminal.path));
    // The link names the same terminal, so this add must return the existing id rather than create
    // a second row.
    EXPECT_EQ(*roster.add(serialChoice("KDXT", link.string())), first);
    EXPECT_EQ(roster.size(), 1u);
    // The single row takes its printer text from the latest add, which here is the link path.
    EXPECT_EQ(roster.row(first)->printer, "Local Printer, " + link.string());
}

// Each command-line form derives the printer column from its port fields: COM and LPT join the
// kind and number, a USB class keeps the given name, the USB API index becomes "VQUSB-" plus the
// index, and the network form joins address and port with a semicolon.
TEST(LocalRows, TheCommandLineFormsNameTheirRows) {
    const struct {
        const char *parameters;
        const char *row;
        const char *language;
    } cases[] = {
        {"KDXE,COM,2,19200,8,0,0,0", "Local Printer, COM2", "KDXE"},
        {"KDXA,LPT,1", "Local Printer, LPT1", "KDXA"},
        {"KDXC,USBClass,Acme LP2 123", "Local Printer, Acme LP2 123", "KDXC"},
        {"KDXT,USBAPI,0", "Local Printer, VQUSB-0", "KDXT"},
        {"KDXZ,NET,192.168.1.20,9100", "Net Printer, 192.168.1.20;9100", "KDXZ"},
    };
    // A fresh roster for each case stops an earlier row from absorbing a later one.
    for (const auto &c : cases) {
        Roster roster;
        platform::Result<PortChoice> choice = ParsePrinterParameters(c.parameters);
        ASSERT_TRUE(choice) << c.parameters << ": " << choice.cause();
        const RowId id = *roster.add(*choice);
        EXPECT_EQ(roster.row(id)->printer, c.row);
        EXPECT_EQ(roster.row(id)->language, c.language);
        // Before any poll, a new row shows a single space with icon 1, the same icon that IconOf
        // gives for Paused and Shared.
        EXPECT_EQ(roster.row(id)->text, " ");
        EXPECT_EQ(roster.row(id)->icon, 1);
    }
}

TEST(UserRows, ChangeKeepsTheRowsIdentityAndStartsItsStateAfresh) {
    Roster roster;
    const RowId id = *roster.add(networkChoice("KDXZ", 9100, u"10.0.0.5"));
    // Generation 0 is the one the row was created with, so this outcome is accepted and sets the
    // row to Offline.
    roster.applyOutcome(id, 0, offline(), Clock::now());
    ASSERT_EQ(roster.row(id)->state, StateKind::Offline);
    // change returns the same id, raises the generation to 1 and resets the state to Pending, so
    // later outcomes tagged with generation 0 are refused.
    EXPECT_EQ(*roster.change(id, networkChoice("KDXT", 9200, u"10.0.0.6")), id);
    const RowView row = *roster.row(id);
    EXPECT_EQ(row.printer, "Net Printer, 10.0.0.6;9200");
    EXPECT_EQ(row.generation, 1u);
    EXPECT_EQ(row.state, StateKind::Pending);
    // The poll that was made for the old printer does not write into the new one.
    EXPECT_FALSE(roster.applyOutcome(id, 0, reply("\x04"), Clock::now()));
    EXPECT_EQ(roster.row(id)->state, StateKind::Pending);
}

// When the new settings match another row, change updates that row and returns its id, and the
// edited row keeps its old printer text.
TEST(UserRows, ChangeToAnotherRowsAddressUpdatesThatRowInPlace) {
    Roster roster;
    const RowId a = *roster.add(networkChoice("KDXZ", 9100, u"10.0.0.5"));
    const RowId b = *roster.add(networkChoice("KDXZ", 9100, u"10.0.0.6"));
    EXPECT_EQ(*roster.change(a, networkChoice("KDXE", 9100, u"10.0.0.6")), b);
    EXPECT_EQ(roster.row(b)->language, "KDXE");
    EXPECT_EQ(roster.row(a)->printer, "Net Printer, 10.0.0.5;9100");
}

TEST(UserRows, WhatCannotBeChangedOrDeleted) {
    Roster roster;
    roster.applyDiscovery(std::vector<SpoolerQueue>{queue("Shop", "MXR-KDXZ Test")});
    // Discovery produced only one row, so position 0 holds the installed queue.
    const RowId installed = roster.rows().at(0).id;
    const RowId network = *roster.add(networkChoice("KDXZ", 9100, u"10.0.0.5"));
    EXPECT_FALSE(roster.change(installed, networkChoice("KDXZ", 9100, u"10.0.0.7")));
    // The second argument names a local port, so this change is refused.
    EXPECT_FALSE(roster.change(network, serialChoice("KDXZ", "COM1")));  // a network row stays one
    // An id the roster never issued is also refused.
    EXPECT_FALSE(roster.change(12345, networkChoice("KDXZ", 9100, u"10.0.0.7")));
    const RowId both[] = {installed, network};
    // remove returns how many rows it actually deleted: the installed row is skipped, so two ids
    // give 1.
    EXPECT_EQ(roster.remove(both), 1u);
    EXPECT_EQ(texts(roster), std::vector<std::string>{"Shop"});
    // An installed row has no dialog mode, so the port dialog cannot be opened for it.
    EXPECT_FALSE(roster.changeMode(installed));
}

// addMode narrows to NetworkOnly as soon as any local row exists, and changeMode keeps each row
// within its own kind.
TEST(UserRows, ThePortDialogOffersOnlyTheNetworkWhileALocalRowExists) {
    Roster roster;
    EXPECT_EQ(roster.addMode(), DialogMode::AllKinds);
    const RowId network = *roster.add(networkChoice("KDXZ", 9100, u"10.0.0.5"));
    EXPECT_EQ(roster.addMode(), DialogMode::AllKinds);
    const RowId local = *roster.add(serialChoice("KDXE", "COM2"));
    EXPECT_EQ(roster.addMode(), DialogMode::NetworkOnly);
    EXPECT_EQ(roster.changeMode(local), DialogMode::LocalOnly);
    EXPECT_EQ(roster.changeMode(network), DialogMode::NetworkOnly);
    // settingsOf returns the stored port settings, so the network port from the add can be read
    // back.
    EXPECT_EQ(roster.settingsOf(network)->port.NetPort, 9100);
}

TEST(Discovery, WatchesTheMakersDriversAndFollowsTheSpoolerByExactName) {
    Roster roster;
    const RowId local = *roster.add(serialChoice("KDXZ", "COM1"));  // "Local Printer, COM1" holds "Printer"
    roster.applyDiscovery(std::vector<SpoolerQueue>{
        queue("Printer", "Acme MXR-KDXT 200"),   // contains MXR-: watched (not only "begins with")
        queue("Zano", "MXR-KDXZ ZANO edition"),  // ZANO: not watched
        queue("Office", "Laser 3000"),           // another maker
        queue("Shop", "MXR-KDXZ Test"),
    });
    // Discovered rows are listed above user rows, with "Shop" ahead of "Printer" although it was
    // reported after it. The queue named "Printer" stays separate from the user row whose text
    // only contains that word.
    EXPECT_EQ(texts(roster), (std::vector<std::string>{"Shop", "Printer", "Local Printer, COM1"}));
    const RowId printer = roster.rows().at(1).id;
    // The row's command language is read from the queue's driver model text.
    EXPECT_EQ(roster.row(printer)->language, "KDXT");

    // The last watched queue goes, the other stays with its identity; user rows are never removed.
    roster.applyDiscovery(std::vector<SpoolerQueue>{queue("Printer", "Acme MXR-KDXT 200")});
    EXPECT_EQ(texts(roster), (std::vector<std::string>{"Printer", "Local Printer, COM1"}));
    // The surviving queue keeps the id it was first given rather than receiving a new one.
    EXPECT_EQ(roster.rows().at(0).id, printer);
    roster.applyDiscovery(std::vector<SpoolerQueue>{});
    EXPECT_EQ(texts(roster), std::vector<std::string>{"Local Printer, COM1"});
    // An empty queue list removes every installed row, but the user row stays with its original
    // id.
    EXPECT_EQ(roster.rows().at(0).id, local);
}

TEST(Discovery, AnUnreachableSpoolerRemovesNothingAndSendsInstalledRowsOffline) {
    Roster roster(platform::UiLanguage::TraditionalChinese);
    roster.applyDiscovery(std::vector<SpoolerQueue>{queue("Shop", "MXR-KDXA 4")});
    const RowId network = *roster.add(networkChoice("KDXZ", 9100, u"10.0.0.5"));
    // No queue list, only a cause: every row stays, installed rows turn Offline with the cause and
    // a text in the roster's language, and user rows keep their state.
    roster.applyDiscovery(std::nullopt, "cannot reach the print spooler");
    ASSERT_EQ(roster.size(), 2u);
    const RowView shop = roster.rows().at(0);
    EXPECT_EQ(shop.printer, "Shop");
    EXPECT_EQ(shop.state, StateKind::Offline);
    // The text follows the interface language that was passed to the constructor.
    EXPECT_EQ(shop.text, "離綫");
    EXPECT_EQ(shop.cause, "cannot reach the print spooler");
    EXPECT_EQ(roster.row(network)->state, StateKind::Pending);
}

TEST(Discovery, TheDriverNamesTheLanguageInAFixedOrder) {
    const struct {
        const char *model;
        const char *language;
    } cases[] = {{"MXR-KDXT KDXZ", "KDXZ"}, {"MXR-KDXC KDXE", "KDXE"}, {"MXR-KDXC KDXT", "KDXT"},
                 {"MXR-KDXC", "KDXC"},      {"MXR-200", "KDXA"}};
    // From the cases, KDXZ wins over KDXT, KDXE and KDXT each win over KDXC, and a model that
    // names none of them falls back to KDXA.
    for (const auto &c : cases) EXPECT_EQ(LanguageOfDriver(c.model).name, c.language) << c.model;
    EXPECT_TRUE(IsWatchedDriver("Acme MXR-KDXZ"));
    // The prefix match is case-sensitive, and ZANO models are excluded even when they carry the
    // prefix.
    EXPECT_FALSE(IsWatchedDriver("mxr-KDXZ"));
    EXPECT_FALSE(IsWatchedDriver("MXR-ZANO"));
}

TEST(SharedPorts, APortIsSharedOnlyWithAnotherQueueOnTheSameDevice) {
    Terminal terminal;
    Roster roster;
    std::map<RowId, bool> shared;
    // The listener receives batches of target changes. Entries without a target are skipped, and
    // the map keeps the latest shared flag for each id.
    roster.setTargetListener([&](std::vector<TargetChange> changes) {
        for (const TargetChange &change : changes)
            if (change.target) shared[change.id] = change.target->shared;
    });
    const RowId local = *roster.add(serialChoice("KDXZ", terminal.path));
    printer_link::tagPORTINFO serial = DefaultPort();
    printer_link::SetFieldText(serial.COMPortName, std::u16string(terminal.path.begin(), terminal.path.end()));
    // The identity built from the port settings must equal the one read from a serial URI with the
    // same path and extra query text, so spooler devices and local ports can be compared.
    const std::string device = communication::DeviceIdentity(serial);
    ASSERT_FALSE(device.empty());
    EXPECT_EQ(communication::DeviceIdentityOfUri("serial:" + terminal.path + "?baud=9600"), device);
    // Alpha shares its network device with Beta, so it is marked shared even though Beta's driver
    // is not watched. The Serial queue sits on the local terminal, which makes the user's local
    // row shared.
    roster.applyDiscovery(std::vector<SpoolerQueue>{
        queue("Alpha", "MXR-KDXZ", "tcp:10.0.0.9:9100"), queue("Beta", "Laser", "tcp:10.0.0.9:9100"),
        queue("Gamma", "MXR-KDXZ", ""), queue("Delta", "MXR-KDXZ", ""),  // no device known: never shared
        queue("Serial", "Laser", device)});
    std::map<std::string, bool> byName;
    // operator[] yields false for rows the listener never reported.
    for (const RowView &row : roster.rows()) byName[row.printer] = shared[row.id];
    EXPECT_TRUE(byName["Alpha"]);
    EXPECT_FALSE(byName["Gamma"]);
    EXPECT_FALSE(byName["Delta"]);
    EXPECT_TRUE(shared[local]);
    // The queue goes: the local port is its own again.
    roster.applyDiscovery(std::vector<SpoolerQueue>{});
    // Once the queue is gone, the local row must receive a new change that clears its shared flag.
    EXPECT_FALSE(shared[local]);
}

TEST(RowIdentity, AnOutcomeReachesItsOwnRowWhateverIsInsertedOrDeletedMeanwhile) {
    Roster roster;
    const RowId a = *roster.add(networkChoice("KDXT", 9100, u"10.0.0.1"));
    const RowId b = *roster.add(networkChoice("KDXT", 9100, u"10.0.0.2"));
    const RowId c = *roster.add(networkChoice("KDXT", 9100, u"10.0.0.3"));
    // Discovery inserts at the top and the user deletes the row in the middle.
    roster.applyDiscovery(std::vector<SpoolerQueue>{queue("Q1", "MXR-KDXT"), queue("Q2", "MXR-KDXT")});
    const RowId middle[] = {b};
    roster.remove(middle);
    // The outcome for c is accepted, and the one for the removed row b returns false.
    EXPECT_TRUE(roster.applyOutcome(c, 0, reply("\x04"), Clock::now()));
    EXPECT_FALSE(roster.applyOutcome(b, 0, reply("\x01"), Clock::now()));
    // The accepted reply is decoded into c's text, and every other row, including a, stays
    // Pending.
    EXPECT_EQ(roster.row(c)->text, "Out of paper");
    EXPECT_EQ(roster.row(a)->state, StateKind::Pending);
    for (const RowView &row : roster.rows())
        if (row.id != c) {
            EXPECT_EQ(row.state, StateKind::Pending) << row.printer;
        }
}

TEST(RowStates, RepliesDecodeInEveryInterfaceLanguageAndShortOnesChangeNothing) {
    Roster roster;
    const RowId id = *roster.add(networkChoice("KDXA", 9100, u"10.0.0.1"));
    const auto first = Clock::now();
    // An eight-character reply is decoded. This one must give "Paper Out", icon 0 and Error, and
    // it stamps lastDecoded with the given time.
    roster.applyOutcome(id, 0, reply("NYNNNNNN"), first);
    RowView row = *roster.row(id);
    EXPECT_EQ(row.text, "Paper Out");
    EXPECT_EQ(row.icon, 0);
    EXPECT_EQ(row.state, StateKind::Error);
    EXPECT_EQ(row.lastDecoded, first);
    // Seven characters say nothing: state and its age stay.
    roster.applyOutcome(id, 0, reply("NNNNNNN"), first + std::chrono::seconds(1));
    EXPECT_EQ(roster.row(id)->text, "Paper Out");
    EXPECT_EQ(roster.row(id)->lastDecoded, first);
    // setLanguage re-renders the texts of existing rows in the new language without a new poll.
    roster.setLanguage(platform::UiLanguage::SimplifiedChinese);
    EXPECT_EQ(roster.row(id)->text, "缺纸");
    // An all-N eight-character reply is decoded as Ok with icon 2, and its text comes out in the
    // language now set.
    roster.applyOutcome(id, 0, reply("NNNNNNNN"), first + std::chrono::seconds(2));
    row = *roster.row(id);
    EXPECT_EQ(row.text, "正常");
    EXPECT_EQ(row.icon, 2);
    EXPECT_EQ(row.state, StateKind::Ok);
}

TEST(RowStates, AReplyTooShortToDecodeStillEndsTheRowsFirstRound) {
    Roster roster;
    const RowId a = *roster.add(networkChoice("KDXZ", 9100, u"10.0.0.1"));
    const RowId b = *roster.add(networkChoice("KDXZ", 9100, u"10.0.0.2"));
    // With two rows and no outcomes yet, the first round is not settled.
    EXPECT_FALSE(roster.settled());
    // An 81-character reply is too short to decode, so the state stays Pending, yet it still
    // counts as the row's first outcome.
    roster.applyOutcome(a, 0, reply(std::string(81, '0')), Clock::now());
    EXPECT_EQ(roster.row(a)->state, StateKind::Pending);
    EXPECT_FALSE(roster.settled());
    roster.applyOutcome(b, 0, offline(), Clock::now());
    // The offline outcome for b completes the round, because every row has now had an outcome.
    EXPECT_TRUE(roster.settled());
}

TEST(RowStates, FixedTextsInEveryInterfaceLanguage) {
    using L = platform::UiLanguage;
    // These texts do not come from a reply; FixedStateText supplies them for each state in each
    // interface language.
    EXPECT_EQ(FixedStateText(StateKind::Offline, L::SimplifiedChinese), "离线");
    EXPECT_EQ(FixedStateText(StateKind::Offline, L::TraditionalChinese), "離綫");
    EXPECT_EQ(FixedStateText(StateKind::Offline, L::English), "Offline");
    EXPECT_EQ(FixedStateText(StateKind::Paused, L::SimplifiedChinese), "暂停监控。");
    EXPECT_EQ(FixedStateText(StateKind::Paused, L::TraditionalChinese), "暫停監控。");
    EXPECT_EQ(FixedStateText(StateKind::Paused, L::English), "Pause monitor.");
    EXPECT_EQ(FixedStateText(StateKind::Shared, L::SimplifiedChinese), "有多台打印机安装在相同的端口。");
    EXPECT_EQ(FixedStateText(StateKind::Shared, L::TraditionalChinese), "有多台列印機安裝在相同的端口。");
    EXPECT_EQ(FixedStateText(StateKind::Shared, L::English), "One or more printers are using the same port.");
    EXPECT_EQ(IconOf(StateKind::Paused), 1);
    EXPECT_EQ(IconOf(StateKind::Shared), 1);
}

TEST(RowEvents, ReplayedInOrderTheyRebuildTheList) {
    Roster roster;
    std::vector<RowView> copy;
    int wakes = 0;
    // The callback fires once when events first become waiting, not once per event, until
    // takeEvents drains them.
    roster.setEventsWaiting([&] { ++wakes; });
    const auto replay = [&] {
        for (const RowEvent &event : roster.takeEvents()) {
            // Positions are indexes at the moment each event was recorded, so the events must be
            // applied in the order they are taken.
            if (event.type == RowEvent::Type::Added) copy.insert(copy.begin() + std::ptrdiff_t(event.position), event.row);
            else if (event.type == RowEvent::Type::Removed) copy.erase(copy.begin() + std::ptrdiff_t(event.position));
            else
                for (RowView &row : copy)
                    if (row.id == event.row.id) row = event.row;
        }
    };
    const RowId a = *roster.add(networkChoice("KDXT", 9100, u"10.0.0.1"));
    // The second argument places the new row directly after a; that is why the next add ends up
    // between a and b.
    const RowId b = *roster.add(networkChoice("KDXT", 9100, u"10.0.0.2"), a);
    roster.add(networkChoice("KDXT", 9100, u"10.0.0.3"), a);  // between a and b
    roster.applyDiscovery(std::vector<SpoolerQueue>{queue("Q1", "MXR-KDXT")});
    roster.applyOutcome(b, 0, reply("\x10"), Clock::now());
    // Only the later reply's text, "Printing", should remain on b after the replay.
    roster.applyOutcome(b, 0, reply("\x20"), Clock::now());
    const RowId gone[] = {a};
    roster.remove(gone);
    EXPECT_EQ(wakes, 1);  // once until the events are taken
    replay();
    std::vector<std::string> replayed;
    for (const RowView &row : copy) replayed.push_back(row.printer + "=" + row.text);
    std::vector<std::string> actual;
    for (const RowView &row : roster.rows()) actual.push_back(row.printer + "=" + row.text);
    // A copy rebuilt from the events alone must match rows() row for row, including texts.
    EXPECT_EQ(replayed, actual);
    EXPECT_EQ(roster.row(b)->text, "Printing");
}

}  // namespace
