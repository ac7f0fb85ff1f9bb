// The network page: the address and TCP port it shows, the network search behind its IP
// choices, the port field's input rule, and what OK collects.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "link/dialogs/link_settings_model.h"
#include "tests/link_dialogs/dialog_inputs.h"
#include "tests/link_dialogs/link_dialog_doubles.h"

namespace {

using namespace link_dialog_tests;

// Tests the network page of the link settings model through its address model. That covers the IP
// choice and lists shown for a stored address, the port text, the range rule applied at OK, the
// digit rule applied while typing or pasting, and the search run when an IP choice is clicked. The
// fixture opens a model for language KDXZ with FLASH on a given network port and IP version, and
// asserts that the network page is visible. FakeDevices records every port handed to the port
// test, and tested() reads the latest one. RecordingOwner scripts the search outcome and records
// the searched IP versions and message numbers.
class NetworkPageTest : public ::testing::Test {
protected:
    // Each call replaces the earlier model. A failed ASSERT here returns only from this helper,
    // not from the calling test.
    void open(const tagPORTINFO &port, int netIPVersion) {
        model_ = std::make_unique<LinkSettingsModel>(inputsFor(port, "KDXZ", "FLASH", netIPVersion), owner_,
                                                     fake_.devices());
        model_->open();
        ASSERT_EQ(model_->visiblePage(), LinkPage::Network);
    }
    NetworkAddressModel &address() { return model_->network().address(); }
    // Needs at least one recorded port test, because back() on an empty vector is undefined.
    const tagPORTINFO &tested() const { return fake_.testedPorts.back(); }

    RecordingOwner owner_;
    FakeDevices fake_;
    std::unique_ptr<LinkSettingsModel> model_;
};

TEST_F(NetworkPageTest, WithoutAnIpVersionNeitherChoiceAndPort9100) {
    // After a restart the address and port are not stored, and no IP version is known.
    tagPORTINFO stored = networkPort("", 4000);
    // The stored port 4000 is not shown; with no IP version known the field starts at 9100.
    open(stored, kNoIpVersion);
    EXPECT_EQ(address().choice(), kNoIpVersion);
    EXPECT_FALSE(address().listEnabled(kIpv4));
    EXPECT_FALSE(address().listEnabled(kIpv6));
    EXPECT_EQ(address().portText(), "9100");

    // OK still runs the port test with an empty address and port 9100, and the fake's port test
    // succeeds here.
    ASSERT_TRUE(model_->ok());
    ASSERT_EQ(fake_.testedPorts.size(), 1u);
    EXPECT_EQ(tested().PortType, kNetworkPrinter);
    EXPECT_EQ(fieldOf(tested().NetAddress), "");
    EXPECT_EQ(tested().NetPort, 9100);
    EXPECT_EQ(model_->result().netIPVersion, kNoIpVersion);
}

struct StoredAddressCase {
    int version;
    std::string address;
    int port;
};

void PrintTo(const StoredAddressCase &c, std::ostream *out) { *out << c.address; }

class NetworkPageStoredAddress : public NetworkPageTest, public ::testing::WithParamInterface<StoredAddressCase> {};

// Only the list of the stored version is enabled and holds the address, and the other list stays
// disabled and empty.
TEST_P(NetworkPageStoredAddress, ShowsTheAddressInTheListOfItsVersion) {
    const StoredAddressCase &c = GetParam();
    open(networkPort(c.address, c.port), c.version);
    const int other = c.version == kIpv4 ? kIpv6 : kIpv4;
    EXPECT_EQ(address().choice(), c.version);
    EXPECT_TRUE(address().listEnabled(c.version));
    EXPECT_FALSE(address().listEnabled(other));
    EXPECT_EQ(address().list(c.version).text, c.address);
    EXPECT_EQ(address().list(other).text, "");
    EXPECT_EQ(address().portText(), std::to_string(c.port));
}

INSTANTIATE_TEST_SUITE_P(Versions, NetworkPageStoredAddress,
                         ::testing::Values(StoredAddressCase{kIpv4, "127.0.0.9", 9200},
                                           StoredAddressCase{kIpv6, "::1", 6101}));

// typed is the port text entered before OK, stored is the port handed to the port test, and shown
// is the field text afterwards.
struct PortAtOkCase {
    std::string typed;
    int stored;
    std::string shown;
};

void PrintTo(const PortAtOkCase &c, std::ostream *out) {
    *out << "port field " << (c.typed.empty() ? "empty" : c.typed);
}

class NetworkPortAtOk : public NetworkPageTest, public ::testing::WithParamInterface<PortAtOkCase> {};

// OK keeps only ports from 1024 to 65535. "80", "1023", "0" and an empty field all become 9100,
// both in the tested port and in the field. "09200" is tested as 9200, but the field keeps its
// leading zero.
TEST_P(NetworkPortAtOk, OutsideTheRangeBecomes9100) {
    const PortAtOkCase &c = GetParam();
    open(networkPort("127.0.0.1", 9100), kIpv4);
    // setPortText must accept every typed value here, so that the range rule at OK is what gets
    // tested.
    ASSERT_TRUE(address().setPortText(c.typed));
    model_->ok();
    EXPECT_EQ(tested().NetPort, c.stored);
    EXPECT_EQ(address().portText(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Ports, NetworkPortAtOk,
                         ::testing::Values(PortAtOkCase{"80", 9100, "9100"}, PortAtOkCase{"1023", 9100, "9100"},
                                           PortAtOkCase{"0", 9100, "9100"}, PortAtOkCase{"", 9100, "9100"},
                                           PortAtOkCase{"1024", 1024, "1024"}, PortAtOkCase{"65535", 65535, "65535"},
                                           PortAtOkCase{"09200", 9200, "09200"}));

struct TypingCase {
    std::string before;
    size_t position;
    char key;
    bool accepted;
    std::string after;
};

void PrintTo(const TypingCase &c, std::ostream *out) {
    *out << c.key << " into " << (c.before.empty() ? "empty field" : c.before) << " at " << c.position;
}

class NetworkPortTyping : public NetworkPageTest, public ::testing::WithParamInterface<TypingCase> {};

// typePortCharacter inserts the key at the position and reports whether it was kept. A key is
// dropped when the result is not all digits or its value passes 65535.
TEST_P(NetworkPortTyping, AKeyThatPassesTheHighestPortIsDiscarded) {
    const TypingCase &c = GetParam();
    open(networkPort("127.0.0.1", 9100), kIpv4);
    ASSERT_TRUE(address().setPortText(c.before));
    EXPECT_EQ(address().typePortCharacter(c.position, c.key), c.accepted);
    EXPECT_EQ(address().portText(), c.after);
}

// "6553" with '5' at the end gives 65535 and is kept. With '6' it would be 65536, and '7' in front
// would give 76553, so both are dropped. A leading '0' before 65535 is kept because the value is
// still 65535.
INSTANTIATE_TEST_SUITE_P(Keys, NetworkPortTyping,
                         ::testing::Values(TypingCase{"65535", 5, '1', false, "65535"},  // a sixth digit
                                           TypingCase{"65535", 0, '0', true, "065535"},
                                           TypingCase{"6553", 4, '5', true, "65535"},
                                           TypingCase{"6553", 4, '6', false, "6553"},
                                           TypingCase{"6553", 0, '7', false, "6553"},
                                           TypingCase{"910", 1, '0', true, "9010"},
                                           TypingCase{"9100", 4, 'a', false, "9100"},
                                           TypingCase{"", 0, '8', true, "8"}));

// Each text is refused whole and the field keeps 9100: a value over 65535, a letter, a sign, a
// leading space, and a number too long for any integer.
TEST_F(NetworkPageTest, PastedTextIsRefusedWhole) {
    open(networkPort("127.0.0.1", 9100), kIpv4);
    for (const char *text : {"70000", "12a4", "-1", " 9100", "99999999999999999999"}) {
        EXPECT_FALSE(address().setPortText(text)) << text;
        EXPECT_EQ(address().portText(), "9100") << text;
    }
}

TEST_F(NetworkPageTest, ClickingAChoiceSearchesAndTheVersionChangesOnlyAtOk) {
    open(networkPort("", 0), kNoIpVersion);
    owner_.searchOutcome = {true, {"127.0.0.5", "127.0.0.6"}};
    address().choose(kIpv4);
    EXPECT_EQ(owner_.searchedVersions, std::vector<int>{kIpv4});
    EXPECT_EQ(address().list(kIpv4).entries, (std::vector<std::string>{"127.0.0.5", "127.0.0.6"}));
    EXPECT_EQ(address().list(kIpv4).text, "127.0.0.5");
    EXPECT_TRUE(address().listEnabled(kIpv4));
    EXPECT_FALSE(address().listEnabled(kIpv6));
    EXPECT_TRUE(owner_.messages.empty());
    EXPECT_EQ(model_->copy().netIPVersion, kNoIpVersion);

    address().chooseAddress(kIpv4, 1);
    ASSERT_TRUE(address().setPortText("9300"));
    ASSERT_TRUE(model_->ok());
    EXPECT_EQ(fieldOf(tested().NetAddress), "127.0.0.6");
    EXPECT_EQ(tested().NetPort, 9300);
    EXPECT_EQ(model_->result().netIPVersion, kIpv4);
}

// A search reported as not found shows 602 and leaves the clicked IPv6 list enabled but empty. The
// copy stays IPv4 until OK.
TEST_F(NetworkPageTest, NothingFoundShowsMessage602) {
    open(networkPort("127.0.0.1", 9100), kIpv4);
    owner_.searchOutcome = {false, {}};
    address().choose(kIpv6);
    EXPECT_EQ(owner_.messages, std::vector<int>{602});
    EXPECT_TRUE(address().list(kIpv6).entries.empty());
    EXPECT_TRUE(address().listEnabled(kIpv6));
    EXPECT_FALSE(address().listEnabled(kIpv4));
    EXPECT_EQ(model_->copy().netIPVersion, kIpv4);
}

// Message 602 depends on the search's found flag, not on how many addresses came back.
TEST_F(NetworkPageTest, AReplyWithoutAddressesStillCountsAsFound) {
    open(networkPort("", 0), kNoIpVersion);
    owner_.searchOutcome = {true, {}};
    address().choose(kIpv4);
    EXPECT_TRUE(owner_.messages.empty());
    EXPECT_TRUE(address().list(kIpv4).entries.empty());
}

// Each click searches only its own version. The IPv4 list keeps its entry but is disabled, and the
// address typed into the IPv6 list is the one OK tests.
TEST_F(NetworkPageTest, TheOtherChoiceSearchesItsOwnListAndOkTakesIt) {
    open(networkPort("", 0), kNoIpVersion);
    owner_.searchOutcome = {true, {"127.0.0.5"}};
    address().choose(kIpv4);
    owner_.searchOutcome = {true, {"::1"}};
    address().choose(kIpv6);
    EXPECT_EQ(owner_.searchedVersions, (std::vector<int>{kIpv4, kIpv6}));
    EXPECT_FALSE(address().listEnabled(kIpv4));
    EXPECT_TRUE(address().listEnabled(kIpv6));
    EXPECT_EQ(address().list(kIpv4).entries, std::vector<std::string>{"127.0.0.5"}) << "only the clicked list empties";

    address().typeAddress(kIpv6, "::2");
    ASSERT_TRUE(model_->ok());
    EXPECT_EQ(fieldOf(tested().NetAddress), "::2");
    EXPECT_EQ(model_->result().netIPVersion, kIpv6);
}

// The failed OK resets port 80 to 9100 in the field, shows 707 and leaves the result not accepted.
// A second OK tests the same address with 9100, so two port tests are recorded.
TEST_F(NetworkPageTest, AFailedOkLeavesTheCollectedAddressForTheNextTry) {
    open(networkPort("", 0), kNoIpVersion);
    owner_.searchOutcome = {true, {"127.0.0.5"}};
    address().choose(kIpv4);
    ASSERT_TRUE(address().setPortText("80"));
    fake_.portOpens = false;
    EXPECT_FALSE(model_->ok());
    EXPECT_EQ(owner_.messages, std::vector<int>{707});
    EXPECT_FALSE(model_->result().accepted);
    EXPECT_EQ(address().portText(), "9100");

    fake_.portOpens = true;
    ASSERT_TRUE(model_->ok());
    EXPECT_EQ(fake_.testedPorts.size(), 2u);
    EXPECT_EQ(fieldOf(tested().NetAddress), "127.0.0.5");
    EXPECT_EQ(tested().NetPort, 9100);
}

}  // namespace
