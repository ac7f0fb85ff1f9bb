/*
 * Browses for "_pdl-datastream._tcp" services with the Avahi client on a simple poll loop.
 * `browsed` starts one resolver for each new service and counts it in `pending`; `resolved`
 * records each new address once, frees its resolver and lowers the count. Both callbacks share one
 * Browse through their data pointer. The loop in DnssdPrinterAddresses runs until the daemon has
 * listed its services and every resolver has finished, a failure is recorded, or the budget runs
 * out.
 */
#include "link/communication/dnssd_browser.h"

#include "link/communication/failure.h"

#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-common/error.h>
#include <avahi-common/simple-watch.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>

namespace communication {
namespace {

using Clock = std::chrono::steady_clock;

// Lives on the stack of DnssdPrinterAddresses, which frees the browser and client before
// returning.
struct Browse {
    AvahiClient *client = nullptr;
    AvahiProtocol protocol = AVAHI_PROTO_UNSPEC;
    int pending = 0;          // resolvers still running
    bool listed = false;      // the daemon said it has sent every known service
    std::string failure;
    std::vector<std::string> addresses;
};

void resolved(AvahiServiceResolver *resolver, AvahiIfIndex interface, AvahiProtocol, AvahiResolverEvent event,
              const char *, const char *, const char *, const char *, const AvahiAddress *address, uint16_t,
              AvahiStringList *, AvahiLookupResultFlags, void *data) {
    auto *browse = static_cast<Browse *>(data);
    if (event == AVAHI_RESOLVER_FOUND && address) {
        char text[AVAHI_ADDRESS_STR_MAX];
        avahi_address_snprint(text, sizeof text, address);
        std::string found = text;
        // A link-local IPv6 address is only reachable through its interface.
        char name[IF_NAMESIZE];
        // `rfind(..., 0) == 0` tests for the prefix. For example, "fe80::1" seen on interface
        // index 2 named eth0 becomes "fe80::1%eth0". A negative index, or one with no name, leaves
        // the address bare.
        if (address->proto == AVAHI_PROTO_INET6 && found.rfind("fe80:", 0) == 0 && interface >= 0 &&
            ::if_indextoname(unsigned(interface), name))
            found += std::string("%") + name;
        // An address reached through several services is kept once, in the order it was first
        // resolved.
        if (std::find(browse->addresses.begin(), browse->addresses.end(), found) == browse->addresses.end())
            browse->addresses.push_back(found);
    }
    // Every resolver event, found or failed, frees the resolver and lowers `pending`, so a failed
    // resolution does not hold the loop until the deadline.
    avahi_service_resolver_free(resolver);
    --browse->pending;
}

void browsed(AvahiServiceBrowser *, AvahiIfIndex interface, AvahiProtocol protocol, AvahiBrowserEvent event,
             const char *name, const char *type, const char *domain, AvahiLookupResultFlags, void *data) {
    auto *browse = static_cast<Browse *>(data);
    switch (event) {
    case AVAHI_BROWSER_NEW:
        // The resolver is asked for addresses of `browse->protocol`, the requested family. Only
        // resolvers that were created are counted, and a failed creation is dropped without a
        // record.
        if (avahi_service_resolver_new(browse->client, interface, protocol, name, type, domain, browse->protocol,
                                       AvahiLookupFlags(0), resolved, browse))
            ++browse->pending;
        break;
    // The loop may end once this is set and `pending` reaches 0, even though more services could
    // still appear later.
    case AVAHI_BROWSER_ALL_FOR_NOW: browse->listed = true; break;
    // A recorded failure ends the loop at its next check.
    case AVAHI_BROWSER_FAILURE: browse->failure = avahi_strerror(avahi_client_errno(browse->client)); break;
    default: break;
    }
}

// Client state changes are not watched; the loop depends on browser events and the deadline.
void clientState(AvahiClient *, AvahiClientState, void *) {}

}  // namespace

std::vector<std::string> DnssdPrinterAddresses(int family, std::chrono::milliseconds budget) {
    Browse browse;
    // Any family other than AF_INET6 browses for IPv4.
    browse.protocol = family == AF_INET6 ? AVAHI_PROTO_INET6 : AVAHI_PROTO_INET;
    AvahiSimplePoll *poll = avahi_simple_poll_new();
    if (!poll) Fail(CommunicationError::SearchFailed, "cannot start the DNS-SD search");
    int error = 0;
    browse.client = avahi_client_new(avahi_simple_poll_get(poll), AvahiClientFlags(0), clientState, nullptr, &error);
    if (!browse.client) {
        avahi_simple_poll_free(poll);
        // No daemon (or no message bus to reach one) simply means nothing announces itself.
        if (error == AVAHI_ERR_NO_DAEMON || error == AVAHI_ERR_DISCONNECTED) return {};
        Fail(CommunicationError::SearchFailed, std::string("DNS-SD search failed: ") + avahi_strerror(error));
    }
    AvahiServiceBrowser *browser =
        avahi_service_browser_new(browse.client, AVAHI_IF_UNSPEC, browse.protocol, "_pdl-datastream._tcp", nullptr,
                                  AvahiLookupFlags(0), browsed, &browse);
    // When the browser cannot be made, the loop is skipped and the recorded failure is thrown
    // after cleanup.
    if (!browser) browse.failure = avahi_strerror(avahi_client_errno(browse.client));
    const Clock::time_point deadline = Clock::now() + budget;
    while (browser && browse.failure.empty() && !(browse.listed && browse.pending == 0)) {
        // Each wait is capped by the time left: with a budget of 1500 ms and 400 ms already spent,
        // the next iteration waits at most 1100 ms. A nonzero result from
        // `avahi_simple_poll_iterate` ends the search with whatever has been found.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0 || avahi_simple_poll_iterate(poll, int(left)) != 0) break;
    }
    if (browser) avahi_service_browser_free(browser);
    avahi_client_free(browse.client);  // also frees resolvers still running
    avahi_simple_poll_free(poll);
    // A failure is reported only when nothing was found, so partial results are returned in
    // preference to an error.
    if (!browse.failure.empty() && browse.addresses.empty())
        Fail(CommunicationError::SearchFailed, "DNS-SD search failed: " + browse.failure);
    return browse.addresses;
}

}  // namespace communication
