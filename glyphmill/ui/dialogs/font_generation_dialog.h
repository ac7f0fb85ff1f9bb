// The bitmap-font generation dialog (dialog 141): the font page and the save page on two tabs,
// and the preview, save and download buttons. It has no OK or Cancel: Enter and Esc do nothing,
// the close box closes it. The actions are those of font_generation_workflow.h; after one that
// drew the glyphs, a line under the pages says which the cell cut and which the face lacks.
#pragma once

#include <QDialog>
#include <vector>

#include "glyphmill/dialogs/fonts/fit_notice.h"
#include "glyphmill/dialogs/fonts/font_generation_workflow.h"

class QLabel;
class QPushButton;
class QTabWidget;

namespace glyphmill {

class FontPage;
class SavePage;

class FontGenerationDialog : public QDialog {
    Q_OBJECT
public:
    // tabCaptions: the two captions of the "Tab" section.
    FontGenerationDialog(FontGenerationModel &model, DownloadContext context, RasteriserFactory openFont,
                         const std::vector<std::u16string> &tabCaptions, QWidget *parent = nullptr);
    ~FontGenerationDialog() override;

    FontPage *fontPage() const { return fontPage_; }
    SavePage *savePage() const { return savePage_; }
    QTabWidget *tabs() const { return tabs_; }
    // The line on the glyphs of the last save or download; hidden when they all fit.
    QLabel *fitLine() const { return fitLine_; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    void run(FontActionOutcome (*action)(FontGenerationModel &, const DownloadContext &, const RasteriserFactory &,
                                         FontGenerationPrompts &));
    int visiblePage() const;
    QWidget *control(int dialog, int number) const;

    FontGenerationModel &model_;
    DownloadContext context_;
    RasteriserFactory openFont_;
    QTabWidget *tabs_;
    FontPage *fontPage_;
    SavePage *savePage_;
    FitNotice fitNotice_;
    QLabel *fitLine_;
    QPushButton *preview_;
    QPushButton *save_;
    QPushButton *download_;
};

}  // namespace glyphmill
