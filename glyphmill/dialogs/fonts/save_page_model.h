// The save page of the bitmap-font generation dialog (dialog 137): the encoding, the code
// interval of a single-byte set, fixed or proportional pitch, the cell, the font's name and
// number, and a font cut to the characters of a text file. What the language allows comes from
// its fonts::BitmapFontCapabilities and its profile; the value rules are those of bitmap_font_rules.h. Every edit of
// a field goes through the model, which keeps what the field's typing rule lets in.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "fonts/code_tables.h"
#include "fonts/glyph_block.h"
#include "glyphmill/dialogs/fonts/bitmap_font_rules.h"
#include "glyphmill/dialogs/edit_guard.h"
#include "glyphmill/dialogs/fonts/font_fields.h"
#include "fonts/bitmap_font_capabilities.h"
#include "kdx/module_abi.h"

namespace glyphmill {

class SavePageModel {
public:
    // The start values of the language: its encoding and pitch, a 16 x 16 cell, interval 20 to
    // FF, the name "a", "A00" (KDXA) or "FONT", number 0.
    SavePageModel(const fonts::BitmapFontCapabilities &prop, std::string language);

    fonts::CodeMode encoding() const { return encoding_; }
    bool encodingEnabled(fonts::CodeMode mode) const;
    void selectEncoding(fonts::CodeMode mode);  // a disabled encoding is ignored

    bool fixedPitch() const { return fixedPitch_; }
    bool pitchEnabled() const;
    void setFixedPitch(bool fixed);  // ignored unless the language takes both pitches

    // The cell, name and number, for the rows shown alike in the property dialog.
    FontFields &fields() { return fields_; }
    const FontFields &fields() const { return fields_; }

    // The entries of the width and height lists: "1" to "200".
    static const std::vector<std::string> &cellEntries() { return FontFields::cellEntries(); }
    // Width and height are typed only in fixed pitch; in proportional pitch they show the cell
    // the font measures.
    bool cellEnabled() const { return fixedPitch_; }
    const std::u16string &widthText() const { return fields_.widthText(); }
    const std::u16string &heightText() const { return fields_.heightText(); }
    GuardedText editWidth(const std::u16string &after) { return fields_.editWidth(after); }
    GuardedText editHeight(const std::u16string &after) { return fields_.editHeight(after); }

    // The interval applies to an MBCS set of at most 256 characters; setChosenSetSize tells the
    // page how many the chosen set holds in the chosen encoding.
    void setChosenSetSize(int32_t charCount) { chosenSetSize_ = charCount; }
    bool intervalEnabled() const;
    const std::u16string &startText() const { return start_; }
    const std::u16string &endText() const { return end_; }
    GuardedText editStart(const std::u16string &after);  // hexadecimal digits only
    GuardedText editEnd(const std::u16string &after);    // hexadecimal digits only

    // The name and the number: FontFields' rules.
    bool nameEnabled() const { return fields_.nameEnabled(); }
    const std::u16string &name() const { return fields_.name(); }
    GuardedText editName(const std::u16string &after) { return fields_.editName(after); }
    const std::u16string &refusedNameCharacter() const { return fields_.refusedNameCharacter(); }
    static const std::vector<std::string> &numberEntries() { return FontFields::numberEntries(); }
    bool numberEnabled() const { return fields_.numberEnabled(); }
    const std::u16string &numberText() const { return fields_.numberText(); }
    GuardedText editNumber(const std::u16string &after) { return fields_.editNumber(after); }

    // Only the characters of a text file: for languages whose font command takes any subset.
    bool subsetOffered() const { return subsetOffered_; }
    bool subsetChosen() const { return subsetOffered_ && useSubset_; }
    void setUseSubset(bool on) { useSubset_ = on; }
    const std::filesystem::path &subsetFile() const { return subsetFile_; }
    void setSubsetFile(std::filesystem::path file) { subsetFile_ = std::move(file); }

    // What an action reads from the page, with the corrections shown in the fields afterwards:
    // the interval (an end below the start puts the start back to the set's first code); the
    // cell (in proportional pitch the measured one; a value outside 1 to 200 becomes 16); the
    // number (outside 0 to 99 it becomes 0); the name (an empty one becomes the language's).
    CodeInterval takeInterval(uint8_t firstCode);
    fonts::CellSize takeCell(const std::optional<fonts::CellSize> &measured);
    int takeNumber() { return fields_.takeNumber(); }
    std::u16string fontName() const { return fields_.fontName(); }

private:
    fonts::BitmapFontCapabilities prop_;
    std::string language_;
    fonts::CodeMode encoding_;
    bool fixedPitch_;
    FontFields fields_;
    int32_t chosenSetSize_ = 0;
    std::u16string start_ = u"20";
    std::u16string end_ = u"FF";
    bool subsetOffered_;
    bool useSubset_ = false;
    std::filesystem::path subsetFile_;
};

}  // namespace glyphmill
