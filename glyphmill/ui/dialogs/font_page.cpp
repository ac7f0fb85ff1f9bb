/*
 * Builds the font page over a FontPageModel, which holds every selection. The constructor lays out
 * the face, style, size, line, group and charset controls, shows the model's current choice, and
 * then connects each control back to the model. Face, style, size and the two line boxes update
 * the model and redraw the sample. Group and charset changes emit charsetChosen instead, and a
 * group change first refills the charset list. Typed face and size text reaches the model only
 * through takeTypedTexts. The sample comes from the injected rasteriser factory, and a face that
 * fails to open leaves it empty.
 */
#include "glyphmill/ui/dialogs/font_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QVBoxLayout>

#include "fonts/font_error.h"
#include "glyphmill/settings/text_catalogue.h"
#include "qtcommon/numbered.h"
#include "glyphmill/ui/dialogs/guarded_line_edit.h"
#include "qtcommon/mono_image_qt.h"
#include "glyphmill/ui/widget_texts.h"

namespace glyphmill {

namespace numbers = texts::font_page;

namespace {

// Wraps NumberedList with the editable flag and insert policy. Entries keep the model's order, so
// a combo index maps straight to a model index.
QComboBox *list(QWidget *parent, int number, const std::vector<std::string> &entries, bool editable) {
    auto *combo = NumberedList(parent, number, entries);
    combo->setEditable(editable);
    // Typed text selects an entry by the page's rule, never adds one.
    combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

}  // namespace

FontPage::FontPage(FontPageModel &model, RasteriserFactory openFont, QWidget *parent)
    : QWidget(parent), model_(model), openFont_(std::move(openFont)) {
    auto *form = new QFormLayout;
    face_ = list(this, numbers::kFace, model.faces(), true);
    form->addRow(qtcommon::Numbered(new QLabel(QStringLiteral("字体："), this), numbers::kFaceLabel), face_);
    // The style list takes no typing; its entries come from the language file.
    style_ = list(this, numbers::kStyle, {"常规", "粗体", "斜体", "粗斜体"}, false);
    form->addRow(qtcommon::Numbered(new QLabel(QStringLiteral("字形："), this), numbers::kStyleLabel), style_);
    size_ = list(this, numbers::kSize, model.sizes(), true);
    form->addRow(qtcommon::Numbered(new QLabel(QStringLiteral("大小："), this), numbers::kSizeLabel), size_);
    auto *lines = new QHBoxLayout;
    strikeout_ = qtcommon::Numbered(new QCheckBox(QStringLiteral("删除线"), this), numbers::kStrikeout);
    underline_ = qtcommon::Numbered(new QCheckBox(QStringLiteral("下划线"), this), numbers::kUnderline);
    lines->addWidget(strikeout_);
    lines->addWidget(underline_);
    lines->addStretch();
    form->addRow(lines);
    group_ = list(this, numbers::kGroup, model.groups(), false);
    form->addRow(qtcommon::Numbered(new QLabel(QStringLiteral("编码标准："), this), numbers::kGroupLabel), group_);
    // The charset list starts empty; fillCharsets fills it from the model once the group index has
    // been set.
    charset_ = list(this, numbers::kCharset, {}, false);
    form->addRow(qtcommon::Numbered(new QLabel(QStringLiteral("字符集："), this), numbers::kCharsetLabel), charset_);

    auto *sampleBox = qtcommon::Numbered(new QGroupBox(QStringLiteral("示例"), this), numbers::kSampleLabel);
    auto *sampleLayout = new QVBoxLayout(sampleBox);
    sample_ = qtcommon::Numbered(new QLabel(sampleBox), numbers::kSample);
    sample_->setAlignment(Qt::AlignCenter);
    sample_->setMinimumHeight(48);
    sampleLayout->addWidget(sample_);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(sampleBox);
    layout->addStretch();
    // Runs after every control has been created and parented to this page.
    ApplyWidgetTexts(this, numbers::kDialog);

    // Indices are set before any connect, so these calls reach no handler and nothing is written
    // back to the model.
    face_->setCurrentIndex(int(model.face()));
    style_->setCurrentIndex(int(model.style()));
    size_->setCurrentIndex(int(model.size()));
    group_->setCurrentIndex(model.group());
    // The charsets are filled only after the group is shown. The sample is drawn here by hand
    // because no handler is connected yet.
    fillCharsets();
    showSample();

    // Every change of the face, style, size or lines draws the sample anew.
    const auto andSample = [this](auto change) {
        // Runs the model update first and then showSample. The auto parameter takes both the int
        // indices and the bool toggles.
        return [this, change](auto value) {
            change(value);
            showSample();
        };
    };
    connect(face_, &QComboBox::currentIndexChanged, this,
            andSample([this](int index) { model_.selectFace(std::size_t(index)); }));
    connect(style_, &QComboBox::currentIndexChanged, this, andSample([this](int index) { model_.selectStyle(index); }));
    connect(size_, &QComboBox::currentIndexChanged, this,
            andSample([this](int index) { model_.selectSize(std::size_t(index)); }));
    connect(strikeout_, &QCheckBox::toggled, this, andSample([this](bool on) { model_.setStrikeout(on); }));
    connect(underline_, &QCheckBox::toggled, this, andSample([this](bool on) { model_.setUnderline(on); }));
    // Only editingFinished applies typed text, so partial typing changes neither the model nor the
    // sample.
    connect(face_->lineEdit(), &QLineEdit::editingFinished, this, [this] { takeTypedTexts(); });
    connect(size_->lineEdit(), &QLineEdit::editingFinished, this, [this] { takeTypedTexts(); });
    connect(group_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // An index the model already holds is skipped, so a repeated signal neither refills the
        // charsets nor emits again.
        if (index == model_.group()) return;
        model_.selectGroup(index);
        // RefillList blocks the charset list's signals, so refilling does not run the charset
        // handler below; the new set is announced by the single emit that follows.
        fillCharsets();
        emit charsetChosen();
    });
    connect(charset_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Skips -1, the index of an empty or cleared list.
        if (index < 0) return;
        model_.selectCharset(index);
        emit charsetChosen();
    });
}

// Lets the model resolve both typed texts to entry indices, then forces each combo to show the
// resolved entry. For example, typing "12" where entry 3 reads "12" and index 3 is already current
// counts as no change, so the sample is not redrawn.
void FontPage::takeTypedTexts() {
    const std::size_t face = model_.takeTypedFace(face_->currentText().toStdString());
    const std::size_t size = model_.takeTypedSize(size_->currentText().toStdString());
    // The comparison must come before the setters below, which would make index and text match.
    const bool changed = int(face) != face_->currentIndex() || face_->currentText() != face_->itemText(int(face)) ||
                         int(size) != size_->currentIndex() || size_->currentText() != size_->itemText(int(size));
    // A differing index fires currentIndexChanged here, whose handler also selects in the model
    // and redraws.
    face_->setCurrentIndex(int(face));
    face_->setEditText(face_->itemText(int(face)));
    size_->setCurrentIndex(int(size));
    size_->setEditText(size_->itemText(int(size)));
    if (changed) showSample();
}

void FontPage::fillCharsets() {
    RefillList(charset_, model_.charsets(), model_.charset());
}

// Opens a fresh rasteriser for the model's current choice on each call and renders "ABCDEF" into
// the label. The rasteriser is released when the try block ends.
void FontPage::showSample() {
    try {
        const std::unique_ptr<fonts::GlyphRasteriser> face = openFont_(model_.choice());
        sample_->setPixmap(QPixmap::fromImage(qtcommon::ToQImage(DrawSample(*face, U"ABCDEF"))));
    } catch (const fonts::FontError &) {
        // A face that cannot be opened shows no sample; the actions say why.
        sample_->clear();
    }
}

}  // namespace glyphmill
