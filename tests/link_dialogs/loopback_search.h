// The communication library's network search kept on loopback: DNS-SD off, only the listed
// loopback hosts probed, on the test's own TCP port, with a short probe time-out.
#pragma once

#include <cstdint>
#include <string>

#include "tests/link/support/scoped_env.h"

namespace link_dialog_tests {

class LoopbackSearch {
public:
    // networks: the KDX_SEARCH_NETWORKS list ("127.0.0.1/32", "::1", "127.0.0.0/29", ...).
    LoopbackSearch(const std::string &networks, uint16_t port)
        : dnssd_("KDX_DNSSD", "off"),
          networks_("KDX_SEARCH_NETWORKS", networks),
          port_("KDX_SEARCH_PORT", std::to_string(port)),
          timeout_("KDX_SEARCH_TIMEOUT_MS", "200") {}

private:
    test_support::ScopedEnv dnssd_, networks_, port_, timeout_;
};

}  // namespace link_dialog_tests
