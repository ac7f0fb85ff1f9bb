/*
 * Implements the download workflows' prompts over one window. Each choice opens its modal dialog
 * with window_ as parent, hands it the model passed by reference, and returns whether the user
 * accepted. Messages and yes/no questions go through the shared UserPrompts helpers. The transfer
 * progress object is created with the same window.
 */
#include "glyphmill/ui/dialogs/download_prompts_qt.h"

#include "glyphmill/dialogs/fonts/font_file_check.h"
#include "glyphmill/ui/dialogs/bitmap_font_set_dialog.h"
#include "glyphmill/ui/dialogs/download_mode_dialog.h"
#include "glyphmill/ui/dialogs/font_type_dialog.h"
#include "glyphmill/ui/dialogs/name_dialog.h"
#include "qtcommon/qt_text.h"
#include "glyphmill/session/glyphmill_session.h"
#include "glyphmill/ui/user_prompts.h"

namespace glyphmill {

bool WindowDownloadPrompts::chooseFontType(FontTypeModel &model) {
    FontTypeDialog dialog(model, window_);
    return dialog.exec() == QDialog::Accepted;
}

std::string WindowDownloadPrompts::openFile(const std::u16string &title, const std::u16string &filter) {
    // A cancelled dialog gives an empty QString, which maps to an empty string rather than being
    // converted as a name.
    const QString path = UserPrompts::current().openFile(window_, qtcommon::QtText(title), qtcommon::QtText(filter));
    // The file system's own bytes for the name, so any file that can be listed can be opened.
    return path.isEmpty() ? std::string() : qtcommon::LocalName(path);
}

bool WindowDownloadPrompts::askName(NameDialogModel &model) {
    NameDialog dialog(model, window_);
    return dialog.exec() == QDialog::Accepted;
}

void WindowDownloadPrompts::showMessage(int number) { ShowMessage(window_, number); }

void WindowDownloadPrompts::showFailure(int number, const std::string &cause) {
    ShowFailure(window_, number, QString::fromStdString(cause));
}

bool WindowDownloadPrompts::askDespite(int number, const std::string &finding) {
    return AskYesNo(window_, number, QString::fromStdString(finding));
}

bool WindowDownloadPrompts::chooseDownloadMode(DownloadMode &mode) {
    DownloadModeDialog dialog(mode, window_);
    return dialog.exec() == QDialog::Accepted;
}

// The question's number, FontFileCheck::insistQuestion(), supplies both the last paragraph of the
// text and the number of the box. The result is true only when the user answers yes.
bool WindowDownloadPrompts::sendAnyway(int refusal, const std::string &finding) {
    // One box: the refusal, what the file is, and the question.
    const GlyphmillSession &session = GlyphmillSession::current();
    const QString text = qtcommon::QtText(session.message(refusal)) + QStringLiteral("\n\n") +
                         QString::fromStdString(finding) + QStringLiteral("\n\n") +
                         qtcommon::QtText(session.message(FontFileCheck::insistQuestion()));
    return UserPrompts::current().askYesNo(window_, FontFileCheck::insistQuestion(), text);
}

// An accepted dialog returns its built command bytes; a cancelled one gives nullopt, so the caller
// can tell "no command" apart from an empty one.
std::optional<std::vector<uint8_t>> WindowDownloadPrompts::setBitmapFont(BitmapFontSetModel &model,
                                                                         const kdx::LanguageModule &module,
                                                                         printer::Memory memory) {
    BitmapFontSetDialog dialog(model, module, memory, window_);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.takeCommand();
}

}  // namespace glyphmill
