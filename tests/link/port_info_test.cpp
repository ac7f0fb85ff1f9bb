/*
 * Checks the fixed binary layout of tagPORTINFO and the helpers for its UTF-16 fields: setting and
 * cutting text, reading a field, converting to and from UTF-8, and reading decimals. Text fields
 * hold at most their size minus one units plus a NUL, and a refused text leaves the field as it
 * was.
 */
#include "link/port_info.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace printer_link;

// From the offsets: COMPortName spans bytes 4 to 44, so 20 units; USBClassName and NetAddress each
// span 520 bytes, so 260 units; and the 4-byte NetPort at 1668 ends the struct at 1672.
TEST(PortInfo, LayoutIsTheSharedOne) {
    // The same checks hold at compile time; these report every offset when one is wrong.
    EXPECT_EQ(sizeof(tagPORTINFO), 1672u);
    EXPECT_EQ(offsetof(tagPORTINFO, PortType), 0u);
    EXPECT_EQ(offsetof(tagPORTINFO, COMPortName), 4u);
    EXPECT_EQ(offsetof(tagPORTINFO, BaudRate), 44u);
    EXPECT_EQ(offsetof(tagPORTINFO, DataSize), 48u);
    EXPECT_EQ(offsetof(tagPORTINFO, StopBits), 52u);
    EXPECT_EQ(offsetof(tagPORTINFO, ParityBits), 56u);
    EXPECT_EQ(offsetof(tagPORTINFO, FlowControl), 60u);
    EXPECT_EQ(offsetof(tagPORTINFO, LPTPortName), 64u);
    EXPECT_EQ(offsetof(tagPORTINFO, USBClassName), 104u);
    EXPECT_EQ(offsetof(tagPORTINFO, USBAPIIndex), 624u);
    EXPECT_EQ(offsetof(tagPORTINFO, DriverPrinterName), 628u);
    EXPECT_EQ(offsetof(tagPORTINFO, NetAddress), 1148u);
    EXPECT_EQ(offsetof(tagPORTINFO, NetPort), 1668u);
}

// Copying the struct into raw bytes shows each unit stored low byte first, with a NUL unit after
// the text.
TEST(PortInfo, StringsAreUtf16LittleEndianInTheirFields) {
    tagPORTINFO port{};
    ASSERT_TRUE(SetFieldText(port.COMPortName, u"COM3"));
    port.NetPort = 9100;
    unsigned char bytes[sizeof port];
    std::memcpy(bytes, &port, sizeof port);
    const unsigned char name[] = {'C', 0, 'O', 0, 'M', 0, '3', 0, 0, 0};
    EXPECT_EQ(std::memcmp(bytes + 4, name, sizeof name), 0);
    EXPECT_EQ(bytes[1668], 0x8C);  // 9100 = 0x238C
    EXPECT_EQ(bytes[1669], 0x23);
}

// A 20-unit field takes 19 units and a NUL, and a 260-unit field takes 259. A text with an
// embedded NUL is refused even when it fits.
TEST(PortInfo, FieldTakesAtMostItsUnitsMinusOne) {
    tagPORTINFO port{};
    EXPECT_TRUE(SetFieldText(port.COMPortName, std::u16string(19, u'x')));
    EXPECT_EQ(FieldText(port.COMPortName).size(), 19u);
    EXPECT_EQ(port.COMPortName[19], u'\0');
    EXPECT_FALSE(SetFieldText(port.COMPortName, std::u16string(20, u'y')));
    EXPECT_EQ(FieldText(port.COMPortName), std::u16string(19, u'x')) << "a refused text leaves the field";
    EXPECT_TRUE(SetFieldText(port.NetAddress, std::u16string(259, u'a')));
    EXPECT_FALSE(SetFieldText(port.NetAddress, std::u16string(260, u'a')));
    EXPECT_FALSE(SetFieldText(port.LPTPortName, std::u16string(u"LP\0T", 4)));
}

// The shorter text clears every later unit, so no leftover characters from the longer text stay
// behind the new NUL.
TEST(PortInfo, ShorterTextZeroesTheRestOfTheField) {
    tagPORTINFO port{};
    SetFieldText(port.LPTPortName, u"LPT1234567");
    SetFieldText(port.LPTPortName, u"LPT2");
    for (size_t i = 4; i < 20; ++i) EXPECT_EQ(port.LPTPortName[i], u'\0') << i;
}

// Without a NUL, FieldText stops at the field's end and gives all 20 units.
TEST(PortInfo, FieldWithoutNulReadsToItsEnd) {
    tagPORTINFO port{};
    for (char16_t &unit : port.COMPortName) unit = u'z';
    EXPECT_EQ(FieldText(port.COMPortName).size(), 20u);
}

// 18 units plus a two-unit pair need 20, one more than fits. The cut drops the whole pair rather
// than keep its first half at position 18.
TEST(PortInfo, CuttingKeepsSurrogatePairsWhole) {
    tagPORTINFO port{};
    std::u16string text(18, u'a');
    text += u"\U0001F5A8";  // two units at positions 18 and 19
    SetFieldTextCut(port.COMPortName, text);
    EXPECT_EQ(FieldText(port.COMPortName), std::u16string(18, u'a'));
    SetFieldTextCut(port.COMPortName, u"short");
    EXPECT_EQ(FieldText(port.COMPortName), u"short");
}

// A lone lead byte, bytes that cannot start UTF-8, and a lone high surrogate are all refused,
// while empty text converts to empty text.
TEST(PortInfo, Utf8ConversionsRoundTripAndRefuseMalformedText) {
    EXPECT_EQ(Utf16FromUtf8("Drucker \xC3\xA4 \xE6\x89\x93"), u"Drucker \u00E4 \u6253");
    EXPECT_EQ(Utf8FromUtf16(u"\U0001F5A8 ok"), "\xF0\x9F\x96\xA8 ok");
    EXPECT_FALSE(Utf16FromUtf8("\xC3"));
    EXPECT_FALSE(Utf16FromUtf8("\xFF\xFE"));
    EXPECT_FALSE(Utf8FromUtf16(std::u16string(1, char16_t(0xD800))));
    EXPECT_EQ(Utf16FromUtf8(""), u"");
}

// Traced from the table: leading spaces are skipped, one sign is taken, and reading stops at the
// first non-digit. Values out of range clamp to INT32_MIN or INT32_MAX. Both the UTF-16 and the
// narrow overloads must agree.
TEST(PortInfo, DecimalValuesReadLikeAtoi) {
    struct Case {
        const char16_t *text;
        int32_t value;
    } cases[] = {
        {u"9600", 9600}, {u"  42", 42}, {u"+7", 7}, {u"-3", -3}, {u"12abc", 12}, {u"abc", 0},
        {u"", 0}, {u" ", 0}, {u"99999999999", INT32_MAX}, {u"-99999999999", INT32_MIN}, {u"1,2", 1},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(DecimalValue(std::u16string_view(c.text)), c.value);
        std::string narrow(c.text, c.text + std::char_traits<char16_t>::length(c.text));
        EXPECT_EQ(DecimalValue(std::string_view(narrow)), c.value) << narrow;
    }
}

}  // namespace
