/*
 * Turns each profile row's name and memories into a dialog choice, keeping the table's row order.
 */
#include "printer/link_dialog_languages.h"

#include "printer/language_profile.h"

namespace printer {

std::vector<printer_link::LanguageChoice> LinkDialogLanguages() {
    std::vector<printer_link::LanguageChoice> choices;
    for (const LanguageProfile &profile : Languages())
        choices.push_back({std::string(profile.name), profile.memories});
    return choices;
}

}  // namespace printer
