// The command languages the link settings dialog offers, from the language profile.
#pragma once

#include <vector>

#include "link/dialogs/link_settings_model.h"

namespace printer {

// Every language of the profile with the memories of its printers, in list order.
std::vector<printer_link::LanguageChoice> LinkDialogLanguages();

}  // namespace printer
