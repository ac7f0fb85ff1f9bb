/*
 * Binds the size page's controls to the wizard's SizePageModel, which holds every value. An edit
 * to either field goes through the model and the other field is redrawn from it, so under the
 * ratio lock typing a width updates the height. Unit, ratio and focus changes also write to the
 * model and then redraw every control through showModel. Apply and Next both run the model's
 * apply, show any message and redraw the scaled picture. Next stays on the page while a message is
 * returned.
 */
#include "glyphmill/ui/dialogs/graphic_size_page.h"

#include <QCheckBox>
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
#include "glyphmill/ui/widget_texts.h"
#include "qtcommon/numbered.h"

namespace glyphmill {

namespace numbers = texts::graphic_size;

GraphicSizePage::GraphicSizePage(GraphicWizard &wizard, QWidget *parent)
    : QWizardPage(parent), model_(wizard.size()), wizard_(wizard), preview_(new PicturePreview(this)) {
    width_ = qtcommon::Numbered(new QLineEdit(this), numbers::kWidth);
    height_ = qtcommon::Numbered(new QLineEdit(this), numbers::kHeight);
    widthUnit_ = qtcommon::Numbered(new QComboBox(this), numbers::kWidthUnit);
    heightUnit_ = qtcommon::Numbered(new QComboBox(this), numbers::kHeightUnit);
    // Both lists hold the same two entries in the same order, so an index means the same SizeUnit
    // in either.
    for (QComboBox *unit : {widthUnit_, heightUnit_}) unit->addItems({QStringLiteral("点"), QStringLiteral("%")});
    // One unit for both fields: the width's list only mirrors the height's.
    widthUnit_->hide();
    keepRatio_ = qtcommon::Numbered(new QCheckBox(QStringLiteral("约束比例"), this), numbers::kKeepRatio);
    auto *apply = qtcommon::Numbered(new QPushButton(QStringLiteral("应用"), this), numbers::kApply);

    auto *grid = new QGridLayout;
    grid->addWidget(qtcommon::Numbered(new QLabel(QStringLiteral("图像宽度:"), this), numbers::kWidthLabel), 0, 0);
    grid->addWidget(width_, 0, 1);
    grid->addWidget(widthUnit_, 0, 2);
    grid->addWidget(qtcommon::Numbered(new QLabel(QStringLiteral("图像高度:"), this), numbers::kHeightLabel), 1, 0);
    grid->addWidget(height_, 1, 1);
    grid->addWidget(heightUnit_, 1, 2);
    grid->addWidget(keepRatio_, 0, 3);
    grid->addWidget(apply, 1, 3);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(FramedPreview(this, preview_, numbers::kFrame, numbers::kPreview), 1);
    ApplyWidgetTexts(this, numbers::kDialog);

    // Each field's edits go through the model; the other field follows under the ratio lock.
    GuardLineEdit(width_, model_.width(), [this](const std::u16string &after) {
        GuardedText kept = model_.editWidth(after);
        ShowQuietly(height_, model_.height());
        return kept;
    });
    GuardLineEdit(height_, model_.height(), [this](const std::u16string &after) {
        GuardedText kept = model_.editHeight(after);
        ShowQuietly(width_, model_.width());
        return kept;
    });
    // Entering and leaving are watched over both fields as one; any message from leaving is shown
    // by say after a redraw.
    WatchFieldFocus(
        this, {width_, height_}, [this] { model_.enterFields(); }, [this] { say(model_.leaveFields()); });
    for (QComboBox *unit : {widthUnit_, heightUnit_})
        connect(unit, &QComboBox::currentIndexChanged, this, [this](int index) {
            if (index < 0) return;
            // The list index is cast to SizeUnit, so the entries' order must match the enum's
            // values.
            model_.setUnit(static_cast<SizeUnit>(index));
            showModel();
        });
    // Uses clicked, not toggled, so the setChecked in showModel does not call back into the model.
    connect(keepRatio_, &QCheckBox::clicked, this, [this](bool keep) {
        model_.setKeepRatio(keep);
        showModel();
    });
    connect(apply, &QPushButton::clicked, this, [this] {
        say(model_.apply());
        preview_->showPicture(wizard_.pictures().resized);
    });
    showModel();
}

// Redraws every control from the model. The unit lists are set with their signals blocked so their
// handlers do not write the same value back, and setting both keeps the hidden width list in step.
void GraphicSizePage::showModel() {
    ShowQuietly(width_, model_.width());
    ShowQuietly(height_, model_.height());
    for (QComboBox *unit : {widthUnit_, heightUnit_}) {
        const QSignalBlocker quiet(unit);
        unit->setCurrentIndex(static_cast<int>(model_.unit()));
    }
    keepRatio_->setChecked(model_.keepRatio());
}

void GraphicSizePage::say(std::optional<int> message) {
    showModel();
    SayOnPage(this, message);
}

// The model is told first, then the fields and the scaled picture are shown.
void GraphicSizePage::initializePage() {
    model_.enterForward();
    showModel();
    preview_->showPicture(wizard_.pictures().resized);
}

// Applies as the Apply button does, then returns false whenever the model gave a message, which
// keeps the wizard on this page.
bool GraphicSizePage::validatePage() {
    const std::optional<int> message = model_.apply();
    say(message);
    preview_->showPicture(wizard_.pictures().resized);
    return !message;
}

}  // namespace glyphmill
