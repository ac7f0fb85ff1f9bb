/*
 * Checks the reading and writing of the "[Communication]" section of a real Config.ini kept in a
 * temporary folder and reached through platform::ProfileStore. Each test either writes the file
 * text with put and reads it into a tagPORTINFO, or writes a port and compares the exact file
 * bytes with content. The stored PortType is fitted to the family (comType): the same stored
 * number can read as a different kind under family 1 and family 2. A stored kind that does not
 * parse or is out of range makes the read fail and leaves the port as it was.
 */
#include "link/communication_section.h"

#include "platform/profile_store.h"
#include "tests/link/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using namespace printer_link;

// put replaces the whole file on each call, so every case in a loop starts from only the text it
// wrote.
class CommunicationSectionTest : public ::testing::Test {
protected:
    // Binary mode keeps "\n" as one byte on every platform, so content can be compared with the
    // expected text exactly.
    void put(const std::string &text) { std::ofstream(file(), std::ios::binary) << text; }
    std::string content() const {
        std::ifstream in(file(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::filesystem::path file() const { return folder_ / "Config.ini"; }
    // Builds a new ProfileStore over the same file on each call; tests that write keep one copy in
    // a local variable.
    platform::ProfileStore store() const { return platform::ProfileStore(file()); }

    // Every value here differs from the defaults checked in MissingKeysAndMissingFileGiveDefaults,
    // so a test can tell whether these keys were read, written or kept.
    static constexpr const char *kSerialSettings =
        "COMPortName=COM4\nBaudRate=115200\nDataSize=7\nStopBits=2\nParityBits=3\nFlowControl=2\nLPTPortName=LPT3\n";

    test_support::TempDir folder_;
};

// Traced from the table: under family 1, stored 5 and 6 read as 1 and the others keep their
// number; under family 2, stored 1 to 4 read as 6. Text that is out of range, has a leading zero
// or a trailing letter, or is empty fails.
TEST_F(CommunicationSectionTest, KindIsFittedToTheFamily) {
    struct Case {
        const char *stored;
        int comType;
        bool ok;
        int32_t kind;
    } cases[] = {
        {"1", 1, true, 1}, {"2", 1, true, 2}, {"3", 1, true, 3}, {"4", 1, true, 4},
        {"5", 1, true, 1}, {"6", 1, true, 1}, {"7", 1, true, 7},
        {"1", 2, true, 6}, {"2", 2, true, 6}, {"3", 2, true, 6}, {"4", 2, true, 6},
        {"5", 2, true, 5}, {"6", 2, true, 6}, {"7", 2, true, 7},
        {"8", 1, false, 0}, {"0", 1, false, 0}, {"", 1, false, 0}, {"8", 2, false, 0},
        {"", 2, false, 0}, {"07", 1, false, 0}, {"1a", 1, false, 0}, {"-1", 2, false, 0},
        {"3", 7, true, 3},  // a family other than 1 or 2 counts as 1
    };
    for (const Case &c : cases) {
        put(std::string("[Communication]\nPortType=") + c.stored + "\n");
        tagPORTINFO port{};
        // 99 is not a kind the table expects, so it shows whether a failed read touched PortType.
        port.PortType = 99;
        EXPECT_EQ(ReadCommunicationSection(store(), c.comType, port), c.ok) << c.stored << " family " << c.comType;
        EXPECT_EQ(port.PortType, c.ok ? c.kind : 99) << c.stored << " family " << c.comType;
    }
}

// Stored 6 under family 1 reads as kind 1, as in the table, and that kind brings in every serial
// and parallel key.
TEST_F(CommunicationSectionTest, InstalledPrinterUnderFamilyOneStartsAsSerialWithStoredSettings) {
    put(std::string("[Communication]\nPortType=6\n") + kSerialSettings);
    tagPORTINFO port{};
    ASSERT_TRUE(ReadCommunicationSection(store(), 1, port));
    EXPECT_EQ(port.PortType, kSerialPort);
    EXPECT_EQ(FieldText(port.COMPortName), u"COM4");
    EXPECT_EQ(port.BaudRate, 115200);
    EXPECT_EQ(port.DataSize, 7);
    EXPECT_EQ(port.StopBits, 2);
    EXPECT_EQ(port.ParityBits, 3);
    EXPECT_EQ(port.FlowControl, 2);
    EXPECT_EQ(FieldText(port.LPTPortName), u"LPT3");
}

// Stored 3 under family 2 reads as kind 6. The COM9 and 1200 set beforehand survive, which shows
// that this kind skips the serial keys.
TEST_F(CommunicationSectionTest, UsbUnderFamilyTwoStartsAsInstalledPrinterWithoutSerialKeys) {
    put(std::string("[Communication]\nPortType=3\n") + kSerialSettings);
    tagPORTINFO port{};
    SetFieldText(port.COMPortName, u"COM9");
    port.BaudRate = 1200;
    ASSERT_TRUE(ReadCommunicationSection(store(), 2, port));
    EXPECT_EQ(port.PortType, kSpoolerPrinter);
    EXPECT_EQ(FieldText(port.COMPortName), u"COM9") << "serial keys are not read";
    EXPECT_EQ(port.BaudRate, 1200);
}

// Kind 7 is kept by both families, and the serial keys are read under each.
TEST_F(CommunicationSectionTest, NetworkKindReadsSerialKeysInBothFamilies) {
    for (int comType : {1, 2}) {
        put(std::string("[Communication]\nPortType=7\n") + kSerialSettings);
        tagPORTINFO port{};
        ASSERT_TRUE(ReadCommunicationSection(store(), comType, port));
        EXPECT_EQ(port.PortType, kNetworkPrinter);
        EXPECT_EQ(port.BaudRate, 115200) << comType;
        EXPECT_EQ(FieldText(port.LPTPortName), u"LPT3") << comType;
    }
}

// With no file, the read still succeeds and every key takes its default: kind 1, COM1, 9600 baud,
// 8 data bits and flow control 1.
TEST_F(CommunicationSectionTest, MissingKeysAndMissingFileGiveDefaults) {
    tagPORTINFO port{};
    ASSERT_TRUE(ReadCommunicationSection(store(), 1, port));  // no file at all
    EXPECT_EQ(port.PortType, kSerialPort);
    EXPECT_EQ(FieldText(port.COMPortName), u"COM1");
    EXPECT_EQ(port.BaudRate, 9600);
    EXPECT_EQ(port.DataSize, 8);
    EXPECT_EQ(port.StopBits, 0);
    EXPECT_EQ(port.ParityBits, 0);
    EXPECT_EQ(port.FlowControl, 1);
    EXPECT_EQ(FieldText(port.LPTPortName), u"LPT1");
}

// Numbers are parsed like atoi: "fast" gives 0 and "8 bits" gives 8. The 20-unit COMPortName field
// holds 19 units and a NUL, so the long path is cut after "/dev/serial/by-id/u".
TEST_F(CommunicationSectionTest, NumbersThatAreNotNumbersReadAsZeroAndNamesAreCut) {
    put("[Communication]\nPortType=1\nBaudRate=fast\nDataSize=8 bits\n"
        "COMPortName=/dev/serial/by-id/usb-adapter-port0\n");
    tagPORTINFO port{};
    ASSERT_TRUE(ReadCommunicationSection(store(), 1, port));
    EXPECT_EQ(port.BaudRate, 0);
    EXPECT_EQ(port.DataSize, 8);
    EXPECT_EQ(FieldText(port.COMPortName), u"/dev/serial/by-id/u");
}

// Stored 9 is out of range, so the read fails before any field is written and COM2 stays.
TEST_F(CommunicationSectionTest, FailedReadChangesNothing) {
    put(std::string("[Communication]\nPortType=9\n") + kSerialSettings);
    tagPORTINFO port{};
    SetFieldText(port.COMPortName, u"COM2");
    EXPECT_FALSE(ReadCommunicationSection(store(), 1, port));
    EXPECT_EQ(FieldText(port.COMPortName), u"COM2");
}

// Family 1 writes PortType and then all seven serial and parallel keys, in this fixed order.
// NetAddress is not written, so reading the file back leaves it empty.
TEST_F(CommunicationSectionTest, FamilyOneWritesEverySerialAndParallelKey) {
    tagPORTINFO port{};
    port.PortType = kNetworkPrinter;
    SetFieldText(port.COMPortName, u"/dev/ttyUSB0");
    port.BaudRate = 19200;
    port.DataSize = 7;
    port.StopBits = 1;
    port.ParityBits = 2;
    port.FlowControl = 0;
    SetFieldText(port.LPTPortName, u"LPT2");
    SetFieldText(port.NetAddress, u"192.168.1.20");  // never stored
    auto writable = store();
    WriteCommunicationSection(writable, 1, port);
    EXPECT_EQ(content(),
              "[Communication]\nPortType=7\nCOMPortName=/dev/ttyUSB0\nBaudRate=19200\nDataSize=7\n"
              "StopBits=1\nParityBits=2\nFlowControl=0\nLPTPortName=LPT2\n");
    tagPORTINFO back{};
    ASSERT_TRUE(ReadCommunicationSection(store(), 1, back));
    EXPECT_EQ(back.PortType, 7);
    EXPECT_EQ(FieldText(back.COMPortName), u"/dev/ttyUSB0");
    EXPECT_EQ(back.StopBits, 1);
    EXPECT_EQ(FieldText(back.NetAddress), u"");
}

// Family 2 writes only PortType, as 6. The Language section and the old serial keys stay byte for
// byte, and COM8 is not written.
TEST_F(CommunicationSectionTest, FamilyTwoWritesOnlyTheKindAndKeepsOldSerialKeys) {
    put(std::string("[Language]\nCurLanguage=English\n[Communication]\nPortType=1\n") + kSerialSettings);
    tagPORTINFO port{};
    port.PortType = kSpoolerPrinter;
    SetFieldText(port.COMPortName, u"COM8");
    auto writable = store();
    WriteCommunicationSection(writable, 2, port);
    EXPECT_EQ(content(), std::string("[Language]\nCurLanguage=English\n[Communication]\nPortType=6\n") + kSerialSettings);
}

// The file is removed between the two writes so that family 2 also starts from a new file; the
// same store object is reused for both. Family 2 gives PortType 6 but still writes the serial
// defaults, such as FlowControl 1.
TEST_F(CommunicationSectionTest, DefaultsOfANewFileDependOnTheFamily) {
    auto writable = store();
    WriteDefaultCommunicationSection(writable, 1);
    EXPECT_EQ(content(),
              "[Communication]\nPortType=1\nCOMPortName=COM1\nBaudRate=9600\nDataSize=8\nStopBits=0\n"
              "ParityBits=0\nFlowControl=1\nLPTPortName=LPT1\n");
    std::filesystem::remove(file());
    WriteDefaultCommunicationSection(writable, 2);
    EXPECT_EQ(writable.read("Communication", "PortType", ""), "6");
    EXPECT_EQ(writable.read("Communication", "FlowControl", ""), "1");
}

}  // namespace
