/*
 * Parses just enough of a request for the metrics endpoint: whether the empty line ending the head
 * has arrived, and the method and path on the first line. It also splits the HOST:PORT text the
 * server listens on.
 */
#include "beaconry/core/http_request.h"

#include <charconv>

namespace beaconry {

bool RequestHeadComplete(std::string_view received) {
    // A bare "\n\n" also ends a head, for clients that leave out the carriage returns.
    return received.find("\r\n\r\n") != std::string_view::npos || received.find("\n\n") != std::string_view::npos;
}

std::optional<HttpRequest> ParseRequestHead(std::string_view head) {
    const std::size_t lineEnd = head.find('\n');
    if (lineEnd == std::string_view::npos) return std::nullopt;
    std::string_view line = head.substr(0, lineEnd);
    // A trailing carriage return is cut, so that "HTTP/1.1\r" still passes the version check.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t first = line.find(' ');
    if (first == std::string_view::npos || first == 0) return std::nullopt;
    const std::size_t second = line.find(' ', first + 1);
    if (second == std::string_view::npos || second == first + 1) return std::nullopt;
    const std::string_view method = line.substr(0, first);
    const std::string_view target = line.substr(first + 1, second - first - 1);
    const std::string_view version = line.substr(second + 1);
    if (!version.starts_with("HTTP/1.")) return std::nullopt;
    for (char c : method)
        if (c < 'A' || c > 'Z') return std::nullopt;
    // The target is never empty here, because the checks above reject two adjacent spaces.
    if (target.front() != '/') return std::nullopt;
    // The query is cut off: "/metrics?x=1" yields the path "/metrics".
    return HttpRequest{std::string(method), std::string(target.substr(0, target.find('?')))};
}

platform::Result<ListenAddress> ParseListenAddress(std::string_view text) {
    const auto refuse = [&](const std::string &why) {
        return platform::Failure{"\"" + std::string(text) + "\" is not HOST:PORT: " + why};
    };
    ListenAddress address;
    std::string_view portText;
    // A leading bracket marks IPv6: "[::1]:9464" gives host "::1" and port text "9464".
    if (text.starts_with('[')) {
        const std::size_t close = text.find(']');
        if (close == std::string_view::npos || close + 1 >= text.size() || text[close + 1] != ':')
            return refuse("an IPv6 address is written [ADDRESS]:PORT");
        address.host = std::string(text.substr(1, close - 1));
        portText = text.substr(close + 2);
    } else {
        // The last colon splits the host from the port, so ":9464" gives an empty host. A host
        // that still holds a colon is an unbracketed IPv6 address.
        const std::size_t colon = text.rfind(':');
        if (colon == std::string_view::npos) return refuse("the port is missing");
        address.host = std::string(text.substr(0, colon));
        if (address.host.find(':') != std::string::npos) return refuse("an IPv6 address is written [ADDRESS]:PORT");
        portText = text.substr(colon + 1);
    }
    const auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), address.port);
    // The whole port text must be digits in range: "", "80x", "-1" and "70000" are all refused.
    if (portText.empty() || error != std::errc() || end != portText.data() + portText.size() || address.port < 0 ||
        address.port > 65535)
        return refuse("the port must be a number from 0 to 65535");
    return address;
}

}  // namespace beaconry
