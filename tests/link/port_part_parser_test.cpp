/*
 * Checks how ParsePortPart turns a port part such as "COM,3,115200,8,0,0,1" into a tagPORTINFO,
 * and how PortPartProblem words a refusal. Each parse starts from a filled-in current setting, so
 * a test can see which fields change and which stay. The keyword before the first comma picks the
 * kind. COM then takes six comma-separated values and NET takes an address and a TCP port, while
 * LPT, DRIVER and USBClass take the rest of the line as one value. Unknown or wrongly cased
 * keywords, missing fields and values too long for their fixed field are refused.
 */
#include "link/port_part_parser.h"

#include <gtest/gtest.h>

namespace {

using namespace printer_link;

// Turns a test's UTF-16 text into a std::string for gtest failure messages by narrowing each code
// unit to one char.
std::string shown(const char16_t *text) {
    return std::string(text, text + std::char_traits<char16_t>::length(text));  // ASCII cases only
}

// A parallel-port setting that also has its serial, network and USB fields filled, so a test can
// tell that a parse overwrites only the fields of the kind it names. StopBits and ParityBits stay
// zero from the value-initialisation.
tagPORTINFO currentPort() {
    tagPORTINFO port{};
    port.PortType = kParallelPort;
    SetFieldText(port.COMPortName, u"COM1");
    port.BaudRate = 9600;
    port.DataSize = 8;
    port.FlowControl = 1;
    SetFieldText(port.LPTPortName, u"LPT1");
    SetFieldText(port.NetAddress, u"10.0.0.9");
    port.NetPort = 6101;
    port.USBAPIIndex = 5;
    return port;
}

TEST(PortPartParser, SerialTakesSixFields) {
    // The six values after COM are port, speed, data bits, stop code, parity code and flow code,
    // in that order; the bare 3 becomes COM3.
    auto parsed = ParsePortPart(u"COM,3,115200,8,0,0,1", currentPort());
    ASSERT_TRUE(parsed);
    const tagPORTINFO &port = parsed->port;
    EXPECT_EQ(port.PortType, kSerialPort);
    EXPECT_EQ(FieldText(port.COMPortName), u"COM3");
    EXPECT_EQ(port.BaudRate, 115200);
    EXPECT_EQ(port.DataSize, 8);
    EXPECT_EQ(port.StopBits, 0);
    EXPECT_EQ(port.ParityBits, 0);
    EXPECT_EQ(port.FlowControl, 1);
    // netIPVersion is given only for NET parts, so for a serial part it tests false.
    EXPECT_FALSE(parsed->netIPVersion);
    EXPECT_EQ(FieldText(port.NetAddress), u"10.0.0.9") << "other kinds keep their fields";
}

// Users name serial and parallel ports as "1", "COM1" or "com1", or by their device path.
TEST(PortPartParser, PortNumbersComeBareOrWithTheirPrefix) {
    struct Case {
        const char16_t *text;
        const char16_t *name;
    } cases[] = {
        {u"COM,1,9600,8,0,0,3", u"COM1"},     {u"COM,COM1,9600,8,0,0,3", u"COM1"},
        {u"COM,com12,9600,8,0,0,3", u"COM12"}, {u"COM,Com3,9600,8,0,0,3", u"COM3"},
        {u"COM,/dev/ttyUSB0,9600,8,0,0,3", u"/dev/ttyUSB0"},
        {u"COM,COMx,9600,8,0,0,3", u"COMx"},  // no number: kept as typed, for the port checks to name
        {u"COM,ttyS0,9600,8,0,0,3", u"ttyS0"},
        {u"LPT,1", u"LPT1"},                   {u"LPT,LPT2", u"LPT2"},
        {u"LPT,lpt3", u"LPT3"},                {u"LPT,/dev/usb/lp0", u"/dev/usb/lp0"},
    };
    // Serial cases are read from COMPortName and parallel ones from LPTPortName. A bare number, or
    // a prefix in any letter case, comes out as the upper-case prefix plus the number; a path or
    // other text is kept as typed.
    for (const Case &c : cases) {
        auto parsed = ParsePortPart(c.text, currentPort());
        ASSERT_TRUE(parsed) << shown(c.text);
        const tagPORTINFO &port = parsed->port;
        EXPECT_EQ(port.PortType == kSerialPort ? FieldText(port.COMPortName) : FieldText(port.LPTPortName), c.name)
            << shown(c.text);
    }
}

// A path with no port number is stored unchanged, and the trailing 3 still lands in FlowControl,
// so slashes do not upset the split into fields.
TEST(PortPartParser, SerialDevicePathIsTakenAsIs) {
    auto parsed = ParsePortPart(u"COM,/dev/pts/3,9600,8,0,0,3", currentPort());
    ASSERT_TRUE(parsed);
    EXPECT_EQ(FieldText(parsed->port.COMPortName), u"/dev/pts/3");
    EXPECT_EQ(parsed->port.FlowControl, 3);
}

// The last two cases show that LPT and DRIVER accept an empty value after the comma and still set
// the kind.
TEST(PortPartParser, ParsesEveryKeyword) {
    struct Case {
        const char16_t *text;
        int32_t kind;
    } cases[] = {
        {u"LPT,2", kParallelPort},          {u"USBClass,Acme Label 300 SN1", kUsbClassPrinter},
        {u"USBAPI,2", kVendorUsbDevice},    {u"NET,192.168.1.20,9100", kNetworkPrinter},
        {u"DRIVER,Front desk", kSpoolerPrinter}, {u"COM,1,9600,8,0,0,3", kSerialPort},
        {u"LPT,", kParallelPort},           {u"DRIVER,", kSpoolerPrinter},
    };
    for (const Case &c : cases) {
        auto parsed = ParsePortPart(c.text, currentPort());
        ASSERT_TRUE(parsed) << shown(c.text);
        EXPECT_EQ(parsed->port.PortType, c.kind);
    }
}

// For LPT, DRIVER and USBClass everything after the first comma is one value, commas included.
// "2,x" starts with a digit and so still gains the LPT prefix.
TEST(PortPartParser, RestOfTheLineIsTakenWhole) {
    auto parallel = ParsePortPart(u"LPT,2,x", currentPort());
    ASSERT_TRUE(parallel);
    EXPECT_EQ(FieldText(parallel->port.LPTPortName), u"LPT2,x");
    auto parallelPath = ParsePortPart(u"LPT,/dev/usb/lp0", currentPort());
    ASSERT_TRUE(parallelPath);
    EXPECT_EQ(FieldText(parallelPath->port.LPTPortName), u"/dev/usb/lp0");
    auto printer = ParsePortPart(u"DRIVER,Office, 2nd floor", currentPort());
    ASSERT_TRUE(printer);
    EXPECT_EQ(FieldText(printer->port.DriverPrinterName), u"Office, 2nd floor");
    auto usb = ParsePortPart(u"USBClass,Acme,Label@1", currentPort());
    ASSERT_TRUE(usb);
    EXPECT_EQ(FieldText(usb->port.USBClassName), u"Acme,Label@1");
}

// The version is chosen by text length alone: up to 15 characters, the length of the longest
// dotted IPv4 text, gives 2, and 16 or more gives 3. So a short IPv6 text counts as 2 and a
// 16-digit string as 3. An empty or non-numeric TCP port is taken as 0, not refused.
TEST(PortPartParser, NetworkAddressLengthDecidesTheIpVersion) {
    struct Case {
        const char16_t *text;
        int version;
        int32_t port;
    } cases[] = {
        {u"NET,192.168.1.20,9100", 2, 9100},
        {u"NET,255.255.255.255,6101", 2, 6101},   // 15 characters
        {u"NET,1234567890123456,9100", 3, 9100},  // 16 characters, whatever they are
        {u"NET,fe80::1,9100", 2, 9100},           // short IPv6 text still counts as version 2
        {u"NET,2001:db8:0:0:1:2:3:4,9100", 3, 9100},
        {u"NET,192.168.1.20,", 2, 0},
        {u"NET,192.168.1.20,abc", 2, 0},
    };
    for (const Case &c : cases) {
        auto parsed = ParsePortPart(c.text, currentPort());
        ASSERT_TRUE(parsed) << shown(c.text);
        EXPECT_EQ(parsed->netIPVersion, c.version) << shown(c.text);
        EXPECT_EQ(parsed->port.NetPort, c.port);
    }
    // A long IPv6 address is stored whole in NetAddress.
    EXPECT_EQ(FieldText(ParsePortPart(u"NET,2001:db8:0:0:1:2:3:4,9100", currentPort())->port.NetAddress), u"2001:db8:0:0:1:2:3:4");
}

// The number after USBAPI goes into USBAPIIndex as typed, with no shift between zero- and
// one-based counting, and 0 is accepted.
TEST(PortPartParser, UsbDeviceNumberIsStoredUnchanged) {
    for (int number : {0, 2, 17}) {
        std::string text = "USBAPI," + std::to_string(number);
        auto parsed = ParsePortPart(std::u16string(text.begin(), text.end()), currentPort());
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->port.USBAPIIndex, number);
    }
}

// Each text here must make ParsePortPart return an empty result; the leading space in the last
// case shows that nothing is trimmed before the keyword.
TEST(PortPartParser, RefusesMalformedPortParts) {
    const char16_t *refused[] = {
        u"",
        u"COM",                       // no "," after the keyword
        u"COM,3,9600",                // too few fields
        u"COM,3,9600,8,0,0",          // five fields only
        u"NET,192.168.1.20",          // no port field
        u"USBAPI",
        u"com,3,115200,8,0,0,1",      // keywords are case-sensitive
        u"Net,192.168.1.20,9100",
        u"USBCLASS,x",
        u"PRN,1",                     // unknown keyword
        u" COM,3,115200,8,0,0,1",
    };
    for (const char16_t *text : refused) EXPECT_FALSE(ParsePortPart(text, currentPort())) << shown(text);
}

TEST(PortPartParser, RefusesValuesLongerThanTheirField) {
    // "COM" + 16 characters = 19 fits; one more does not.
    EXPECT_TRUE(ParsePortPart(u"COM,1234567890123456,9600,8,0,0,3", currentPort()));
    EXPECT_FALSE(ParsePortPart(u"COM,12345678901234567,9600,8,0,0,3", currentPort()));
    EXPECT_TRUE(ParsePortPart(u"COM,/dev/serial/by-id,9600,8,0,0,3", currentPort()));  // 19 characters
    EXPECT_FALSE(ParsePortPart(u"COM,/dev/serial/by-id/usb-adapter,9600,8,0,0,3", currentPort()));
    // Parallel names have a length limit as well; this device path is refused.
    EXPECT_FALSE(ParsePortPart(u"LPT,/dev/bus/usb/001/002/x", currentPort()));
    // A driver name of 259 characters is taken and one of 260 refused, so the driver field's limit
    // lies between them. The same 260-character text is also too long for USBClass and for a NET
    // address.
    const std::u16string longName(260, u'n');
    EXPECT_FALSE(ParsePortPart(u"DRIVER," + longName, currentPort()));
    EXPECT_TRUE(ParsePortPart(u"DRIVER," + longName.substr(1), currentPort()));
    EXPECT_FALSE(ParsePortPart(u"USBClass," + longName, currentPort()));
    EXPECT_FALSE(ParsePortPart(u"NET," + longName + u",9100", currentPort()));
}

// Why a port part is refused, quoting what was typed; nothing for one that is taken.
TEST(PortPartParser, ProblemsQuoteWhatWasTyped) {
    struct Case {
        const char16_t *text;
        const char *problem;  // empty: taken
    } cases[] = {
        {u"COM,1,9600,8,0,0,3", ""},
        {u"NET,127.0.0.1,9100", ""},
        {u"COM,3,9600", "COM takes six values (port, speed, data bits, stop code, parity code, flow code); '3,9600' holds 2"},
        {u"COM", "'COM' names no port: a port keyword (COM, LPT, USBClass, USBAPI, NET or DRIVER)"},
        {u"NET,192.168.1.20", "NET takes an address and a TCP port, such as NET,127.0.0.1,9100; '192.168.1.20' holds one value"},
        {u"Net,192.168.1.20,9100", "'Net' is not a port keyword (COM, LPT, USBClass, USBAPI, NET or DRIVER; letter case matters)"},
        {u"COM,/dev/serial/by-id/usb-adapter,9600,8,0,0,3",
         "the serial port '/dev/serial/by-id/usb-adapter' is longer than the 19 characters a port name holds"},
    };
    for (const Case &c : cases) {
        const std::string problem = PortPartProblem(c.text);
        // Only the start of the message is compared, so the wording may go on after the expected
        // part. The next check requires an empty message exactly for the texts that are accepted.
        EXPECT_EQ(problem.substr(0, std::string(c.problem).size()), c.problem) << shown(c.text);
        EXPECT_EQ(problem.empty(), *c.problem == '\0') << problem;
    }
}

}  // namespace
