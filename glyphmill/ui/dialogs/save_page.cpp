/*
 * Builds the save page's controls over a SavePageModel and keeps them in step with it. Each
 * control's handler hands the change to the model and, except for the encoding buttons, then calls
 * showModel. showModel rewrites every value, check and enabling from the model, so a correction
 * the model makes to one field shows in all of them. The interval edits pass each change through
 * the model's editStart and editEnd rules. Choosing an encoding and clicking fixed pitch are also
 * signalled to the page's owner.
 */
#include "glyphmill/ui/dialogs/save_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "glyphmill/settings/text_catalogue.h"
#include "qtcommon/numbered.h"
#include "glyphmill/ui/dialogs/encoding_box.h"
#include "glyphmill/ui/dialogs/font_field_rows.h"
#include "glyphmill/ui/dialogs/guarded_line_edit.h"
#include "qtcommon/qt_text.h"
#include "glyphmill/ui/user_prompts.h"
#include "glyphmill/ui/widget_texts.h"

namespace glyphmill {

namespace numbers = texts::save_page;

SavePage::SavePage(SavePageModel &model, QWidget *parent) : QWidget(parent), model_(model) {
    // The two radio buttons are kept apart from their box so showModel can check and enable them.
    const EncodingBox encoding = MakeEncodingBox(this, numbers::kEncodingLabel, numbers::kMbcs, numbers::kUnicode);
    mbcs_ = encoding.mbcs;
    unicode_ = encoding.unicode;

    auto *form = new QFormLayout;
    start_ = qtcommon::Numbered(new QLineEdit(this), numbers::kStart);
    GuardLineEdit(start_, model.startText(), [this](const std::u16string &after) { return model_.editStart(after); });
    form->addRow(qtcommon::Numbered(new QLabel(QStringLiteral("起始(H)："), this), numbers::kStartLabel), start_);
    end_ = qtcommon::Numbered(new QLineEdit(this), numbers::kEnd);
    GuardLineEdit(end_, model.endText(), [this](const std::u16string &after) { return model_.editEnd(after); });
    form->addRow(qtcommon::Numbered(new QLabel(QStringLiteral("终止(H)："), this), numbers::kEndLabel), end_);
    fixedPitch_ = qtcommon::Numbered(new QCheckBox(QStringLiteral("等宽模式"), this), numbers::kFixedPitch);
    form->addRow(fixedPitch_);
    // The width, height, name and number rows come from the shared field rows, numbered from this
    // page's section.
    rows_ = AddFontFieldRows(this, form, model.fields(),
                             {numbers::kWidth, numbers::kWidthLabel, numbers::kHeight, numbers::kHeightLabel,
                              numbers::kName, numbers::kNameLabel, numbers::kNumber, numbers::kNumberLabel});

    subset_ = qtcommon::Numbered(new QCheckBox(QStringLiteral("仅保留文本文件中的字符（UTF-8）"), this), numbers::kSubset);
    chooseSubset_ = qtcommon::Numbered(new QPushButton(QStringLiteral("选择..."), this), numbers::kSubsetChoose);
    subsetFile_ = new QLabel(this);
    subsetUnavailable_ = qtcommon::Numbered(new QLabel(this), numbers::kSubsetUnavailable);
    subsetUnavailable_->setWordWrap(true);
    auto *subsetRow = new QHBoxLayout;
    subsetRow->addWidget(subset_);
    subsetRow->addWidget(chooseSubset_);
    subsetRow->addWidget(subsetFile_, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(encoding.box);
    layout->addLayout(form);
    layout->addLayout(subsetRow);
    layout->addWidget(subsetUnavailable_);
    layout->addStretch();
    ApplyWidgetTexts(this, numbers::kDialog);
    // Languages that take whole sets only say why the choice is greyed out.
    subset_->setToolTip(model.subsetOffered() ? QString() : subsetUnavailable_->text());
    subsetUnavailable_->setVisible(!model.subsetOffered());

    // The encoding handler does not call showModel itself; it only tells the model and emits
    // encodingChosen.
    ConnectEncoding(encoding, this, [this](fonts::CodeMode mode) {
        model_.selectEncoding(mode);
        emit encodingChosen();
    });
    // Bound to clicked, which only a user's click emits, so showModel setting the check does not
    // come back here.
    connect(fixedPitch_, &QCheckBox::clicked, this, [this](bool on) {
        model_.setFixedPitch(on);
        showModel();
        emit pitchChosen();
    });
    connect(subset_, &QCheckBox::toggled, this, [this](bool on) {
        model_.setUseSubset(on);
        showModel();
    });
    connect(chooseSubset_, &QPushButton::clicked, this, &SavePage::chooseSubsetFile);
    showModel();
}

void SavePage::showModel() {
    // Any mode other than Unicode checks the multibyte button.
    const bool unicode = model_.encoding() == fonts::CodeMode::Unicode;
    (unicode ? unicode_ : mbcs_)->setChecked(true);
    mbcs_->setEnabled(model_.encodingEnabled(fonts::CodeMode::Mbcs));
    unicode_->setEnabled(model_.encodingEnabled(fonts::CodeMode::Unicode));
    // ShowModelText leaves an edit that already shows the model's text untouched, so reshowing
    // after a keystroke keeps the cursor where it was.
    ShowModelText(start_, model_.startText());
    ShowModelText(end_, model_.endText());
    start_->setEnabled(model_.intervalEnabled());
    end_->setEnabled(model_.intervalEnabled());
    fixedPitch_->setChecked(model_.fixedPitch());
    fixedPitch_->setEnabled(model_.pitchEnabled());
    ShowFontFields(rows_, model_.fields(), model_.cellEnabled());
    subset_->setEnabled(model_.subsetOffered());
    subset_->setChecked(model_.subsetChosen());
    chooseSubset_->setEnabled(model_.subsetChosen());
    // Only the file name is shown, without its folder.
    subsetFile_->setText(qtcommon::QtName(model_.subsetFile().filename().string()));
    subsetFile_->setEnabled(model_.subsetChosen());
}

void SavePage::chooseSubsetFile() {
    const QString file =
        UserPrompts::current().openFile(this, subset_->text(), QStringLiteral("Text (*.txt);;(*.*) (*)"));
    // An empty name means the file dialog was cancelled, and the model keeps its current file.
    if (file.isEmpty()) return;
    model_.setSubsetFile(qtcommon::LocalName(file));
    showModel();
}

}  // namespace glyphmill
