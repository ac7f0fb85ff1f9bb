/*
 * Builds the language dialog's state: the three language names written in the current interface
 * language, and the chosen language, which starts at the current one. OK is split so that store()
 * writes the choice to the profile and makeCurrent() then hands it to the session.
 */
#include "glyphmill/dialogs/window/language_dialog_model.h"

#include "glyphmill/session/glyphmill_session.h"

namespace glyphmill {

std::vector<std::u16string> SplitListText(std::u16string_view text, std::size_t count) {
    std::vector<std::u16string> entries;
    std::size_t start = 0;
    // The loop stops at the first missing ";" or after count entries, so text after the last ";"
    // is dropped: "a;b;c" with count 3 gives "a" and "b".
    for (std::size_t end = text.find(u';'); end != std::u16string_view::npos && entries.size() < count;
         end = text.find(u';', start)) {
        entries.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return entries;
}

std::vector<std::u16string> LanguageNames(platform::UiLanguage current) {
    switch (current) {
        case platform::UiLanguage::SimplifiedChinese: return SplitListText(u"简体中文;繁体中文;英文;", 3);
        case platform::UiLanguage::TraditionalChinese: return SplitListText(u"簡體中文;繁體中文;英文;", 3);
        case platform::UiLanguage::English: break;
    }
    // English and any unmatched value fall through to here; the list holds six names but only the
    // first three are taken.
    return SplitListText(u"Simplified Chinese;Traditional Chinese;English;Japanese;French;German;", 3);
}

LanguageDialogModel::LanguageDialogModel(platform::UiLanguage current)
    : names_(LanguageNames(current)), selection_(current) {}

void LanguageDialogModel::select(int index) {
    if (const std::optional<platform::UiLanguage> language = platform::UiLanguageAt(index)) selection_ = *language;
}

bool LanguageDialogModel::store(platform::ProfileStore &store) const { return WriteLanguage(store, selection_); }

void LanguageDialogModel::makeCurrent(GlyphmillSession &session) const { session.setLanguage(selection_); }

}  // namespace glyphmill
