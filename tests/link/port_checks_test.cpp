// Settings that cannot name a port are a user's mistake, found before anything is opened and
// told with the value that was given.
#include "link/port_checks.h"

#include <gtest/gtest.h>

#include "link/serial_speeds.h"

namespace {

using namespace printer_link;

// Fixes 8 data bits and no flow control, so only the name and the speed vary between cases.
tagPORTINFO serial(const char16_t *name, int32_t speed) {
    tagPORTINFO port{};
    port.PortType = kSerialPort;
    SetFieldText(port.COMPortName, name);
    port.BaudRate = speed;
    port.DataSize = 8;
    port.FlowControl = kNoFlow;
    return port;
}

// Only the start of each message is compared. For 12345 that start names the range 50 to 4000000
// and then begins the list of allowed speeds. 9601 and 4000001 show that a value next to an
// allowed speed or limit is still refused.
TEST(PortChecks, SerialSpeedMustBeOneAPortCanBeSetTo) {
    for (const int speed : kSerialSpeeds) EXPECT_EQ(PortSettingsProblem(serial(u"COM1", speed)), "") << speed;
    struct Case {
        int32_t speed;
        const char *problem;
    } cases[] = {
        {12345, "12345 bits per second is not a speed a serial port can be set to (50 to 4000000: 9600,"},
        {0, "0 bits per second"},
        {-9600, "-9600 bits per second"},
        {9601, "9601 bits per second"},
        {4000001, "4000001 bits per second"},
    };
    for (const Case &c : cases) {
        const std::string problem = PortSettingsProblem(serial(u"COM1", c.speed));
        EXPECT_EQ(problem.substr(0, std::string(c.problem).size()), c.problem) << problem;
    }
}

// COM and LPT names are accepted in any case and only when numbered from 1; otherwise a device
// path is needed. A refused name is quoted in the message, as with 'LPT2,x'.
TEST(PortChecks, PortNamesAreNumberedOrDevicePaths) {
    for (const char16_t *name : {u"COM1", u"com2", u"COM10", u"/dev/ttyUSB0", u"/dev/pts/3"})
        EXPECT_EQ(PortSettingsProblem(serial(name, 9600)), "");
    EXPECT_EQ(PortSettingsProblem(serial(u"COMCOM1", 9600)),
              "'COMCOM1' is not a serial port (COM1, COM2, ... or a device path)");
    for (const char16_t *name : {u"COM0", u"COM", u"ttyS0", u"COM1x", u"LPT1"})
        EXPECT_NE(PortSettingsProblem(serial(name, 9600)), "");

    tagPORTINFO parallel{};
    parallel.PortType = kParallelPort;
    for (const char16_t *name : {u"LPT1", u"lpt2", u"/dev/usb/lp0"}) {
        SetFieldText(parallel.LPTPortName, name);
        EXPECT_EQ(PortSettingsProblem(parallel), "");
    }
    SetFieldText(parallel.LPTPortName, u"LPT2,x");
    EXPECT_EQ(PortSettingsProblem(parallel), "'LPT2,x' is not a parallel port (LPT1, LPT2, ... or a device path)");
}

}  // namespace
