// The little of HTTP/1.x a metrics endpoint needs: the request head's first line, and the
// HOST:PORT it listens on.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace beaconry {

struct HttpRequest {
    std::string method;  // "GET"
    std::string path;    // "/metrics", without the query
};

// The longest request head taken; a longer one is refused.
inline constexpr std::size_t kMaxRequestHead = 8192;

// Whether `received` holds a whole request head (ended by an empty line).
bool RequestHeadComplete(std::string_view received);

// The method and path of a request head ("GET /metrics?x HTTP/1.1\r\n..."); nothing when its
// first line is not "METHOD TARGET HTTP/1.x" with an origin-form target.
std::optional<HttpRequest> ParseRequestHead(std::string_view head);

struct ListenAddress {
    std::string host;  // numeric IPv4 or IPv6 (without brackets), or a name such as "localhost"
    int port = 0;      // 0: any free port
};

// "127.0.0.1:9464", "[::1]:9464", "localhost:0", ":9464" (every address). Refused: no port, a
// port above 65535, an IPv6 address without brackets.
platform::Result<ListenAddress> ParseListenAddress(std::string_view text);

}  // namespace beaconry
