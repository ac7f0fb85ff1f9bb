/*
 * Builds the generation dialog as two tab pages over one FontGenerationModel, with plain preview,
 * save and download buttons that each run a workflow action on the model. Signals from the pages
 * keep the model and the save page in step. Switching to the save page or choosing a pitch
 * prepares the model again. An event filter sends plain Tab on a few controls to the control
 * TabTarget picks. The fit notice collected during each action is shown under the tabs.
 */
#include "glyphmill/ui/dialogs/font_generation_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "glyphmill/session/glyphmill_session.h"
#include "glyphmill/settings/text_catalogue.h"
#include "qtcommon/numbered.h"
#include "glyphmill/ui/dialogs/dialog_buttons.h"
#include "glyphmill/ui/dialogs/font_generation_prompts_qt.h"
#include "glyphmill/ui/dialogs/font_page.h"
#include "glyphmill/ui/dialogs/guarded_line_edit.h"
#include "glyphmill/ui/dialogs/save_page.h"
#include "qtcommon/cursors.h"
#include "qtcommon/qt_text.h"
#include "glyphmill/ui/user_prompts.h"
#include "glyphmill/ui/widget_texts.h"

namespace glyphmill {

namespace numbers = texts::font_generation;

FontGenerationDialog::FontGenerationDialog(FontGenerationModel &model, DownloadContext context,
                                           RasteriserFactory openFont, const std::vector<std::u16string> &tabCaptions,
                                           QWidget *parent)
    : QDialog(parent),
      model_(model),
      context_(std::move(context)),
      openFont_(std::move(openFont)),
      fitNotice_(GlyphmillSession::current().languageFile) {
    setWindowTitle(QStringLiteral("生成并下载点阵字体"));
    tabs_ = qtcommon::Numbered(new QTabWidget(this), numbers::kTabs);
    fontPage_ = new FontPage(model.fontPage(), openFont_, tabs_);
    savePage_ = new SavePage(model.savePage(), tabs_);
    // at throws std::out_of_range when fewer than two captions are given, before anything is
    // shown.
    tabs_->addTab(fontPage_, qtcommon::QtText(tabCaptions.at(0)));
    tabs_->addTab(savePage_, qtcommon::QtText(tabCaptions.at(1)));

    // Plain buttons, so Enter never presses one; keyPressEvent also swallows Enter and Esc for the
    // dialog itself.
    preview_ = PlainButton(this, numbers::kPreview, u"字型预览");
    save_ = PlainButton(this, numbers::kSave, u"字体保存");
    download_ = PlainButton(this, numbers::kDownload, u"字体下载");
    // Plain text with word wrap. The line stays hidden until an action leaves text in the notice.
    fitLine_ = new QLabel(this);
    fitLine_->setWordWrap(true);
    fitLine_->setTextFormat(Qt::PlainText);
    fitLine_->hide();
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(preview_);
    row->addWidget(save_);
    row->addWidget(download_);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs_, 1);
    layout->addWidget(fitLine_);
    layout->addLayout(row);
    ApplyWidgetTexts(this, numbers::kDialog);

    connect(preview_, &QPushButton::clicked, this, [this] { run(PreviewFont); });
    connect(save_, &QPushButton::clicked, this, [this] { run(SaveFont); });
    connect(download_, &QPushButton::clicked, this, [this] { run(DownloadFont); });
    // Preparing re-reads the settings and measures the set: only the save page shows its outcome.
    connect(tabs_, &QTabWidget::currentChanged, this, [this] {
        if (tabs_->currentWidget() == savePage_) refresh();
    });
    // A new charset first reports its problem, then lets the model recompute the chosen set, and
    // only then redraws the save page from it.
    connect(fontPage_, &FontPage::charsetChosen, this, [this] {
        SayBadSettings(this, model_.fontPage().charsetProblem());
        model_.chosenSetChanged();
        savePage_->showModel();
    });
    connect(savePage_, &SavePage::encodingChosen, this, [this] {
        model_.chosenSetChanged();
        savePage_->showModel();
    });
    connect(savePage_, &SavePage::pitchChosen, this, [this] { refresh(); });

    // These controls get the Tab handling of eventFilter; the download button is the only one of
    // the three buttons that is watched.
    for (QWidget *watched : std::initializer_list<QWidget *>{fontPage_->charsetList(), savePage_->nameEdit(),
                                                             savePage_->numberList(), download_})
        watched->installEventFilter(this);
    // An editable combo's line edit receives the key presses itself, so it needs its own filter.
    // lineEdit is null when the combo is not editable.
    if (QLineEdit *edit = savePage_->numberList()->lineEdit()) edit->installEventFilter(this);
}

FontGenerationDialog::~FontGenerationDialog() = default;

void FontGenerationDialog::keyPressEvent(QKeyEvent *event) {
    // No OK or Cancel: Enter and Esc leave the dialog open; its close box closes it.
    switch (event->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter: event->accept(); return;
        default: QDialog::keyPressEvent(event);
    }
}

// Returns the text dialog number of the page on show: the save page's when it is current,
// otherwise the font page's.
int FontGenerationDialog::visiblePage() const {
    return tabs_->currentWidget() == savePage_ ? texts::save_page::kDialog : texts::font_page::kDialog;
}

// A page's dialog number looks the control up within that page. Any other number searches only the
// three buttons, and nullptr means nothing matched.
QWidget *FontGenerationDialog::control(int dialog, int number) const {
    if (dialog == texts::font_page::kDialog) return qtcommon::ControlOf(fontPage_, number);
    if (dialog == texts::save_page::kDialog) return qtcommon::ControlOf(savePage_, number);
    for (QPushButton *button : {preview_, save_, download_})
        if (qtcommon::ControlNumber(button) == number) return button;
    return nullptr;
}

bool FontGenerationDialog::eventFilter(QObject *watched, QEvent *event) {
    // Only Tab with no modifier is redirected; Shift+Tab and every other event get the default
    // handling.
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(event)->key() != Qt::Key_Tab ||
        static_cast<QKeyEvent *>(event)->modifiers() != Qt::NoModifier)
        return QDialog::eventFilter(watched, event);
    // The number list's edit stands for the list.
    QObject *source = watched->parent() == savePage_->numberList() ? savePage_->numberList() : watched;
    // The source decides which numbering applies: the download button belongs to the dialog, the
    // charset list to the font page, and everything else to the save page.
    const int dialog = source == download_ ? numbers::kDialog
                       : source == fontPage_->charsetList() ? texts::font_page::kDialog
                                                            : texts::save_page::kDialog;
    // TabTarget gives 0 for "no redirect". The preview target is looked up among the buttons, any
    // other in the visible page. Returning true consumes the key, so Qt's own focus chain does not
    // move the focus again.
    const int target = TabTarget(dialog, qtcommon::ControlNumber(source), visiblePage(), model_.savePage().encoding());
    QWidget *to =
        target == 0 ? nullptr : control(target == numbers::kPreview ? numbers::kDialog : visiblePage(), target);
    if (!to) return QDialog::eventFilter(watched, event);
    to->setFocus(Qt::TabFocusReason);
    return true;
}

// Text typed on the font page goes into the model before preparing. A BitmapFontError is swallowed
// and the save page is redrawn either way, showing whatever the model holds.
void FontGenerationDialog::refresh() {
    fontPage_->takeTypedTexts();
    try {
        qtcommon::WaitCursor wait;
        model_.prepare(openFont_);
    } catch (const printer::BitmapFontError &) {
        // Only the fields are brought up to date here; an action says what cannot be made.
    }
    savePage_->showModel();
}

// The wait cursor and the prompts live in an inner scope, so the cursor is restored before the fit
// line and the save page are updated. The notice is told the action started before the prompts
// forward glyphsDrawn to it; an empty text afterwards hides the line. The action's outcome is not
// used here.
void FontGenerationDialog::run(FontActionOutcome (*action)(FontGenerationModel &, const DownloadContext &,
                                                           const RasteriserFactory &, FontGenerationPrompts &)) {
    fontPage_->takeTypedTexts();
    fitNotice_.actionStarted();
    {
        qtcommon::WaitCursor wait;
        WindowFontPrompts prompts(this, &fitNotice_);
        action(model_, context_, openFont_, prompts);
    }
    fitLine_->setText(qtcommon::QtText(fitNotice_.text()));
    fitLine_->setVisible(!fitNotice_.text().empty());
    savePage_->showModel();
}

}  // namespace glyphmill
