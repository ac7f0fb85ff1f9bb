// A rasteriser for tests: a font of chosen metrics and advances that draws a known pattern, so
// that what the glyph-block code does with the cells (order, width, clipping, packing) can be
// checked dot by dot.
#pragma once

#include <cstddef>
#include <functional>
#include <unordered_map>
#include <unordered_set>

#include "fonts/glyph_rasteriser.h"

namespace fonts {

class FakeRasteriser final : public GlyphRasteriser {
public:
    // A face of the given ascent and descent (ppem = their sum) whose characters all advance by
    // defaultAdvance dots unless setAdvance says otherwise.
    FakeRasteriser(int ascent, int descent, int defaultAdvance);

    void setAdvance(char32_t character, int dots) { advances_[character] = dots; }
    // Draws the character as the face's missing-character glyph would be: the same pattern,
    // reported as missing.
    void setMissing(char32_t character) { missing_.insert(character); }

    // Called before each character is drawn, with the number drawn so far.
    void onDraw(std::function<void(std::size_t drawn)> hook) { onDraw_ = std::move(hook); }

    std::size_t drawnCount() const { return drawn_; }

    // Whether the glyph of the character inks the dot (x, y) of an unclipped cell: dots of the
    // box [0, advance) × [0, ascent + descent) on the diagonals where (x + 2y + character) % 5 is
    // 0, so that every character, row and column looks different.
    bool inks(char32_t character, int x, int y) const;

    TextMetrics metrics() const override { return metrics_; }
    int advance(char32_t character) override;
    DrawnGlyph draw(char32_t character, CellBitmap &cell) override;

private:
    TextMetrics metrics_;
    int defaultAdvance_;
    std::unordered_map<char32_t, int> advances_;
    std::unordered_set<char32_t> missing_;
    std::function<void(std::size_t)> onDraw_;
    std::size_t drawn_ = 0;
};

}  // namespace fonts
