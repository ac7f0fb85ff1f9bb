/*
 * Presents BitmapFontSetModel as a dialog. Each control change is passed to the model, and
 * showModel then reads back checks and enablings, so the widgets keep no rules of their own. The
 * charset list is refilled from the model whenever the group changes. Preview and OK both run the
 * model under a wait cursor. A WrapError is shown as a failure and the widgets are synced again,
 * and OK closes only once model_.wrap has returned a command.
 */
#include "glyphmill/ui/dialogs/bitmap_font_set_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "glyphmill/dialogs/fonts/font_preview_model.h"
#include "glyphmill/settings/text_catalogue.h"
#include "qtcommon/numbered.h"
#include "glyphmill/ui/dialogs/dialog_buttons.h"
#include "glyphmill/ui/dialogs/font_preview_dialog.h"
#include "glyphmill/ui/dialogs/encoding_box.h"
#include "glyphmill/ui/dialogs/font_field_rows.h"
#include "glyphmill/ui/dialogs/guarded_line_edit.h"
#include "qtcommon/cursors.h"
#include "glyphmill/ui/user_prompts.h"
#include "glyphmill/ui/widget_texts.h"

namespace glyphmill {

namespace numbers = texts::bitmap_font_set;

namespace {

// The fixed default text is a placeholder that ApplyWidgetTexts replaces by the label's number.
QLabel *label(QWidget *parent, int number, const char16_t *text) {
    return qtcommon::Numbered(new QLabel(QString::fromUtf16(text), parent), number);
}

}  // namespace

BitmapFontSetDialog::BitmapFontSetDialog(BitmapFontSetModel &model, const kdx::LanguageModule &module,
                                         printer::Memory memory, QWidget *parent)
    : QDialog(parent), model_(model), module_(module), memory_(memory) {
    setWindowTitle(QStringLiteral("属性设置"));
    const EncodingBox encoding = MakeEncodingBox(this, numbers::kEncodingLabel, numbers::kMbcs, numbers::kUnicode);
    mbcs_ = encoding.mbcs;
    unicode_ = encoding.unicode;

    auto *form = new QFormLayout;
    group_ = NumberedList(this, numbers::kGroup, model.charsets().groups());
    form->addRow(label(this, numbers::kGroupLabel, u"编码标准："), group_);
    // Starts empty; fillCharsets fills it after the stored group is selected.
    charset_ = NumberedList(this, numbers::kCharset, {});
    form->addRow(label(this, numbers::kCharsetLabel, u"字符集："), charset_);
    rows_ = AddFontFieldRows(this, form, model.fields(),
                             {numbers::kWidth, numbers::kWidthLabel, numbers::kHeight, numbers::kHeightLabel,
                              numbers::kName, numbers::kNameLabel, numbers::kNumber, numbers::kNumberLabel});

    auto *preview = PlainButton(this, numbers::kPreview, u"字型预览");
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(encoding.box);
    layout->addLayout(form);
    layout->addWidget(preview, 0, Qt::AlignLeft);
    const DialogButtons buttons = AddDialogButtons(this, layout);
    // OK wraps the file first; the dialog closes only when that worked.
    disconnect(buttons.ok, &QPushButton::clicked, this, &QDialog::accept);
    ApplyWidgetTexts(this, numbers::kDialog);

    // Set before the currentIndexChanged connection exists, so the model's own group is not
    // selected again.
    group_->setCurrentIndex(model.charsets().group());
    fillCharsets();
    showModel();

    ConnectEncoding(encoding, this, [this](fonts::CodeMode mode) {
        model_.selectEncoding(mode);
        showModel();
    });
    connect(group_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Skips a signal for the group already selected, so the charset choice is not reset for
        // nothing.
        if (index == model_.charsets().group()) return;
        model_.charsets().selectGroup(index);
        fillCharsets();
    });
    connect(charset_, &QComboBox::currentIndexChanged, this, [this](int index) {
        model_.charsets().selectCharset(index);
    });
    connect(preview, &QPushButton::clicked, this, &BitmapFontSetDialog::preview);
    connect(buttons.ok, &QPushButton::clicked, this, &BitmapFontSetDialog::wrap);
}

void BitmapFontSetDialog::showModel() {
    const std::optional<fonts::CodeMode> encoding = model_.encoding();
    // When the model has no encoding, both radio buttons keep whatever check they had.
    if (encoding) (*encoding == fonts::CodeMode::Unicode ? unicode_ : mbcs_)->setChecked(true);
    mbcs_->setEnabled(model_.encodingEnabled(fonts::CodeMode::Mbcs));
    unicode_->setEnabled(model_.encodingEnabled(fonts::CodeMode::Unicode));
    group_->setEnabled(model_.charsetsEnabled());
    charset_->setEnabled(model_.charsetsEnabled());
    ShowFontFields(rows_, model_.fields(), model_.cellEnabled());
}

void BitmapFontSetDialog::fillCharsets() {
    const CharsetChoice &charsets = model_.charsets();
    RefillList(charset_, charsets.charsets(), charsets.charset());
    SayBadSettings(this, charsets.problem());
}

void BitmapFontSetDialog::preview() {
    try {
        std::unique_ptr<printer::FontToWrap> font;
        {
            qtcommon::WaitCursor wait;
            font = model_.read();
        }
        // Synced again after reading because read runs on the model; the failure path does the
        // same.
        showModel();
        FontFilePreview pages(*font);
        FontPreviewDialog dialog(pages, this);
        dialog.exec();
    } catch (const printer::WrapError &error) {
        showModel();
        ShowFailure(this, error.message(), QString::fromUtf8(error.what()));
    }
}

void BitmapFontSetDialog::wrap() {
    try {
        {
            qtcommon::WaitCursor wait;
            // command_ is set only when wrap returns; a throw leaves it untouched and the dialog
            // open, so takeCommand stays empty unless OK succeeded.
            command_ = model_.wrap(module_, memory_);
        }
        accept();
    } catch (const printer::WrapError &error) {
        showModel();
        ShowFailure(this, error.message(), QString::fromUtf8(error.what()));
    }
}

}  // namespace glyphmill
