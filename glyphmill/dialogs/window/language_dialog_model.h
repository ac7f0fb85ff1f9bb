// The language dialog (dialog 132): the three interface languages named in the current one,
// and what OK changes.
#pragma once

#include <string>
#include <vector>

#include "glyphmill/settings/app_settings.h"

namespace glyphmill {

class GlyphmillSession;

// The names of the three languages as the interface language `current` writes them.
std::vector<std::u16string> LanguageNames(platform::UiLanguage current);

// The entries of a list text whose entries each end with ";", at most `count` of them.
std::vector<std::u16string> SplitListText(std::u16string_view text, std::size_t count);

class LanguageDialogModel {
public:
    explicit LanguageDialogModel(platform::UiLanguage current);

    const std::vector<std::u16string> &names() const { return names_; }
    int selection() const { return static_cast<int>(platform::ColumnOf(selection_)); }
    void select(int index);  // an index outside the list is ignored

    // OK, in two steps so that a failure is told in the language the user still reads:
    // store() writes the chosen language to Config.ini (false: message 201 is due), then
    // makeCurrent() switches the session and its language file, stored or not.
    bool store(platform::ProfileStore &store) const;
    void makeCurrent(GlyphmillSession &session) const;

private:
    std::vector<std::u16string> names_;
    platform::UiLanguage selection_;
};

}  // namespace glyphmill
