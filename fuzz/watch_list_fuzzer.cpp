// Beaconry's watch files and parameter lists: any text gives entries or a refusal with its
// cause, and every accepted printer names a port its rows can show.
#include <cstdint>
#include <string_view>

#include "beaconry/core/printer_parameters.h"
#include "beaconry/core/watch_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const std::vector<beaconry::WatchEntry> entries = beaconry::WatchFileEntries(text, "fuzz");
    for (const beaconry::WatchEntry &entry : entries) {
        platform::Result<beaconry::PortChoice> choice = beaconry::ParsePrinterParameters(entry.parameters);
        if (!choice) {
            if (choice.cause().empty()) __builtin_trap();
            continue;
        }
        if (!choice->language || !beaconry::RowKindOfPort(choice->port) || beaconry::RowText(choice->port).empty())
            __builtin_trap();
    }
    beaconry::ParseWatchEntries(entries);
    return 0;
}
