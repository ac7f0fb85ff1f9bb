// The fields both bitmap-font dialogs share, the save page of the generation dialog and the
// property dialog of a font file: the cell's width and height, the font's name and its number.
// Every edit goes through here and keeps only what the field's typing rule lets in; the value
// rules are those of bitmap_font_rules.h.
#pragma once

#include <string>
#include <vector>

#include "fonts/glyph_block.h"
#include "glyphmill/dialogs/edit_guard.h"
#include "fonts/bitmap_font_capabilities.h"
#include "kdx/module_abi.h"

namespace glyphmill {

class FontFields {
public:
    // A 16 x 16 cell, the language's name ("a", "A00" for KDXA or "FONT") and number 0.
    FontFields(const fonts::BitmapFontCapabilities &prop, std::string language);

    // The entries of the width and height lists: "1" to "200".
    static const std::vector<std::string> &cellEntries();
    const std::u16string &widthText() const { return width_; }
    const std::u16string &heightText() const { return height_; }
    GuardedText editWidth(const std::u16string &after);   // digits only
    GuardedText editHeight(const std::u16string &after);  // digits only
    // Shows a cell that comes from elsewhere (a measured font, a font file's own).
    void showCell(fonts::CellSize cell);
    // The cell as the fields give it, a value outside 1 to 200 read as 16; the fields show it
    // afterwards.
    fonts::CellSize takeCell();

    // KDXA names its fonts after their number: the name cannot be typed and follows the number.
    bool nameEnabled() const;
    const std::u16string &name() const { return name_; }
    // Keeps what the name rule lets in: the language's length (and, for one-letter names, a to
    // z only), and no character a printer's name field cannot carry.
    GuardedText editName(const std::u16string &after);
    // The character the last edit of the name was cut at because no name may hold it (not for
    // want of room); empty when there was none.
    const std::u16string &refusedNameCharacter() const { return refused_; }

    // The entries of the number list: "0" to "99"; the list is enabled only for languages that
    // number their fonts.
    static const std::vector<std::string> &numberEntries();
    bool numberEnabled() const;
    const std::u16string &numberText() const { return number_; }
    GuardedText editNumber(const std::u16string &after);  // digits only
    // The number, outside 0 to 99 read as 0; the field shows it afterwards.
    int takeNumber();

    // The name the font gets: an empty one becomes the language's, KDXA's follows the number.
    std::u16string fontName() const;

private:
    fonts::BitmapFontCapabilities prop_;
    std::string language_;
    std::u16string width_ = u"16";
    std::u16string height_ = u"16";
    std::u16string name_;
    std::u16string refused_;
    std::u16string number_ = u"0";
};

}  // namespace glyphmill
