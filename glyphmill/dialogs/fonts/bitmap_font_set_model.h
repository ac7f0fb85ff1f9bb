// The property dialog of a bitmap font file (dialog 146) without its widgets: what a file is
// wrapped as for the bound language. A raw glyph file takes the user's encoding, character set
// and cell; a font image (or a font saved for KDXZ, KDXT or KDXC, which carries one) brings its
// own encoding and cell, and only its name and number are chosen. Preview reads the file with
// these choices; OK reads it, runs the language's capability check and builds its font command.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fonts/code_tables.h"
#include "glyphmill/dialogs/fonts/charset_choice.h"
#include "glyphmill/dialogs/fonts/font_fields.h"
#include "fonts/bitmap_font_capabilities.h"
#include "kdx/module_abi.h"
#include "printer/bitmap_font_wrap.h"
#include "printer/download_job.h"
#include "printer/language_profile.h"

namespace kdx {
class LanguageModule;
}

namespace glyphmill {

class BitmapFontSetModel {
public:
    // The opening values of the file and the language: for a raw glyph file no encoding, a
    // 16 x 16 cell and the first set of the first group; for a font image its encoding and
    // cell. The name and number as the language starts them ("a", "A00" or "FONT"; 0).
    // printer::WrapError 100 when the file holds a font image that cannot be read, 811 for a
    // saved font or font image cut short, 815 for a font saved for KDXA or KDXE.
    BitmapFontSetModel(std::vector<uint8_t> file, const fonts::BitmapFontCapabilities &prop, std::string language,
                       std::filesystem::path settingFile);

    bool isImage() const { return image_; }
    // The workflow tag its download goes under: "DotMatrixFontMake" for a font image, "Bitmap
    // Font" for raw glyphs.
    printer::Workflow workflowTag() const;

    // No encoding is chosen for a raw glyph file at first; a font image's cannot be changed.
    std::optional<fonts::CodeMode> encoding() const { return encoding_; }
    // A raw glyph file may take the encodings the language takes; an image none other.
    bool encodingEnabled(fonts::CodeMode mode) const;
    void selectEncoding(fonts::CodeMode mode);  // a disabled encoding is ignored

    // The group and set lists apply to a raw glyph file with an encoding chosen.
    CharsetChoice &charsets() { return charsets_; }
    const CharsetChoice &charsets() const { return charsets_; }
    bool charsetsEnabled() const { return !image_ && encoding_.has_value(); }

    // The cell, the name and the number; the cell can be typed for a raw glyph file only.
    FontFields &fields() { return fields_; }
    const FontFields &fields() const { return fields_; }
    bool cellEnabled() const { return !image_; }

    // Sets the controls to these choices as a user would: a raw glyph file's encoding, group, set
    // and cell, and the name and number. False when a control does not take its value; the
    // controls keep what they took.
    bool choose(const printer::WrapChoices &choices);

    // What the dialog chooses, read from its fields with their corrections shown afterwards:
    // a cell outside 1 to 200 is 16, a number outside 0 to 99 is 0, an empty name the
    // language's, KDXA's "A" and the number.
    printer::WrapChoices apply();

    // Preview: the file read with the dialog's choices (without an encoding, its glyphs in file
    // order). printer::WrapError 100 when the set does not fit the file.
    std::unique_ptr<printer::FontToWrap> read();

    // OK: the file read, checked for the language and wrapped into its font command for the
    // memory. printer::WrapError 100 (the set does not fit the file), 701, 702 or 703 (the
    // language's capability check) or 102 (the module refuses, or memory runs out).
    std::vector<uint8_t> wrap(const kdx::LanguageModule &module, printer::Memory memory);

private:
    std::vector<uint8_t> file_;
    fonts::BitmapFontCapabilities prop_;
    std::filesystem::path settingFile_;
    bool image_ = false;
    std::optional<fonts::CodeMode> encoding_;
    CharsetChoice charsets_;
    FontFields fields_;
};

}  // namespace glyphmill
