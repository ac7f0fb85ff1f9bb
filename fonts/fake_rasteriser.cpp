#include "fonts/fake_rasteriser.h"

namespace fonts {

FakeRasteriser::FakeRasteriser(int ascent, int descent, int defaultAdvance)
    : defaultAdvance_(defaultAdvance) {
    metrics_.ascent = ascent;
    metrics_.descent = descent;
    metrics_.height = ascent + descent;
    metrics_.ppem = metrics_.height;
}

int FakeRasteriser::advance(char32_t character) {
    const auto found = advances_.find(character);
    return found == advances_.end() ? defaultAdvance_ : found->second;
}

bool FakeRasteriser::inks(char32_t character, int x, int y) const {
    const auto found = advances_.find(character);
    const int width = found == advances_.end() ? defaultAdvance_ : found->second;
    return x >= 0 && y >= 0 && x < width && y < metrics_.height &&
           (static_cast<unsigned long>(x + 2 * y) + character) % 5 == 0;
}

void FakeRasteriser::draw(char32_t character, CellBitmap &cell) {
    if (onDraw_) onDraw_(drawn_);
    ++drawn_;
    cell.clear();
    for (int y = 0; y < cell.height(); ++y) {
        for (int x = 0; x < cell.width(); ++x) {
            if (inks(character, x, y)) cell.setInk(x, y);
        }
    }
}

}  // namespace fonts
