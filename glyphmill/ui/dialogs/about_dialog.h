// Dialog 100: the about box.
#pragma once

#include <QDialog>

namespace glyphmill {

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget *parent = nullptr);
};

}  // namespace glyphmill
