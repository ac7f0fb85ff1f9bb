// Qt's own texts (the Yes, No and Cancel buttons, the file dialogs) in the interface language,
// from the translations Qt ships (package qt6-translations-l10n).
#pragma once

#include "platform/ui_language.h"

namespace qtcommon {

// Replaces the Qt translation in use by the one of language; English needs none. False when
// the language's translation is not installed (Qt's texts then stay English).
bool UseQtTranslations(platform::UiLanguage language);

}  // namespace qtcommon
