/*
 * Holds the chosen group and set indices. The group list comes from the capabilities once. Each
 * group change reloads that group's sets from the setting file, resets the set to 0 and records
 * any load failure in problem_.
 */
#include "glyphmill/dialogs/fonts/charset_choice.h"

#include "fonts/charset_catalogue.h"
#include "fonts/charset_error.h"
#include "fonts/charset_groups.h"
#include "fonts/bitmap_font_capabilities.h"

namespace glyphmill {

CharsetChoice::CharsetChoice(const fonts::BitmapFontCapabilities &prop, std::filesystem::path settingFile)
    : prop_(prop), settingFile_(std::move(settingFile)), groups_(fonts::GroupComboEntries(prop)) {
    selectGroup(0);
}

void CharsetChoice::selectGroup(int index) {
    if (index < 0 || index >= int(groups_.size())) return;
    group_ = index;
    charset_ = 0;
    // Clearing first means a failed load leaves an empty list, not the previous group's sets.
    charsets_.clear();
    problem_.clear();
    try {
        charsets_ = fonts::CharsetNames(settingFile_, group_, prop_);
    } catch (const fonts::CharsetError &error) {
        problem_ = error.what();
    }
}

void CharsetChoice::selectCharset(int index) {
    if (index >= 0 && index < int(charsets_.size())) charset_ = index;
}

}  // namespace glyphmill
