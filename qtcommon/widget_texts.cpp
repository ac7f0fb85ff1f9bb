/*
 * Carries a language file's texts into a Qt dialog. The caption becomes the window title and may
 * widen a QDialog; each text or combo list goes to the control with that control number. Controls
 * are found by walking the widget tree from the dialog in child order, afresh on every lookup,
 * skipping any nested widget that has a dialog number of its own.
 */
#include "qtcommon/widget_texts.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "qtcommon/numbered.h"
#include "qtcommon/qt_text.h"

namespace qtcommon {
namespace {

// The dialog itself may carry a dialog number; only widgets below it that carry one count as
// nested pages.
bool isNestedPage(const QWidget *widget, const QWidget *dialog) {
    return widget != dialog && widget->property(kDialogNumberProperty).isValid();
}

// The numbered controls below `parent` in child order, not descending into nested pages.
void collect(const QWidget *dialog, const QObject *parent, std::vector<QWidget *> &out) {
    for (QObject *child : parent->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (!widget || isNestedPage(widget, dialog)) continue;
        // Unnumbered widgets (number 0) are not collected but are still descended into, so
        // controls inside plain containers are found.
        if (ControlNumber(widget) != 0) out.push_back(widget);
        collect(dialog, widget, out);
    }
}

}  // namespace

void WidgetTextTarget::setCaption(const std::u16string &caption) {
    dialog_->setWindowTitle(QtText(caption));
    // A dialog keeps a width at which the title bar shows its caption whole, beside the icon
    // and the buttons, rather than cutting it to "Langua...".
    if (auto *window = qobject_cast<QDialog *>(dialog_))
        window->setMinimumWidth(std::max(window->minimumWidth(), CaptionWidth(*window)));
}

int CaptionWidth(const QWidget &window) {
    const QFontMetrics metrics(window.font());
    // A quarter more than the title's advance, plus a fixed 160 pixels: a 200-pixel title asks for
    // 200*5/4+160 = 410.
    return metrics.horizontalAdvance(window.windowTitle()) * 5 / 4 + 160;
}

std::vector<int> WidgetTextTarget::controlNumbers() const {
    std::vector<QWidget *> controls;
    collect(dialog_, dialog_, controls);
    std::vector<int> numbers;
    for (QWidget *widget : controls) numbers.push_back(ControlNumber(widget));
    return numbers;
}

// The first match in child order wins where a number repeats; null when none matches, and
// setControlText then does nothing.
QWidget *WidgetTextTarget::control(int number) const {
    std::vector<QWidget *> controls;
    collect(dialog_, dialog_, controls);
    for (QWidget *widget : controls)
        if (ControlNumber(widget) == number) return widget;
    return nullptr;
}

void WidgetTextTarget::setControlText(int number, const std::u16string &wide) {
    const QString text = QtText(wide);
    QWidget *widget = control(number);
    if (auto *label = qobject_cast<QLabel *>(widget)) label->setText(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(widget)) button->setText(text);
    else if (auto *group = qobject_cast<QGroupBox *>(widget)) group->setTitle(text);
    else if (auto *edit = qobject_cast<QLineEdit *>(widget)) edit->setText(text);
    else if (auto *combo = qobject_cast<QComboBox *>(widget); combo && combo->isEditable()) combo->setEditText(text);
}

void WidgetTextTarget::setComboEntries(int number, const std::vector<std::u16string> &entries) {
    auto *combo = qobject_cast<QComboBox *>(control(number));
    if (!combo) return;
    combo->clear();
    for (const std::u16string &entry : entries) combo->addItem(QtText(entry));
    if (combo->count() > 0) combo->setCurrentIndex(0);
}

}  // namespace qtcommon
