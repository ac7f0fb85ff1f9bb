/*
 * Shows a RenderTask's progress while its worker runs. A timer polls the task every 30 ms and
 * copies its percent into the bar. Once the task reports finished, the dialog closes, as rejected
 * when the task was cancelled and as accepted otherwise. Cancel, and every other way to reject,
 * only asks the task to cancel; the dialog then waits for a poll that sees the task finished.
 */
#include "glyphmill/ui/dialogs/render_progress_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "glyphmill/dialogs/fonts/render_task.h"
#include "glyphmill/session/glyphmill_session.h"
#include "glyphmill/settings/phrases.h"
#include "glyphmill/settings/text_catalogue.h"
#include "qtcommon/qt_text.h"
#include "qtcommon/numbered.h"
#include "glyphmill/ui/widget_texts.h"

namespace glyphmill {

namespace numbers = texts::render_progress;

RenderProgressDialog::RenderProgressDialog(RenderTask &task, QWidget *parent) : QDialog(parent), task_(task) {
    setWindowTitle(QStringLiteral("点阵字体保存"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(qtcommon::Numbered(new QLabel(QStringLiteral("正在生成字形，请稍候..."), this), numbers::kLabel));
    bar_ = qtcommon::Numbered(new QProgressBar(this), numbers::kProgress);
    bar_->setRange(0, 100);
    bar_->setValue(task.percent());
    bar_->setMinimumWidth(300);
    layout->addWidget(bar_);
    auto *row = new QHBoxLayout;
    row->addStretch();
    cancel_ = qtcommon::Numbered(new QPushButton(QStringLiteral("取消"), this), texts::kCancel);
    row->addWidget(cancel_);
    layout->addLayout(row);
    ApplyWidgetTexts(this, numbers::kDialog);
    // The dialog's caption names a save; drawn for a download, the window says so instead.
    if (task.purpose() == RenderPurpose::Download)
        if (const std::u16string caption = LookupPhrase(GlyphmillSession::current().languageFile, Phrase::DownloadDrawing);
            !caption.empty())
            setWindowTitle(qtcommon::QtText(caption));

    connect(cancel_, &QPushButton::clicked, this, &RenderProgressDialog::reject);
    connect(&timer_, &QTimer::timeout, this, &RenderProgressDialog::poll);
    timer_.start(30);
}

void RenderProgressDialog::reject() {
    task_.cancel();
    // The button stays off from here on, as the cancel has already been asked.
    cancel_->setEnabled(false);
    // Polled at once, so a task that ends as soon as it is cancelled closes the dialog without
    // waiting for the timer.
    poll();
}

void RenderProgressDialog::poll() {
    bar_->setValue(task_.percent());
    if (!task_.finished()) return;
    timer_.stop();
    // QDialog::done is called directly rather than reject, since this class's reject would cancel
    // the task again.
    QDialog::done(task_.cancelled() ? QDialog::Rejected : QDialog::Accepted);
}

}  // namespace glyphmill
