/*
 * Binds the storage page's controls to the wizard's StoragePageModel: format, name, binarisation
 * method and threshold. The name and threshold fields route every edit through the model. Focus
 * watchers call the model on entering and leaving each field and show any message it returns.
 * Method changes and Apply redraw the preview from the wizard's binarised picture, and showModel
 * enables the threshold and Apply together. Finish runs the wizard's finish under a wait cursor
 * and closes only when its result says so.
 */
#include "glyphmill/ui/dialogs/graphic_storage_page.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "glyphmill/settings/text_catalogue.h"
#include "glyphmill/ui/dialogs/field_focus.h"
#include "glyphmill/ui/dialogs/guarded_line_edit.h"
#include "glyphmill/ui/dialogs/picture_preview.h"
#include "glyphmill/ui/dialogs/wizard_page_parts.h"
#include "glyphmill/ui/user_prompts.h"
#include "glyphmill/ui/widget_texts.h"
#include "platform/text_codec.h"
#include "qtcommon/cursors.h"
#include "qtcommon/numbered.h"

namespace glyphmill {

namespace numbers = texts::graphic_storage;

GraphicStoragePage::GraphicStoragePage(GraphicWizard &wizard, QWidget *parent)
    : QWizardPage(parent), model_(wizard.storage()), wizard_(wizard), preview_(new PicturePreview(this)) {
    format_ = qtcommon::Numbered(new QComboBox(this), numbers::kFormat);
    name_ = qtcommon::Numbered(new QLineEdit(this), numbers::kName);
    method_ = qtcommon::Numbered(new QComboBox(this), numbers::kMethod);
    // The order must match the model's method values, since indices pass between them by cast.
    method_->addItems({QStringLiteral("最佳阈值"), QStringLiteral("固定阈值"), QStringLiteral("抖动")});
    threshold_ = qtcommon::Numbered(new QLineEdit(this), numbers::kThreshold);
    apply_ = qtcommon::Numbered(new QPushButton(QStringLiteral("应用"), this), numbers::kApply);

    // Makes the grid's four numbered labels.
    const auto label = [this](const char *text, int number) {
        return qtcommon::Numbered(new QLabel(QString::fromUtf8(text), this), number);
    };
    auto *grid = new QGridLayout;
    grid->addWidget(label("下载格式:", numbers::kFormatLabel), 0, 0);
    grid->addWidget(format_, 0, 1);
    grid->addWidget(label("图像名称:", numbers::kNameLabel), 0, 2);
    grid->addWidget(name_, 0, 3);
    grid->addWidget(label("二值化方法:", numbers::kMethodLabel), 1, 0);
    grid->addWidget(method_, 1, 1);
    grid->addWidget(label("二值化阈值:", numbers::kThresholdLabel), 1, 2);
    grid->addWidget(threshold_, 1, 3);
    grid->addWidget(apply_, 1, 4);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(FramedPreview(this, preview_, numbers::kFrame, numbers::kPreview), 1);
    ApplyWidgetTexts(this, numbers::kDialog);

    // Formats are filled before the connect below, so setting the index does not call
    // chooseFormat.
    for (const std::u16string &format : model_.formats())
        format_->addItem(QString::fromStdString(platform::ToUtf8(format)));
    format_->setCurrentIndex(model_.formatIndex());
    connect(format_, &QComboBox::currentIndexChanged, this, [this](int index) { model_.chooseFormat(index); });
    // After each name edit the model reports any refused character. That message is queued, so it
    // appears after the edit handler returns.
    GuardLineEdit(name_, model_.name(), [this](const std::u16string &after) {
        GuardedText kept = model_.editName(after);
        SayRefusedNameCharacter(this, model_.refusedCharacter());
        return kept;
    });
    GuardLineEdit(threshold_, model_.threshold(),
                  [this](const std::u16string &after) { return model_.editThreshold(after); });
    WatchFieldFocus(
        this, {name_}, [this] { model_.enterName(); }, [this] { say(model_.leaveName()); });
    WatchFieldFocus(
        this, {threshold_}, [this] { model_.enterThreshold(); }, [this] { say(model_.leaveThreshold()); });
    // Skips -1, the index of an empty list.
    connect(method_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0) return;
        model_.chooseMethod(index);
        showModel();
        // The preview is redrawn for the new method without pressing Apply.
        preview_->showPicture(wizard_.pictures().binarised);
    });
    connect(apply_, &QPushButton::clicked, this, [this] {
        say(model_.apply());
        preview_->showPicture(wizard_.pictures().binarised);
    });
    showModel();
}

// Only the method list is set, with its signals blocked so its handler does not choose the method
// again and redraw. The format list is left as it is.
void GraphicStoragePage::showModel() {
    ShowQuietly(name_, model_.name());
    ShowQuietly(threshold_, model_.threshold());
    {
        const QSignalBlocker quiet(method_);
        method_->setCurrentIndex(static_cast<int>(model_.method()));
    }
    // The threshold field and Apply follow the same model flag.
    threshold_->setEnabled(model_.thresholdEnabled());
    apply_->setEnabled(model_.thresholdEnabled());
}

void GraphicStoragePage::say(std::optional<int> message) {
    showModel();
    SayOnPage(this, message);
}

void GraphicStoragePage::initializePage() {
    // The message is held until the preview is drawn, so the picture is in place before say is
    // called.
    const std::optional<int> message = model_.enterForward();
    preview_->showPicture(wizard_.pictures().binarised);
    say(message);
}

bool GraphicStoragePage::validatePage() {
    // The wait cursor lives only for the finish call, so it is gone before any message box below.
    FinishStep step;
    {
        qtcommon::WaitCursor wait;
        step = wizard_.finish();
    }
    showModel();
    preview_->showPicture(wizard_.pictures().binarised);
    // A message without a cause is shown plain; one with a cause is shown as a failure with that
    // text.
    if (step.message) {
        if (step.cause.empty()) ShowMessage(this, step.message);
        else ShowFailure(this, step.message, QString::fromStdString(step.cause));
    }
    // The wizard moves on only when finish set close; otherwise it stays on this page.
    return step.close;
}

}  // namespace glyphmill
