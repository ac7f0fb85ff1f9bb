/*
 * Holds the font page's selections and turns them into a fonts::FontChoice. The face, style and
 * size setters ignore out-of-range input, so the stored indices stay usable. DrawSample renders a
 * line of text with a rasteriser for the page's sample picture.
 */
#include "glyphmill/dialogs/fonts/font_page_model.h"

#include <algorithm>

#include "fonts/cell_bitmap.h"
#include "fonts/font_error.h"
#include "fonts/glyph_rasteriser.h"
#include "fonts/bitmap_font_capabilities.h"

namespace glyphmill {

FontPageModel::FontPageModel(std::vector<std::string> faces, bool englishInterface, int dotsPerInch,
                             const fonts::BitmapFontCapabilities &prop, std::filesystem::path settingFile)
    : faces_(std::move(faces)),
      english_(englishInterface),
      dotsPerInch_(dotsPerInch),
      charsets_(prop, std::move(settingFile)) {
    for (const fonts::SizeEntry &entry : fonts::SizeEntries(english_)) sizes_.emplace_back(entry.text);
    // The default size is found by its text in this interface's size list, whose entries depend on
    // the language.
    size_ = fonts::SizeEntryForText(fonts::kDefaultSize.text, english_);
}

void FontPageModel::selectFace(std::size_t index) {
    if (index < faces_.size()) face_ = index;
}

void FontPageModel::selectPreferredFace(const std::string &desktopSans) {
    const auto preferred = std::find(faces_.begin(), faces_.end(), desktopSans);
    if (preferred != faces_.end()) selectFace(std::size_t(preferred - faces_.begin()));
}

std::size_t FontPageModel::takeTypedFace(std::string_view typed) {
    // With no faces installed, the index stays 0; choice() then throws rather than index the empty
    // list.
    if (!faces_.empty()) face_ = fonts::FaceEntryForText(faces_, typed);
    return face_;
}

void FontPageModel::selectStyle(int index) {
    // Only the four FontStyle values 0 to 3 are cast; any other value leaves the style as it was.
    if (index >= 0 && index <= 3) style_ = static_cast<fonts::FontStyle>(index);
}

void FontPageModel::selectSize(std::size_t index) {
    if (index < sizes_.size()) size_ = index;
}

std::size_t FontPageModel::takeTypedSize(std::string_view typed) {
    size_ = fonts::SizeEntryForText(typed, english_);
    return size_;
}

double FontPageModel::points() const { return fonts::ChosenPoints(size_, {}, english_); }

fonts::FontChoice FontPageModel::choice() const {
    fonts::FontChoice choice;
    if (faces_.empty()) throw fonts::FontError("no scalable fonts are installed");
    choice.family = faces_[face_];
    choice.style = style_;
    choice.points = points();
    choice.dotsPerInch = dotsPerInch_;
    choice.underline = underline_;
    choice.strikeout = strikeout_;
    return choice;
}

images::MonoImage DrawSample(fonts::GlyphRasteriser &rasteriser, std::u32string_view text) {
    std::vector<int> advances;
    // Each advance is at least 1, so every character gets a column. For example, advances 5, 0 and
    // 7 become 5, 1 and 7, giving a 13-dot-wide image, and the third character starts at left 6.
    for (char32_t c : text) advances.push_back(std::max(1, rasteriser.advance(c)));
    int width = 0;
    for (int advance : advances) width += advance;
    images::MonoImage image = images::MonoImage::blank(width, std::max(1, rasteriser.metrics().height));
    fonts::CellBitmap cell;
    int left = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Each cell is the character's advance wide and the full image height, so the glyphs sit
        // side by side from the same top row.
        cell.reset(advances[i], image.height);
        rasteriser.draw(text[i], cell);
        for (int y = 0; y < cell.height(); ++y)
            images::InkPackedRow(image.row(y), image.width, left, cell.packedRows().data() + std::size_t(y) * cell.rowBytes(), cell.width());
        left += advances[i];
    }
    return image;
}

}  // namespace glyphmill
