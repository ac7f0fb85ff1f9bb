#include "glyphmill/dialogs/fonts/glyph_fit_advice.h"

#include <algorithm>
#include <cmath>

#include "fonts/cell_bitmap.h"
#include "fonts/font_choice.h"
#include "fonts/font_error.h"

namespace glyphmill {
namespace {

constexpr int kLargestCell = 200;

// Whether every character draws uncut in the font's cell with the face at `points`.
bool HoldsAt(const PreparedFont &prepared, double points, const std::vector<char32_t> &characters) {
    fonts::FontChoice choice = prepared.choice;
    choice.points = points;
    const std::unique_ptr<fonts::GlyphRasteriser> face = prepared.openFont(choice);
    const FontSetting &setting = prepared.font->setting();
    fonts::CellBitmap cell;
    for (const char32_t character : characters) {
        const int width = IsFixedPitch(setting) ? setting.cellWidth : face->advance(character);
        cell.reset(std::max(1, width), setting.cellHeight);
        if (face->draw(character, cell).cut()) return false;
    }
    return true;
}

// The entry of the size list nearest the chosen size (the smaller of two as near) at which the
// cut characters, and then all the font's characters, draw uncut in the cell. A smaller size
// leaves room at the bottom and right; a larger one raises the cell's top, the face's ascent.
std::optional<std::string> SizeThatHolds(const PreparedFont &prepared, const std::vector<char32_t> &cut) {
    std::vector<fonts::SizeEntry> sizes;
    for (const fonts::SizeEntry &entry : fonts::SizeEntries(true))
        if (entry.points != prepared.choice.points) sizes.push_back(entry);
    const double chosen = prepared.choice.points;
    std::stable_sort(sizes.begin(), sizes.end(), [chosen](const fonts::SizeEntry &a, const fonts::SizeEntry &b) {
        return std::abs(a.points - chosen) < std::abs(b.points - chosen);
    });
    std::vector<char32_t> all;
    for (const char32_t character : prepared.font->characters())
        if (character != fonts::kNoCharacter) all.push_back(character);
    for (const fonts::SizeEntry &entry : sizes)
        if (HoldsAt(prepared, entry.points, cut) && HoldsAt(prepared, entry.points, all)) return std::string(entry.text);
    return std::nullopt;
}

std::string Count(std::size_t n, const char *one, const char *many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

FitAdvice AdviseFit(const fonts::GlyphFit &fit, const PreparedFont &prepared) {
    FitAdvice advice;
    const FontSetting &setting = prepared.font->setting();
    advice.cellWidth = setting.cellWidth;
    advice.cellHeight = setting.cellHeight;
    advice.cut = fit.cut.size();
    advice.missing = fit.missing.size();
    if (fit.cut.empty()) return advice;

    const fonts::DrawnGlyph &reach = fit.reach;
    const bool widthHolds = IsFixedPitch(setting) || reach.beyondRight == 0;
    if (reach.beyondLeft == 0 && reach.beyondTop == 0 && widthHolds) {
        const fonts::CellSize cell{setting.cellWidth + reach.beyondRight, setting.cellHeight + reach.beyondBottom};
        if (cell.width <= kLargestCell && cell.height <= kLargestCell) advice.cell = cell;
    }
    try {
        if (prepared.openFont) advice.size = SizeThatHolds(prepared, fit.cut);
    } catch (const fonts::FontError &) {
        // A smaller size that cannot be opened leaves the counts without a size to offer.
    }
    return advice;
}

std::string DescribeFit(const FitAdvice &advice) {
    std::string text;
    if (advice.cut > 0) {
        text = Count(advice.cut, "glyph is", "glyphs are") + " cut by the " + std::to_string(advice.cellWidth) + " x " +
               std::to_string(advice.cellHeight) + " cell";
        std::string holds;
        if (advice.size) holds = "a size of " + *advice.size + " points";
        if (advice.cell)
            holds += (holds.empty() ? "a cell of " : " or a cell of ") + std::to_string(advice.cell->width) + " x " +
                     std::to_string(advice.cell->height);
        text += holds.empty() ? "." : ": " + holds + (advice.cut == 1 ? " holds it." : " holds them.");
    }
    if (advice.missing > 0) {
        text += (text.empty() ? "" : " ") + Count(advice.missing, "character is", "characters are") +
                " not in the face and " + (advice.missing == 1 ? "shows as its" : "show as its") +
                " empty box: choose a face that has " + (advice.missing == 1 ? "it." : "them.");
    }
    return text;
}

}  // namespace glyphmill
