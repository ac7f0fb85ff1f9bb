// The preview dialog (dialog 162): one page of a font's glyphs in the 16 x 16 grid, unscaled in
// a scroll area, with the first, previous, next and last page buttons and Exit. It shows fonts
// being made and font files alike.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace glyphmill {

class PagedPreview;

class FontPreviewDialog : public QDialog {
    Q_OBJECT
public:
    FontPreviewDialog(PagedPreview &preview, QWidget *parent = nullptr);

    // The page as shown, dot for dot.
    const QLabel *picture() const { return picture_; }

private:
    void showPage();

    PagedPreview &preview_;
    QPushButton *first_;
    QPushButton *previous_;
    QPushButton *next_;
    QPushButton *last_;
    QLabel *pageNumber_;
    QLabel *picture_;
};

}  // namespace glyphmill
