// The bitmap-font generation dialog (dialog 141) without its widgets: its two pages, the steps
// every action starts with (read both pages, build the chosen set's code range, correct the
// fields, open and measure the font) and where Tab moves the focus.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fonts/glyph_rasteriser.h"
#include "glyphmill/dialogs/fonts/font_page_model.h"
#include "glyphmill/dialogs/fonts/save_page_model.h"
#include "fonts/bitmap_font_capabilities.h"
#include "kdx/module_abi.h"
#include "printer/bitmap_font.h"

namespace glyphmill {

// Opens the chosen face at the chosen size (fonts::OpenInstalledFont in the program; tests may
// hand out other rasterisers). Throws fonts::FontError with the cause.
using RasteriserFactory = std::function<std::unique_ptr<fonts::GlyphRasteriser>(const fonts::FontChoice &)>;

// A font measured and ready to draw, with the face that measured it: its glyphs must be drawn
// by that same rasteriser.
struct PreparedFont {
    printer::BitmapFontRequest request;
    std::string setName;  // the chosen set as the lists name it
    std::unique_ptr<fonts::GlyphRasteriser> rasteriser;
    std::unique_ptr<printer::PreparedBitmapFont> font;
    // The face as chosen and how it opens, to try other sizes when glyphs do not fit.
    fonts::FontChoice choice;
    RasteriserFactory openFont;
};

class FontGenerationModel {
public:
    FontGenerationModel(const fonts::BitmapFontCapabilities &prop, const std::string &language, const std::filesystem::path &settingFile,
                        std::vector<std::string> faces, bool englishInterface, int dotsPerInch);

    FontPageModel &fontPage() { return fontPage_; }
    SavePageModel &savePage() { return savePage_; }
    const fonts::BitmapFontCapabilities &properties() const { return prop_; }
    const std::string &language() const { return language_; }
    const std::filesystem::path &settingFile() const { return settingFile_; }

    // Tells the save page how many characters the chosen set holds in the chosen encoding, which
    // decides whether its interval applies. Call it when the group, the set or the encoding
    // changes.
    void chosenSetChanged();

    // The steps every action starts with: the chosen set's code range, the interval, number and
    // name read from the save page with their corrections written back, the font opened and
    // measured (in proportional pitch the measured cell goes into the width and height fields)
    // and the cell set. Throws printer::BitmapFontError naming the cause (no set chosen, an
    // interval or subset text without characters of the set, a face that cannot be opened).
    PreparedFont prepare(const RasteriserFactory &openFont);

    // What the two pages ask for, before the font is opened; prepare() uses it.
    printer::BitmapFontRequest request();

private:
    fonts::BitmapFontCapabilities prop_;
    std::string language_;
    std::filesystem::path settingFile_;
    FontPageModel fontPage_;
    SavePageModel savePage_;
};

// Where Tab moves the focus from `control` of dialog `dialog` (the font page 107, the save page
// 137 or the dialog's own buttons 141) while the page `visiblePage` (107 or 137) shows; 0 when
// the usual order applies. From the character-set list and from the name and number fields
// Tab goes to the preview button; from the download button into the visible page: the face on
// the font page, the checked encoding on the save page.
int TabTarget(int dialog, int control, int visiblePage, fonts::CodeMode encoding);

}  // namespace glyphmill
