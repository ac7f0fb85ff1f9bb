/*
 * Builds the rotation page: four radio buttons in one exclusive group, whose ids 0 to 3 pass
 * straight to the wizard's rotation choice. It checks the button for the wizard's current choice
 * and shows the rotated picture. Each click records the new choice and redraws the preview from
 * the wizard's rotated picture.
 */
#include "glyphmill/ui/dialogs/graphic_rotation_page.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include "glyphmill/settings/text_catalogue.h"
#include "glyphmill/ui/dialogs/picture_preview.h"
#include "glyphmill/ui/dialogs/wizard_page_parts.h"
#include "glyphmill/ui/widget_texts.h"
#include "qtcommon/numbered.h"

namespace glyphmill {

namespace numbers = texts::graphic_rotation;

GraphicRotationPage::GraphicRotationPage(GraphicWizard &wizard, QWidget *parent)
    : QWizardPage(parent), wizard_(wizard), preview_(new PicturePreview(this)) {
    auto *angles = new QButtonGroup(this);
    auto *row = new QHBoxLayout;
    const std::pair<int, const char *> choices[] = {
        {numbers::kZero, "0度"}, {numbers::kQuarter, "90度"}, {numbers::kHalf, "180度"}, {numbers::kThreeQuarters, "270度"}};
    // The loop index doubles as the button id, so ids follow the order of choices.
    for (int index = 0; index < 4; ++index) {
        auto *button = qtcommon::Numbered(new QRadioButton(QString::fromUtf8(choices[index].second), this),
                                          choices[index].first);
        angles->addButton(button, index);
        row->addWidget(button);
    }
    // The wizard's choice must be one of the ids 0 to 3, since button() finds no button for any
    // other id.
    angles->button(wizard.rotation().choice())->setChecked(true);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(FramedPreview(this, preview_, numbers::kFrame, numbers::kPreview), 1);
    ApplyWidgetTexts(this, numbers::kDialog);

    preview_->showPicture(wizard.pictures().rotated);
    // idClicked fires on clicks, not on the setChecked above, so opening the page writes nothing
    // back to the wizard.
    connect(angles, &QButtonGroup::idClicked, this, [this](int index) {
        wizard_.rotation().choose(index);
        preview_->showPicture(wizard_.pictures().rotated);
    });
}

}  // namespace glyphmill
