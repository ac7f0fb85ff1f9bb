// The about box (dialog 100): the program's icon, name and version, and OK.
#pragma once

#include <QDialog>
#include <QLabel>
#include <filesystem>

#include "platform/ui_language.h"

namespace beaconry {

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    // Localised with the "AboutDlg" section of languageFile; "%1" in its text names version.
    AboutDialog(const std::filesystem::path &languageFile, const QIcon &icon, QWidget *parent = nullptr);

    QLabel *text() const { return text_; }

private:
    QLabel *text_;
};

}  // namespace beaconry
