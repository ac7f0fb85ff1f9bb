/*
 * Reads the library's KDX_* settings from the environment on each call and falls back to a fixed
 * default when a variable is unset or empty. Numeric settings go through `number`, which accepts
 * only a whole, in-range text and otherwise throws InvalidConfiguration naming the variable and
 * its text. Device roots fall back to fixed paths, and the USB ids stay absent when unset.
 */
#include "link/communication/communication_environment.h"

#include "link/communication/failure.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace communication {
namespace {

// An unset variable and one set to the empty text both give an empty view, so callers treat both
// as "use the default".
std::string_view variable(const char *name) {
    const char *value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

// A whole-text number in the given base and range; a malformed value is reported, not guessed.
unsigned long number(const char *name, std::string_view text, int base, unsigned long max) {
    // `strtoul` needs a NUL-terminated string, which a `string_view` does not promise, so the text
    // is copied first.
    std::string copy(text);
    char *end = nullptr;
    // errno is cleared so that only an ERANGE from this call is seen.
    errno = 0;
    unsigned long value = std::strtoul(copy.c_str(), &end, base);
    // Rejects an empty text, trailing characters ("12ms"), overflow, a value above max and a
    // leading minus. The minus check matters because `strtoul` negates, so "-0" would otherwise
    // pass as 0.
    if (copy.empty() || *end != '\0' || errno != 0 || value > max || copy[0] == '-')
        Fail(CommunicationError::InvalidConfiguration, std::string(name) + " is not valid: \"" + copy + "\"");
    return value;
}

std::optional<uint16_t> usbId(const char *name) {
    std::string_view text = variable(name);
    if (text.empty()) return std::nullopt;
    // "0x1a2b" and "1a2b" both give 0x1A2B. A bare "0x" leaves an empty text, which `number`
    // rejects.
    if (text.substr(0, 2) == "0x" || text.substr(0, 2) == "0X") text.remove_prefix(2);
    return uint16_t(number(name, text, 16, 0xFFFF));
}

std::filesystem::path root(const char *name, const char *fallback) {
    std::string_view text = variable(name);
    return text.empty() ? std::filesystem::path(fallback) : std::filesystem::path(text);
}

}  // namespace

std::filesystem::path DeviceRoot() { return root("KDX_DEV_ROOT", "/dev"); }

std::filesystem::path SysfsRoot() { return root("KDX_SYS_ROOT", "/sys"); }

std::string SearchNetworks() { return std::string(variable("KDX_SEARCH_NETWORKS")); }

uint16_t SearchPort() {
    std::string_view text = variable("KDX_SEARCH_PORT");
    // Zero is checked separately because `number`'s range starts at 0.
    if (text.empty()) return 9100;
    unsigned long port = number("KDX_SEARCH_PORT", text, 10, 65535);
    if (port == 0) Fail(CommunicationError::InvalidConfiguration, "KDX_SEARCH_PORT must not be 0");
    return uint16_t(port);
}

std::chrono::milliseconds ProbeTimeout() {
    std::string_view text = variable("KDX_SEARCH_TIMEOUT_MS");
    // Unset gives 300 ms. A set value may be anything from 0 to 60000, and 0 is accepted.
    return std::chrono::milliseconds(text.empty() ? 300 : number("KDX_SEARCH_TIMEOUT_MS", text, 10, 60000));
}

bool DnssdEnabled() {
    std::string_view text = variable("KDX_DNSSD");
    // Only the exact texts "0" and "off" turn DNS-SD off; "OFF", "no", unset and empty all leave
    // it on.
    return text != "0" && text != "off";
}

std::chrono::milliseconds DnssdTimeout() {
    std::string_view text = variable("KDX_DNSSD_TIMEOUT_MS");
    return std::chrono::milliseconds(text.empty() ? 1500 : number("KDX_DNSSD_TIMEOUT_MS", text, 10, 60000));
}

std::optional<uint16_t> UsbVendorId() { return usbId("KDX_USB_VENDOR_ID"); }

std::optional<uint16_t> UsbProductId() { return usbId("KDX_USB_PRODUCT_ID"); }

}  // namespace communication
