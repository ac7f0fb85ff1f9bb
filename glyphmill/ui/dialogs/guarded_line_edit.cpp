#include "glyphmill/ui/dialogs/guarded_line_edit.h"

#include <QLineEdit>

#include "glyphmill/ui/qt_text.h"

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

}  // namespace glyphmill
