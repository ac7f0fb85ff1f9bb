// What the graphic wizard's pages share: the framed preview below their controls, a model's
// text shown in a field without passing through the field's rule again, and a page's message.
#pragma once

#include <optional>
#include <string>

class QLineEdit;
class QWidget;

namespace glyphmill {

class PicturePreview;

// The preview in a numbered frame, both numbered as the page's section names them.
QWidget *FramedPreview(QWidget *page, PicturePreview *preview, int frameNumber, int previewNumber);

// Shows the model's text without telling the field's handlers: the model already holds it.
void ShowQuietly(QLineEdit *field, const std::u16string &text);

// Message `message` of the language file over the page, when there is one.
void SayOnPage(QWidget *page, std::optional<int> message);

}  // namespace glyphmill
