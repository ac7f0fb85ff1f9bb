// The commands of the main window that open dialogs of their own. Each runs modally over the
// window and reports its outcome through the session and the user prompts.
#pragma once

class QWidget;

namespace glyphmill {

// The link settings dialog over the current link state. True when it closed with OK; the new
// port is then current, and written to the settings file when it was opened from the menu.
bool RunLinkSettings(QWidget *window, bool fromMenu);

// The font download: choose the font type, open a file; a TrueType file is named, agreed to
// and transferred; a bitmap font file is sent as it is or wrapped again for the language.
void RunFontDownload(QWidget *window);

// The data-file download: open a file, name it, transfer.
void RunDataFileDownload(QWidget *window);

// The graphic download: open a picture, turn, scale and binarise it in the wizard, download it.
void RunGraphicDownload(QWidget *window);

// The bitmap-font generation: the font and the save page, then preview, save or download.
void RunBitmapFontGeneration(QWidget *window);

// The common options (the test-print text); true when they closed with OK.
bool RunCommonOptions(QWidget *window);

// The interface language; true when a language was chosen with OK and is now current.
bool RunLanguageDialog(QWidget *window);

// The about box.
void ShowAbout(QWidget *window);

}  // namespace glyphmill
