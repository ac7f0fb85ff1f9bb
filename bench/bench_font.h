// The face and cell every case of the bitmap-font benchmark draws with: WenQuanYi Micro Hei,
// the shop's Chinese face, at the size that fills a 24-dot cell at 96 dpi.
#pragma once

#include "fonts/font_choice.h"

namespace bench {

constexpr int kCellDots = 24;

inline fonts::FontChoice BenchFontChoice() {
    fonts::FontChoice choice;
    choice.family = "WenQuanYi Micro Hei";
    choice.style = fonts::FontStyle::Regular;
    choice.points = 18;  // 96 dpi x 18 pt / 72 = 24 dots
    choice.dotsPerInch = 96;
    return choice;
}

}  // namespace bench
