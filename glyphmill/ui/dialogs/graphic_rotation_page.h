// The graphic wizard's rotation page (dialog 147): four quarter turns and the turned picture.
#pragma once

#include <QWizardPage>

#include "glyphmill/dialogs/graphics/graphic_wizard.h"

namespace glyphmill {

class PicturePreview;

class GraphicRotationPage : public QWizardPage {
public:
    GraphicRotationPage(GraphicWizard &wizard, QWidget *parent = nullptr);

    PicturePreview *preview() const { return preview_; }

private:
    GraphicWizard &wizard_;
    PicturePreview *preview_;
};

}  // namespace glyphmill
