// The font page of the bitmap-font generation dialog (dialog 107): the installed face, its style
// and size, underline and strikeout, and the character set the font is made for (the group and
// the set within it, listed from Setting.xml). Its widget only binds controls to it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "fonts/font_choice.h"
#include "fonts/preview_image.h"
#include "glyphmill/dialogs/fonts/charset_choice.h"
#include "fonts/bitmap_font_capabilities.h"
#include "kdx/module_abi.h"

namespace fonts {
class GlyphRasteriser;
}

namespace glyphmill {

class FontPageModel {
public:
    // faces: the installed families (fonts::InstalledFamilies()); the size list holds the
    // Chinese size names unless the interface is English; dotsPerInch turns points into dots
    // as the screen does. The group list follows the language's fonts::BitmapFontCapabilities, the set lists come
    // from settingFile; the first group and its first set are selected.
    FontPageModel(std::vector<std::string> faces, bool englishInterface, int dotsPerInch, const fonts::BitmapFontCapabilities &prop,
                  std::filesystem::path settingFile);

    const std::vector<std::string> &faces() const { return faces_; }
    std::size_t face() const { return face_; }
    void selectFace(std::size_t index);  // an index outside the list is ignored
    // A new dialog starts on the desktop's sans-serif family when it is installed, rather than
    // on whatever sorts first.
    void selectPreferredFace(const std::string &desktopSans);
    // Typed text selects the entry it names exactly (the search for it ignores ASCII case, the
    // final comparison does not), otherwise entry 0. Returns the entry now selected.
    std::size_t takeTypedFace(std::string_view typed);

    fonts::FontStyle style() const { return style_; }
    void selectStyle(int index);  // 0 regular, 1 bold, 2 italic, 3 bold italic; others ignored

    const std::vector<std::string> &sizes() const { return sizes_; }
    std::size_t size() const { return size_; }
    void selectSize(std::size_t index);  // an index outside the list is ignored
    // Typed text selects the entry with that text, otherwise entry 0 ("8").
    std::size_t takeTypedSize(std::string_view typed);
    double points() const;

    bool underline() const { return underline_; }
    bool strikeout() const { return strikeout_; }
    void setUnderline(bool on) { underline_ = on; }
    void setStrikeout(bool on) { strikeout_ = on; }

    const std::vector<std::string> &groups() const { return charsets_.groups(); }
    int group() const { return charsets_.group(); }
    // Selects the group and lists its character sets anew, selecting the first. When
    // Setting.xml cannot give the list, the list stays empty and charsetProblem() says why.
    void selectGroup(int index) { charsets_.selectGroup(index); }
    const std::vector<std::string> &charsets() const { return charsets_.charsets(); }
    int charset() const { return charsets_.charset(); }
    // An index outside the list is ignored.
    void selectCharset(int index) { charsets_.selectCharset(index); }
    // Why the set list of the group is empty; empty when it is not.
    const std::string &charsetProblem() const { return charsets_.problem(); }

    // The face, style, size and lines the page chooses. FontError when no font is installed.
    fonts::FontChoice choice() const;

private:
    std::vector<std::string> faces_;
    std::size_t face_ = 0;
    fonts::FontStyle style_ = fonts::FontStyle::Regular;
    bool english_;
    int dotsPerInch_;
    std::vector<std::string> sizes_;
    std::size_t size_ = 0;
    bool underline_ = false;
    bool strikeout_ = false;
    CharsetChoice charsets_;
};

// The sample of the page: text drawn by the rasteriser side by side, each character as wide as
// its advance and the face's height high, exactly as the printer's glyphs are drawn.
images::MonoImage DrawSample(fonts::GlyphRasteriser &rasteriser, std::u32string_view text);

}  // namespace glyphmill
