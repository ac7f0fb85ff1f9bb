// The free-memory check before every download: the module's query of a memory, sent and read
// back through the printer link.
#pragma once

#include <cstdint>
#include <string>

#include "link/memory.h"
#include "link/printer_port.h"
#include "platform/result.h"

namespace kdx {
class LanguageModule;
}

namespace printer {

// The free bytes of a memory. Fails with the cause when no module is bound, the module refuses, the query fails, the printer does not answer within
// its reply wait, or its answer is not one the module reads.
platform::Result<int64_t> QueryModuleMemory(const printer_link::PrinterPort &printer,
                                                    const kdx::LanguageModule *module,
                                                    printer_link::Memory memory);

}  // namespace printer
