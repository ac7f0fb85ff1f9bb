/*
 * Builds the about box in code with Chinese default texts and numbers each control. It then
 * applies the "AboutDlg" section of the language file and finally puts the program's version into
 * the label. The version goes in after localisation, so a localised text with "%1" receives it as
 * well.
 */
#include "beaconry/ui/about_dialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "beaconry/ui/command_numbers.h"
#include "beaconry/ui/window_rules.h"
#include "beaconry/ui/window_texts.h"
#include "generated/project_version.h"
#include "qtcommon/numbered.h"
#include "qtcommon/qt_text.h"

namespace beaconry {

AboutDialog::AboutDialog(const std::filesystem::path &languageFile, const QIcon &icon, QWidget *parent) : QDialog(parent) {
    // kAboutText and kAboutOk are the IDs by which the section's entries reach the label and the
    // button.
    qtcommon::NumberedDialog(this, numbers::kAboutBox);
    setWindowTitle(QStringLiteral("关于 Beaconry"));
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    auto *picture = new QLabel(this);
    picture->setPixmap(icon.pixmap(48, 48));
    row->addWidget(picture);
    // The default text carries "%1" where the version goes.
    text_ = qtcommon::Numbered(new QLabel(QStringLiteral("Beaconry，%1 版"), this), numbers::kAboutText);
    row->addWidget(text_, 1);
    layout->addLayout(row);
    auto *ok = qtcommon::Numbered(new QPushButton(QStringLiteral("确定"), this), numbers::kAboutOk);
    ok->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    ApplyWindowSection(languageFile, "AboutDlg", this);
    // Converts to wide text for WithVersion and back; the text read is whatever the section set,
    // or the default.
    text_->setText(qtcommon::QtText(WithVersion(qtcommon::WideText(text_->text()), kdx::kProjectVersion)));
}

}  // namespace beaconry
