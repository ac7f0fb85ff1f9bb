// What a test opens the link settings dialog with; tests change the fields they care about.
#pragma once

#include <string>

#include "link/dialogs/link_settings_model.h"
#include "printer/link_dialog_languages.h"

namespace link_dialog_tests {

inline printer_link::LinkDialogInputs inputsFor(const printer_link::tagPORTINFO &port,
                                                const std::string &language = "KDXZ",
                                                const std::string &memory = "FLASH",
                                                int netIPVersion = printer_link::kNoIpVersion) {
    printer_link::LinkDialogInputs inputs;
    inputs.languages = printer::LinkDialogLanguages();
    inputs.port = port;
    inputs.language = language;
    // As Config.ini is read: a stored name other than RAM or FLASH selects FLASH.
    inputs.memory = printer_link::MemoryFromName(memory).value_or(printer_link::Memory::Flash);
    inputs.netIPVersion = netIPVersion;
    return inputs;
}

}  // namespace link_dialog_tests
