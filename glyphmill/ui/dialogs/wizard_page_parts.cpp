/*
 * Small helpers the wizard pages share: wrapping a preview in a numbered group box, showing model
 * text in a field with its signals blocked, and showing a message when there is one.
 */
#include "glyphmill/ui/dialogs/wizard_page_parts.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "glyphmill/ui/dialogs/guarded_line_edit.h"
#include "glyphmill/ui/dialogs/picture_preview.h"
#include "glyphmill/ui/user_prompts.h"
#include "qtcommon/numbered.h"

namespace glyphmill {

QWidget *FramedPreview(QWidget *page, PicturePreview *preview, int frameNumber, int previewNumber) {
    auto *frame = qtcommon::Numbered(new QGroupBox(page), frameNumber);
    auto *framed = new QVBoxLayout(frame);
    framed->addWidget(qtcommon::Numbered(preview, previewNumber));
    return frame;
}

void ShowQuietly(QLineEdit *field, const std::u16string &text) {
    // The blocker lifts its block when it leaves scope, at the end of this function.
    const QSignalBlocker quiet(field);
    ShowModelText(field, text);
}

void SayOnPage(QWidget *page, std::optional<int> message) {
    if (message) ShowMessage(page, *message);
}

}  // namespace glyphmill
