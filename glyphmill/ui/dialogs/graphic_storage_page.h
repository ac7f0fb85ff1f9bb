// The graphic wizard's storage page (dialog 150): the download format, the image name, the
// black-and-white method with its threshold, Apply and the picture as it will be sent. Every
// rule is StoragePageModel's; Finish is the run's (GraphicWizard::finish).
#pragma once

#include <QWizardPage>

#include "glyphmill/dialogs/graphics/graphic_wizard.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace glyphmill {

class PicturePreview;

class GraphicStoragePage : public QWizardPage {
public:
    GraphicStoragePage(GraphicWizard &wizard, QWidget *parent = nullptr);

    // Entered with Next: the picture is made black and white again (message 106, once, when
    // the language offers no format).
    void initializePage() override;
    void cleanupPage() override {}
    // Finish: the checks keep the page on 704 or 705; otherwise the payload and the stream are
    // made, their failure (604, 107) shown, and the wizard closes.
    bool validatePage() override;

    PicturePreview *preview() const { return preview_; }

private:
    void showModel();
    void say(std::optional<int> message);

    StoragePageModel &model_;
    GraphicWizard &wizard_;
    QComboBox *format_;
    QLineEdit *name_;
    QComboBox *method_;
    QLineEdit *threshold_;
    QPushButton *apply_;
    PicturePreview *preview_;
};

}  // namespace glyphmill
