// Dialog 343: the agreement asked before a TrueType font is downloaded.
#pragma once

#include <QDialog>

namespace glyphmill {

class AgreementDialog : public QDialog {
    Q_OBJECT
public:
    explicit AgreementDialog(QWidget *parent = nullptr);
};

// Runs the agreement; true when the user confirmed it with OK.
bool AskDownloadAgreement(QWidget *parent);

}  // namespace glyphmill
