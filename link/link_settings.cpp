/*
 * Guards the port description with portMutex_, while the other settings are atomics. readFrom()
 * and takeCommandLine() edit under the lock and publish the new port only on success.
 */
#include "link/link_settings.h"

#include "link/communication_section.h"
#include "link/port_part_parser.h"

namespace printer_link {

tagPORTINFO LinkSettings::port() const {
    std::lock_guard<std::mutex> lock(portMutex_);
    return port_;
}

void LinkSettings::setPort(const tagPORTINFO &port) {
    std::lock_guard<std::mutex> lock(portMutex_);
    port_ = port;
}

void LinkSettings::setComType(int comType) { comType_.store(NormalisedComType(comType)); }

bool LinkSettings::readFrom(const platform::ProfileStore &store) {
    std::lock_guard<std::mutex> lock(portMutex_);
    tagPORTINFO working = port_;
    // Reading into working keeps port_ intact when the section is refused.
    if (!ReadCommunicationSection(store, comType(), working)) return false;
    port_ = working;
    setReplyWait(ReadReplyWait(store));
    setHoldOff(ReadHoldOff(store));
    return true;
}

bool LinkSettings::writeTo(platform::ProfileStore &store, const tagPORTINFO &port) const {
    // Only the given port is written and port_ is not read, so no lock is taken.
    WriteCommunicationSection(store, comType(), port);
    return true;
}

bool LinkSettings::takeCommandLine(std::u16string_view portPart) {
    std::lock_guard<std::mutex> lock(portMutex_);
    std::optional<ParsedPortPart> parsed = ParsePortPart(portPart, port_);
    if (!parsed) return false;
    port_ = parsed->port;
    // netIPVersion_ changes only when the parse produced a version.
    if (parsed->netIPVersion) netIPVersion_.store(*parsed->netIPVersion);
    startedWithParameters_.store(true);
    return true;
}

}  // namespace printer_link
