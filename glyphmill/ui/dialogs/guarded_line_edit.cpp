#include "glyphmill/ui/dialogs/guarded_line_edit.h"

#include <QLineEdit>

#include "glyphmill/settings/text_catalogue.h"
#include "glyphmill/ui/qt_text.h"
#include "glyphmill/ui/user_prompts.h"
#include "printer/object_names.h"

namespace glyphmill {

void GuardLineEdit(QLineEdit *edit, const std::u16string &initial, EditRule rule) {
    edit->setText(qtText(initial));
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, rule = std::move(rule)](const QString &text) {
        const GuardedText kept = rule(wideText(text));
        const QString shown = qtText(kept.text);
        // Setting the kept text comes back here once more and then changes nothing.
        if (shown == text) return;
        edit->setText(shown);
        edit->setCursorPosition(static_cast<int>(kept.cursor));
    });
}

void SayRefusedNameCharacter(QWidget *parent, const std::u16string &character) {
    if (character.empty()) return;
    QMetaObject::invokeMethod(
        parent,
        [parent, problem = printing::NameCharacterProblem(character)] {
            ShowFailure(parent, texts::kNameCharacterRefused, QString::fromStdString(problem));
        },
        Qt::QueuedConnection);
}

}  // namespace glyphmill
