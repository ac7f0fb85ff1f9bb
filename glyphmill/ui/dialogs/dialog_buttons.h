// The OK and Cancel buttons of the small dialogs, numbered 1 and 2 for their texts.
#pragma once

class QBoxLayout;
class QDialog;
class QPushButton;
class QWidget;

namespace glyphmill {

struct DialogButtons {
    QPushButton *ok = nullptr;
    QPushButton *cancel = nullptr;  // null when the dialog has none
};

// A numbered push button that Enter never presses, for dialogs without a default button.
QPushButton *PlainButton(QWidget *parent, int number, const char16_t *text);

// Appends a right-aligned row with OK (the default button, accepting the dialog) and, when
// asked for, Cancel (rejecting it).
DialogButtons AddDialogButtons(QDialog *dialog, QBoxLayout *layout, bool withCancel = true);

}  // namespace glyphmill
