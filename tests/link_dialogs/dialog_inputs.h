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
    inputs.languages = printing::LinkDialogLanguages();
    inputs.port = port;
    inputs.language = language;
    inputs.memory = memory;
    inputs.netIPVersion = netIPVersion;
    return inputs;
}

}  // namespace link_dialog_tests
