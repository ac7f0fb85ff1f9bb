/*
 * Helpers shared by the dialogs for numbered combo boxes and for line edits whose every change
 * passes through a rule. GuardLineEdit is the core: the rule gets the new text and returns the
 * text to keep with a cursor position, and the edit is rewritten when the two differ. The other
 * helpers fill or refill lists, write model text without needless change signals, and report name
 * and settings problems.
 */
#include "glyphmill/ui/dialogs/guarded_line_edit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

#include "glyphmill/settings/text_catalogue.h"
#include "qtcommon/numbered.h"
#include "qtcommon/qt_text.h"
#include "glyphmill/ui/user_prompts.h"
#include "link/dialogs/qt/list_binding.h"
#include "printer/object_names.h"

namespace glyphmill {

void GuardLineEdit(QLineEdit *edit, const std::u16string &initial, EditRule rule) {
    edit->setText(qtcommon::QtText(initial));
    // The rule is moved into the lambda, which lives as long as the connection whose context is
    // the edit.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, rule = std::move(rule)](const QString &text) {
        const GuardedText kept = rule(qtcommon::WideText(text));
        const QString shown = qtcommon::QtText(kept.text);
        // Setting the kept text comes back here once more and then changes nothing.
        if (shown == text) return;
        edit->setText(shown);
        // The cursor is placed after setText, which would otherwise leave it at the end.
        edit->setCursorPosition(static_cast<int>(kept.cursor));
    });
}

QComboBox *GuardedList(QWidget *parent, int number, const std::vector<std::string> &entries,
                       const std::u16string &initial, EditRule rule) {
    // Without a completer: every prefix of a number is a number of its own, "20" must not become "200".
    auto *combo = qtcommon::Numbered(printer_link::EditableList(parent), number);
    for (const std::string &entry : entries) combo->addItem(QString::fromStdString(entry));
    GuardLineEdit(combo->lineEdit(), initial, std::move(rule));
    return combo;
}

QComboBox *NumberedList(QWidget *parent, int number, const std::vector<std::string> &entries) {
    auto *combo = qtcommon::Numbered(new QComboBox(parent), number);
    for (const std::string &entry : entries) combo->addItem(QString::fromStdString(entry));
    return combo;
}

// Signals are blocked, so clearing and refilling fire no currentIndexChanged. An empty list gets
// -1; otherwise current is selected.
void RefillList(QComboBox *list, const std::vector<std::string> &entries, int current) {
    const QSignalBlocker quiet(list);
    list->clear();
    for (const std::string &entry : entries) list->addItem(QString::fromStdString(entry));
    list->setCurrentIndex(entries.empty() ? -1 : current);
}

// Writes only when the text differs, so an unchanged value raises no textChanged and does not
// rerun a guard rule.
void ShowModelText(QLineEdit *edit, const std::u16string &text) {
    if (edit->text() != qtcommon::QtText(text)) edit->setText(qtcommon::QtText(text));
}

// An empty character means nothing was refused. The failure is queued, so it is shown after the
// current edit handler returns, not inside it.
void SayRefusedNameCharacter(QWidget *parent, const std::u16string &character) {
    if (character.empty()) return;
    QMetaObject::invokeMethod(
        parent,
        [parent, problem = printer::NameCharacterProblem(character)] {
            ShowFailure(parent, messages::kNameCharacterRefused, QString::fromStdString(problem));
        },
        Qt::QueuedConnection);
}

// An empty problem shows nothing.
void SayBadSettings(QWidget *parent, const std::string &problem) {
    if (!problem.empty()) ShowFailure(parent, messages::kBadSettings, QString::fromStdString(problem));
}

}  // namespace glyphmill
