// The graphic wizard's size page (dialog 148): width and height with their unit, the ratio
// lock, Apply and the scaled picture. Every rule is SizePageModel's; the page binds controls.
#pragma once

#include <QWizardPage>

#include "glyphmill/dialogs/graphics/graphic_wizard.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace glyphmill {

class PicturePreview;

class GraphicSizePage : public QWizardPage {
public:
    GraphicSizePage(GraphicWizard &wizard, QWidget *parent = nullptr);

    // Entered with Next: the fields show the turned picture's whole size.
    void initializePage() override;
    // Entered with Back: nothing is reset.
    void cleanupPage() override {}
    // Next: the size check (message 706 keeps the page), then the picture is scaled.
    bool validatePage() override;

    PicturePreview *preview() const { return preview_; }

private:
    void showModel();
    void say(std::optional<int> message);

    SizePageModel &model_;
    GraphicWizard &wizard_;
    QLineEdit *width_;
    QLineEdit *height_;
    QComboBox *widthUnit_;
    QComboBox *heightUnit_;
    QCheckBox *keepRatio_;
    PicturePreview *preview_;
};

}  // namespace glyphmill
