/*
 * Collects the addresses of network printers for one IP family. The configured networks, port and
 * probe time-out are read and checked first. DNS-SD results are taken when that search is enabled,
 * and then the configured hosts that accept a TCP connection are appended as numeric text, leaving
 * out any address already listed.
 */
#include "link/communication/network_search.h"

#include "link/communication/communication_environment.h"
#include "link/communication/dnssd_browser.h"
#include "link/communication/failure.h"
#include "link/communication/search_networks.h"
#include "link/communication/tcp_probe.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>

namespace communication {
namespace {

std::string addressText(const sockaddr_storage &address) {
    char text[INET6_ADDRSTRLEN] = {};
    // Any family other than AF_INET is formatted as IPv6; the hosts passed here are all of the one
    // family that was requested.
    if (address.ss_family == AF_INET)
        ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in *>(&address)->sin_addr, text, sizeof text);
    else
        ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6 *>(&address)->sin6_addr, text, sizeof text);
    return text;
}

}  // namespace

std::vector<std::string> SearchNetworkPrinters(int ipVersion) {
    // The interface codes IPv4 as 2 and IPv6 as 3; any other value is refused before any setting
    // is read.
    if (ipVersion != 2 && ipVersion != 3)
        Fail(CommunicationError::InvalidArgument, "IP version " + std::to_string(ipVersion) + " is not 2 (IPv4) or 3 (IPv6)");
    const int family = ipVersion == 2 ? AF_INET : AF_INET6;
    // Read every setting first, so a malformed one is reported before anything goes out.
    const std::vector<sockaddr_storage> hosts = SearchHosts(SearchNetworks(), family);
    const uint16_t port = SearchPort();
    const auto timeout = ProbeTimeout();

    std::vector<std::string> found;
    if (DnssdEnabled()) found = DnssdPrinterAddresses(family, DnssdTimeout());
    // Probed addresses come after the DNS-SD ones, and a text already found by DNS-SD is not added
    // a second time.
    for (const sockaddr_storage &host : HostsAccepting(hosts, port, timeout)) {
        std::string text = addressText(host);
        if (std::find(found.begin(), found.end(), text) == found.end()) found.push_back(text);
    }
    return found;
}

}  // namespace communication
