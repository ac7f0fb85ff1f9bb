// What a metrics client sends and what an operator writes for --metrics: any bytes give a
// request or a refusal, and an accepted address has a port in range.
#include <cstdint>
#include <string_view>

#include "beaconry/core/http_request.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    beaconry::RequestHeadComplete(text);
    if (const auto request = beaconry::ParseRequestHead(text))
        if (request->method.empty() || request->path.empty() || request->path.front() != '/') __builtin_trap();
    if (const auto address = beaconry::ParseListenAddress(text))
        if (address->port < 0 || address->port > 65535) __builtin_trap();
    return 0;
}
