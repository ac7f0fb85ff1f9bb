/*
 * Holds the test print text and filters its edits: with the English interface only characters up
 * to U+00FF are kept, while any other interface language keeps every character.
 */
#include "glyphmill/dialogs/window/common_options_model.h"

namespace glyphmill {

CommonOptionsModel::CommonOptionsModel(const PrintSettings &settings, platform::UiLanguage language)
    : text_(settings.testText), language_(language) {}

GuardedText CommonOptionsModel::edit(const std::u16string &after) {
    const bool english = language_ == platform::UiLanguage::English;
    GuardedText guarded = GuardEdit(
        DiffEdit(text_, after),
        [english](const std::u16string &, std::u16string_view c) {
            return !english || c.front() <= 0xFF;
        },
        false);
    text_ = guarded.text;
    return guarded;
}

}  // namespace glyphmill
