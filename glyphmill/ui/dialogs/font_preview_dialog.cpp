/*
 * Shows one page of a PagedPreview at a time. The constructor builds a scroll area holding a
 * picture label and a row of paging buttons, and each button calls one PreviewPager move and
 * redraws. showPage is the single redraw path: it renders the current page, reports a drawing
 * failure, and sets the buttons and the page counter from the pager. The dialog's first size is
 * derived from the first page's picture.
 */
#include "glyphmill/ui/dialogs/font_preview_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <stdexcept>

#include "glyphmill/dialogs/fonts/font_preview_model.h"
#include "glyphmill/settings/text_catalogue.h"
#include "qtcommon/numbered.h"
#include "glyphmill/ui/dialogs/dialog_buttons.h"
#include "qtcommon/mono_image_qt.h"
#include "glyphmill/ui/user_prompts.h"
#include "glyphmill/ui/widget_texts.h"

namespace glyphmill {

namespace numbers = texts::font_preview;

FontPreviewDialog::FontPreviewDialog(PagedPreview &preview, QWidget *parent) : QDialog(parent), preview_(preview) {
    setWindowTitle(QStringLiteral("字型预览"));
    auto *view = qtcommon::Numbered(new QScrollArea(this), numbers::kView);
    // The scroll area takes the label through setWidget; being resizable, it stretches the label
    // so the centred alignment applies.
    picture_ = new QLabel(view);
    picture_->setAlignment(Qt::AlignCenter);
    view->setWidget(picture_);
    view->setWidgetResizable(true);
    view->setAlignment(Qt::AlignCenter);
    view->setBackgroundRole(QPalette::Light);

    auto *row = new QHBoxLayout;
    first_ = PlainButton(this, numbers::kFirst, u"首页");
    previous_ = PlainButton(this, numbers::kPrevious, u"上页");
    next_ = PlainButton(this, numbers::kNext, u"下页");
    last_ = PlainButton(this, numbers::kLast, u"末页");
    pageNumber_ = qtcommon::Numbered(new QLabel(this), numbers::kPageNumber);
    auto *exit = PlainButton(this, texts::kOk, u"退出");
    exit->setDefault(true);  // Enter and Esc close the preview
    // The page counter sits between the backward and forward buttons.
    for (QWidget *w : std::initializer_list<QWidget *>{first_, previous_, pageNumber_, next_, last_}) row->addWidget(w);
    row->addStretch();
    row->addWidget(exit);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(view, 1);
    layout->addLayout(row);
    ApplyWidgetTexts(this, numbers::kDialog);

    // Pairs each button with a PreviewPager member taking no arguments, so one loop can connect
    // all four the same way.
    const std::pair<QPushButton *, void (PreviewPager::*)()> moves[] = {
        {first_, &PreviewPager::first}, {previous_, &PreviewPager::previous},
        {next_, &PreviewPager::next},   {last_, &PreviewPager::last}};
    for (const auto &entry : moves) {
        const auto move = entry.second;  // a copy: lambdas cannot capture structured bindings everywhere
        connect(entry.first, &QPushButton::clicked, this, [this, move] {
            (preview_.pager().*move)();
            showPage();
        });
    }
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
    // The first page is drawn before sizing, so sizeHint below reflects a real picture.
    showPage();
    // Large enough for a page of 24-dot cells without scrolling, never larger than a small screen.
    const QSize page = picture_->sizeHint();
    // Example: a 600 x 300 picture gives 640 x 390. A 100 x 100 one is raised to 420 x 320, and a
    // 1000 x 1000 one is capped at 760 x 600.
    resize(std::clamp(page.width() + 40, 420, 760), std::clamp(page.height() + 90, 320, 600));
}

void FontPreviewDialog::showPage() {
    const PreviewPager &pager = preview_.pager();
    try {
        // Only std::runtime_error is caught. On it the picture is cleared, and the buttons and
        // counter below are still updated.
        picture_->setPixmap(QPixmap::fromImage(qtcommon::ToQImage(preview_.drawPage())));
    } catch (const std::runtime_error &error) {
        picture_->clear();
        ShowFailure(this, preview_.drawFailureMessage(), QString::fromUtf8(error.what()));
    }
    first_->setEnabled(pager.canGoFirst());
    previous_->setEnabled(pager.canGoPrevious());
    next_->setEnabled(pager.canGoNext());
    last_->setEnabled(pager.canGoLast());
    // The pager counts pages from zero, so page 0 of 5 reads "1 / 5".
    pageNumber_->setText(QStringLiteral("%1 / %2").arg(pager.page() + 1).arg(pager.pageCount()));
}

}  // namespace glyphmill
