/*
 * Reads and writes the "Communication" section of a profile store into a tagPORTINFO record,
 * keeping the stored port kind consistent with the connection family. A read first fits the stored
 * kind to the family, then checks it, then fills the serial and parallel fields from their keys,
 * each with its default. A write stores the kind, and in family 1 it also stores the serial and
 * parallel keys. The reply-wait and hold-off readers share one parser that accepts only short
 * digit strings and clamps the result.
 */
#include "link/communication_section.h"

#include "platform/profile_store.h"

#include <algorithm>
#include <string>

namespace printer_link {
namespace {

constexpr const char *kSection = "Communication";

// What a missing key reads as; the same values go into a new file.
constexpr const char *kDefaultPortType = "1";
constexpr const char *kDefaultComPortName = "COM1";
constexpr const char *kDefaultBaudRate = "9600";
constexpr const char *kDefaultDataSize = "8";
constexpr const char *kDefaultStopBits = "0";
constexpr const char *kDefaultParityBits = "0";
constexpr const char *kDefaultFlowControl = "1";
constexpr const char *kDefaultLptPortName = "LPT1";

// The buffer the stored kind was read into held 256 characters.
constexpr size_t kPortTypeCharacters = 255;

// The value is first cut to 255 characters, the size of the read buffer. Family 1 turns "5" or "6"
// into "1"; any other family turns "1" to "4" into "6"; everything else passes through unchanged.
// For example, "7" stays "7" in family 1, and text that is not a kind is left for the caller's
// check to reject.
std::string fittedPortType(std::string value, int comType) {
    if (value.size() > kPortTypeCharacters) value.resize(kPortTypeCharacters);
    if (comType == 1) {
        if (value == "5" || value == "6") return "1";
    } else if (value == "1" || value == "2" || value == "3" || value == "4") {
        return "6";
    }
    return value;
}

template <size_t N>
void readName(const platform::ProfileStore &store, const char *key, const char *fallback,
              char16_t (&field)[N]) {
    // Malformed UTF-8 reads as the default; a name too long for the field is cut to fit.
    std::optional<std::u16string> text = Utf16FromUtf8(store.read(kSection, key, fallback));
    // The second conversion relies on fallback being UTF-8, as every default in this file is, so
    // that *text below has a value.
    if (!text) text = Utf16FromUtf8(fallback);
    SetFieldTextCut(field, *text);
}

int32_t readNumber(const platform::ProfileStore &store, const char *key, const char *fallback) {
    // A missing key reads as the default text, so it yields the default number, for example 9600
    // for BaudRate.
    return DecimalValue(std::string_view(store.read(kSection, key, fallback)));
}

template <size_t N>
void writeName(platform::ProfileStore &store, const char *key, const char16_t (&field)[N]) {
    std::optional<std::string> text = FieldUtf8(field);
    // A field that FieldUtf8 cannot convert is written as an empty value rather than skipped, so
    // the key still exists afterwards.
    store.write(kSection, key, text ? *text : std::string());
}

void writeNumber(platform::ProfileStore &store, const char *key, int32_t value) {
    store.write(kSection, key, std::to_string(value));
}

// A number of milliseconds kept within [lowest, longest]; fallback when the text is none.
std::chrono::milliseconds readMilliseconds(const platform::ProfileStore &store, const char *key,
                                           std::chrono::milliseconds fallback, std::chrono::milliseconds lowest,
                                           std::chrono::milliseconds longest) {
    // With an empty fallback, a missing key and an empty value both take the fallback path below.
    const std::string text = store.read(kSection, key, "");
    // Nine digits at most keeps std::stoll in range and rules out signs, spaces and fractions.
    // "30000" gives 30000 ms; "-5", "1.5" and "1234567890" give fallback. An accepted value is
    // then clamped, so "200" with a lowest of 1000 becomes 1000.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return fallback;
    return std::clamp(std::chrono::milliseconds(std::stoll(text)), lowest, longest);
}

}  // namespace

// Only 2 keeps its value; 0, 3 or -1 all become 1.
int NormalisedComType(int comType) { return comType == 2 ? 2 : 1; }

bool ReadCommunicationSection(const platform::ProfileStore &store, int comType, tagPORTINFO &port) {
    comType = NormalisedComType(comType);
    const std::string kind = fittedPortType(store.read(kSection, "PortType", kDefaultPortType), comType);
    // Nothing in port is touched before this check, so a kind such as "12" or "" returns false and
    // leaves the record as it was.
    if (kind.size() != 1 || kind[0] < '1' || kind[0] > '7') return false;
    // One digit maps to its value, for example '3' - '0' gives 3.
    port.PortType = kind[0] - '0';
    if (port.PortType == kSpoolerSendOnly || port.PortType == kSpoolerPrinter) return true;

    // Each key has its own default, so a section with missing keys still fills every serial and
    // parallel field.
    readName(store, "COMPortName", kDefaultComPortName, port.COMPortName);
    port.BaudRate = readNumber(store, "BaudRate", kDefaultBaudRate);
    port.DataSize = readNumber(store, "DataSize", kDefaultDataSize);
    port.StopBits = readNumber(store, "StopBits", kDefaultStopBits);
    port.ParityBits = readNumber(store, "ParityBits", kDefaultParityBits);
    port.FlowControl = readNumber(store, "FlowControl", kDefaultFlowControl);
    readName(store, "LPTPortName", kDefaultLptPortName, port.LPTPortName);
    return true;
}

std::chrono::milliseconds ReadReplyWait(const platform::ProfileStore &store) {
    // The lowest value is 0, so a stored "0" is kept rather than replaced.
    return readMilliseconds(store, "ReplyTimeout", kDefaultReplyWait, std::chrono::milliseconds(0), kLongestReplyWait);
}

std::chrono::milliseconds ReadHoldOff(const platform::ProfileStore &store) {
    return readMilliseconds(store, "HoldOffTimeout", kDefaultHoldOff, kShortestHoldOff, kLongestHoldOff);
}

// PortType is written in every family. In family 2 the early return leaves any serial and parallel
// keys already in the store untouched.
void WriteCommunicationSection(platform::ProfileStore &store, int comType, const tagPORTINFO &port) {
    writeNumber(store, "PortType", port.PortType);
    if (NormalisedComType(comType) == 2) return;
    writeName(store, "COMPortName", port.COMPortName);
    writeNumber(store, "BaudRate", port.BaudRate);
    writeNumber(store, "DataSize", port.DataSize);
    writeNumber(store, "StopBits", port.StopBits);
    writeNumber(store, "ParityBits", port.ParityBits);
    writeNumber(store, "FlowControl", port.FlowControl);
    writeName(store, "LPTPortName", port.LPTPortName);
}

void WriteDefaultCommunicationSection(platform::ProfileStore &store, int comType) {
    // These kinds match what fittedPortType produces for each family. Unlike
    // WriteCommunicationSection, this writes the serial and parallel keys in both families.
    store.write(kSection, "PortType", NormalisedComType(comType) == 1 ? "1" : "6");
    store.write(kSection, "COMPortName", kDefaultComPortName);
    store.write(kSection, "BaudRate", kDefaultBaudRate);
    store.write(kSection, "DataSize", kDefaultDataSize);
    store.write(kSection, "StopBits", kDefaultStopBits);
    store.write(kSection, "ParityBits", kDefaultParityBits);
    store.write(kSection, "FlowControl", kDefaultFlowControl);
    store.write(kSection, "LPTPortName", kDefaultLptPortName);
}

}  // namespace printer_link
