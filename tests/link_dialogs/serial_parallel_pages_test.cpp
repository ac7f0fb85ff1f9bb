// The serial and parallel pages: what they show from the dialog's copy and what each choice
// writes back into it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "link/dialogs/link_settings_model.h"
#include "tests/link/support/communication_helpers.h"
#include "tests/link_dialogs/dialog_inputs.h"
#include "tests/link_dialogs/link_dialog_doubles.h"

namespace {

using namespace link_dialog_tests;

using test_support::serialPort;

// A dialog opened on the serial page of port.
class SerialPageTest : public ::testing::Test {
protected:
    // Builds a fresh model for port, opens it, and requires it to start on the serial page.
    void open(const tagPORTINFO &port) {
        model_ = std::make_unique<LinkSettingsModel>(inputsFor(port), owner_, fake_.devices());
        model_->open();
        ASSERT_EQ(model_->visiblePage(), LinkPage::Serial);
    }
    SerialPageModel &page() { return model_->serial(); }
    // The dialog's working copy of the port, which each page writes into.
    const tagPORTINFO &copy() const { return model_->copy().port; }

    RecordingOwner owner_;
    FakeDevices fake_;
    // Null until open runs or the test creates the model itself.
    std::unique_ptr<LinkSettingsModel> model_;
};

// The port to open, the texts its name, speed and data-bits fields must show, and the index
// selected in the name, stop, parity and flow lists.
struct SerialFillCase {
    tagPORTINFO port;
    std::string name, speed, dataBits;
    int nameSelected, stopSelected, paritySelected, flowSelected;
};

// Cases are named by port name, or no name, and the stored speed.
void PrintTo(const SerialFillCase &c, std::ostream *out) {
    *out << (c.name.empty() ? "no name" : c.name) << " at " << c.port.BaudRate;
}

class SerialFill : public SerialPageTest, public ::testing::WithParamInterface<SerialFillCase> {};

TEST_P(SerialFill, ShowsTheCopysSettings) {
    const SerialFillCase &c = GetParam();
    tagPORTINFO stored = c.port;
    stored.PortType = kSpoolerPrinter;  // any kind that opens the serial page
    open(stored);
    // Whatever kind the port had, opening the serial page makes the copy a serial port.
    EXPECT_EQ(copy().PortType, kSerialPort);
    EXPECT_EQ(page().name().text, c.name);
    EXPECT_EQ(page().name().selected, c.nameSelected);
    EXPECT_EQ(page().speed().text, c.speed);
    EXPECT_EQ(page().dataBits().text, c.dataBits);
    EXPECT_EQ(page().stopBits().selected, c.stopSelected);
    EXPECT_EQ(page().parity().selected, c.paritySelected);
    EXPECT_EQ(page().flow().selected, c.flowSelected);
    // Showing the defaults does not change the stored numbers; only a choice does.
    EXPECT_EQ(copy().BaudRate, c.port.BaudRate);
    EXPECT_EQ(copy().DataSize, c.port.DataSize);
    EXPECT_EQ(copy().ParityBits, c.port.ParityBits);
}

// The last three codes select the entry of the same index, and COMn selects entry n-1, e.g. COM7
// with codes 2, 4, 3 selects 6, 2, 4, 3.
INSTANTIATE_TEST_SUITE_P(
    Settings, SerialFill,
    ::testing::Values(SerialFillCase{serialPort("COM1", 9600, 8, 0, 0, 1), "COM1", "9600", "8", 0, 0, 0, 1},
                      SerialFillCase{serialPort("COM7", 115200, 7, 2, 4, 3), "COM7", "115200", "7", 6, 2, 4, 3},
                      SerialFillCase{serialPort("COM3", 2400, 8, 1, 3, 0), "COM3", "2400", "8", 2, 1, 3, 0},
                      // Values without an entry show the defaults 38400 and 8.
                      SerialFillCase{serialPort("/dev/ttyUSB0", 1200, 6, 0, 2, 2), "/dev/ttyUSB0", "38400", "8",
                                     -1, 0, 2, 2},
                      SerialFillCase{serialPort("", 0, 0, 0, 0, 0), "", "38400", "8", -1, 0, 0, 0},
                      // Codes without an entry select nothing.
                      SerialFillCase{serialPort("COM2", 19200, 8, 3, 5, 4), "COM2", "19200", "8", 1, -1, -1, -1}));

// choose acts on the page, field reads one number back from the copy, and expected is that number
// after the choice.
struct SerialChangeCase {
    const char *what;
    std::function<void(SerialPageModel &)> choose;
    std::function<int32_t(const tagPORTINFO &)> field;
    int32_t expected;
};

void PrintTo(const SerialChangeCase &c, std::ostream *out) { *out << c.what; }

class SerialChange : public SerialPageTest, public ::testing::WithParamInterface<SerialChangeCase> {};

TEST_P(SerialChange, WritesTheChoiceIntoTheCopy) {
    const SerialChangeCase &c = GetParam();
    open(serialPort("COM1", 9600, 8, 0, 0, 1));
    c.choose(page());
    EXPECT_EQ(c.field(copy()), c.expected) << c.what;
}

// Readers of single fields of the copy, used as the field column of the table below.
const auto kBaud = [](const tagPORTINFO &p) { return p.BaudRate; };
const auto kDataSize = [](const tagPORTINFO &p) { return p.DataSize; };
const auto kStop = [](const tagPORTINFO &p) { return p.StopBits; };
const auto kParity = [](const tagPORTINFO &p) { return p.ParityBits; };
const auto kFlow = [](const tagPORTINFO &p) { return p.FlowControl; };

// The port opens at 9600 with flow code 1, so a speed index past the last one, 7, leaves 9600, and
// a flow index of -1 leaves kRtsCtsFlow.
INSTANTIATE_TEST_SUITE_P(
    Choices, SerialChange,
    ::testing::Values(
        SerialChangeCase{"slowest speed", [](SerialPageModel &p) { p.chooseSpeed(0); }, kBaud, 2400},
        SerialChangeCase{"56000", [](SerialPageModel &p) { p.chooseSpeed(5); }, kBaud, 56000},
        SerialChangeCase{"fastest speed", [](SerialPageModel &p) { p.chooseSpeed(7); }, kBaud, 115200},
        SerialChangeCase{"speed beyond the list", [](SerialPageModel &p) { p.chooseSpeed(8); }, kBaud, 9600},
        SerialChangeCase{"7 data bits", [](SerialPageModel &p) { p.chooseDataBits(0); }, kDataSize, 7},
        SerialChangeCase{"1.5 stop bits", [](SerialPageModel &p) { p.chooseStopBits(1); }, kStop, kOneAndHalfStopBits},
        SerialChangeCase{"2 stop bits", [](SerialPageModel &p) { p.chooseStopBits(2); }, kStop, kTwoStopBits},
        SerialChangeCase{"space parity", [](SerialPageModel &p) { p.chooseParity(4); }, kParity, kSpaceParity},
        SerialChangeCase{"odd parity", [](SerialPageModel &p) { p.chooseParity(1); }, kParity, kOddParity},
        SerialChangeCase{"DTR/DSR", [](SerialPageModel &p) { p.chooseFlow(0); }, kFlow, kDtrDsrFlow},
        SerialChangeCase{"no flow control", [](SerialPageModel &p) { p.chooseFlow(3); }, kFlow, kNoFlow},
        SerialChangeCase{"flow beyond the list", [](SerialPageModel &p) { p.chooseFlow(-1); }, kFlow, kRtsCtsFlow}));

TEST_F(SerialPageTest, PortNameIsChosenOrTyped) {
    open(serialPort("COM1", 9600, 8, 0, 0, 1));
    // Entry 4 stores COM5; a typed name outside the list selects nothing, and a typed name in it
    // selects its entry.
    page().chooseName(4);
    EXPECT_EQ(shortFieldOf(copy().COMPortName), "COM5");
    page().typeName("/dev/pts/7");
    EXPECT_EQ(shortFieldOf(copy().COMPortName), "/dev/pts/7");
    EXPECT_EQ(page().name().selected, -1);
    page().typeName("COM2");
    EXPECT_EQ(page().name().selected, 1);
    // The record holds 19 characters of a name.
    page().typeName("/dev/serial/by-id/usb-Acme");
    EXPECT_EQ(shortFieldOf(copy().COMPortName), "/dev/serial/by-id/u");
}

TEST_F(SerialPageTest, NamesShowTheirDevicesAndAdaptersThatArePresent) {
    // Each fake port pairs a name with its device; an entry shows both when they differ and the
    // name alone when they are the same.
    fake_.serialPorts = {{"COM1", "/dev/ttyS0"}, {"COM2", "/dev/ttyS1"}, {"/dev/ttyUSB0", "/dev/ttyUSB0"}};
    open(serialPort("/dev/ttyUSB0", 9600, 8, 0, 0, 1));
    EXPECT_EQ(page().name().entries,
              (std::vector<std::string>{"COM1 \u2014 /dev/ttyS0", "COM2 \u2014 /dev/ttyS1", "/dev/ttyUSB0"}));
    // The stored adapter is selected, and the edit field shows the name, not the device.
    EXPECT_EQ(page().name().selected, 2);
    EXPECT_EQ(page().name().text, "/dev/ttyUSB0");
    page().chooseName(1);
    // Choosing an entry puts the name, not the combined entry text, into the field and the copy.
    EXPECT_EQ(page().name().text, "COM2");
    EXPECT_EQ(shortFieldOf(copy().COMPortName), "COM2");
    page().typeName("COM1");
    EXPECT_EQ(page().name().selected, 0);
    EXPECT_EQ(shortFieldOf(copy().COMPortName), "COM1");
}

TEST_F(SerialPageTest, LanguageFileNamesKeepTheCodesByPosition) {
    tagPORTINFO port = serialPort("COM1", 9600, 8, 0, kMarkParity, kXonXoffFlow);
    // The model is built here rather than through open so that the names can be given before it
    // opens.
    model_ = std::make_unique<LinkSettingsModel>(inputsFor(port), owner_, fake_.devices());
    page().setParityNames({"无校验", "奇校验", "偶校验", "MARK校验", "SPACE校验"});
    page().setFlowNames({"DTR_DSR", "RTS_CTS", "XON_XOFF", "无握手"});
    model_->open();
    // The language file's names replace the built-in ones by position while the stored codes keep
    // their meaning: mark parity shows the fourth name and XON/XOFF the third.
    EXPECT_EQ(page().parity().text, "MARK校验");
    EXPECT_EQ(page().flow().text, "XON_XOFF");
    // Choosing positions 2 and 3 stores even parity and no flow control, and the field shows the
    // fourth flow name.
    page().chooseParity(2);
    page().chooseFlow(3);
    EXPECT_EQ(copy().ParityBits, kEvenParity);
    EXPECT_EQ(copy().FlowControl, kNoFlow);
    EXPECT_EQ(page().flow().text, "无握手");
}

TEST(ParallelPage, ShowsTheNameAndStoresTheChosenOrTypedOne) {
    RecordingOwner owner;
    FakeDevices fake;
    tagPORTINFO port = portOfKind(kParallelPort);
    setField(port.LPTPortName, "LPT3");
    LinkSettingsModel model(inputsFor(port), owner, fake.devices());
    model.open();
    ParallelPageModel &page = model.parallel();
    EXPECT_EQ(model.visiblePage(), LinkPage::Parallel);
    EXPECT_EQ(page.name().text, "LPT3");
    // LPT3 selects entry 2, and entry 5 below stores LPT6: LPTn sits at index n-1.
    EXPECT_EQ(page.name().selected, 2);

    page.chooseName(5);
    EXPECT_EQ(shortFieldOf(model.copy().port.LPTPortName), "LPT6");
    // A typed device path is stored as typed and selects nothing, while the port stays parallel.
    page.typeName("/dev/usb/lp0");
    EXPECT_EQ(shortFieldOf(model.copy().port.LPTPortName), "/dev/usb/lp0");
    EXPECT_EQ(page.name().selected, -1);
    EXPECT_EQ(model.copy().port.PortType, kParallelPort);
}

}  // namespace
