#include "link/communication/dnssd_browser.h"

// Built without a DNS-SD client: nothing announces itself.
namespace communication {

std::vector<std::string> DnssdPrinterAddresses(int, std::chrono::milliseconds) { return {}; }

}  // namespace communication
