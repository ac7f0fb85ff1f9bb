// The common options dialog (dialog 135): the test-print text.
#pragma once

#include <string>

#include "glyphmill/dialogs/edit_guard.h"
#include "glyphmill/settings/app_settings.h"

namespace glyphmill {

class CommonOptionsModel {
public:
    CommonOptionsModel(const PrintSettings &settings, platform::UiLanguage language);

    const std::u16string &text() const { return text_; }

    // Every change of the edit box goes through here. While the interface is English a
    // character above U+00FF is left out, whether typed or pasted; the rest stays.
    GuardedText edit(const std::u16string &after);

    // OK: the test-print text becomes the edit's content, for this run only.
    void accept(PrintSettings &settings) const { settings.testText = text_; }

private:
    std::u16string text_;
    platform::UiLanguage language_;
};

}  // namespace glyphmill
