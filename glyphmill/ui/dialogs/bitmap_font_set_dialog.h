// Dialog 146: the properties a bitmap font file is wrapped with (encoding, character set, cell,
// name and number), its preview, and OK, which wraps the file and closes only when that worked.
// Every rule and enabling is BitmapFontSetModel's.
#pragma once

#include <QDialog>
#include <cstdint>
#include <optional>
#include <vector>

#include "glyphmill/dialogs/fonts/bitmap_font_set_model.h"
#include "glyphmill/ui/dialogs/font_field_rows.h"

class QComboBox;
class QRadioButton;

namespace glyphmill {

class BitmapFontSetDialog : public QDialog {
    Q_OBJECT
public:
    BitmapFontSetDialog(BitmapFontSetModel &model, const kdx::LanguageModule &module, printer::Memory memory,
                        QWidget *parent = nullptr);

    // The font command OK built; nothing unless the dialog was accepted.
    std::optional<std::vector<uint8_t>> takeCommand() { return std::move(command_); }

private:
    void showModel();
    void fillCharsets();
    void preview();
    void wrap();

    BitmapFontSetModel &model_;
    const kdx::LanguageModule &module_;
    printer::Memory memory_;
    std::optional<std::vector<uint8_t>> command_;
    QRadioButton *mbcs_;
    QRadioButton *unicode_;
    QComboBox *group_;
    QComboBox *charset_;
    FontFieldRows rows_;
};

}  // namespace glyphmill
