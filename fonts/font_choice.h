// What the font page of the bitmap-font dialog chooses, and the rules that turn the texts of its
// face and size combo boxes into a choice.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace fonts {

// The entries of the style combo box, in their order.
enum class FontStyle { Regular = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

bool IsBold(FontStyle style);
bool IsItalic(FontStyle style);

// The highest cell height a font may fill. Printer cells hold a few hundred dots at most, and a
// glyph drawn much larger only to be cut off would take hundreds of megabytes.
constexpr int kMaxPixelHeight = 4096;
// Sizes in points become dots at 96 per inch, whatever the screen: a printer's dots do not follow
// the desktop's scaling.
constexpr int kFontDotsPerInch = 96;

struct FontChoice {
    std::string family;  // an installed family, UTF-8
    FontStyle style = FontStyle::Regular;
    double points = 8;
    int dotsPerInch = kFontDotsPerInch;
    bool underline = false;
    bool strikeout = false;

    // The cell height in dots: the integer part of dotsPerInch × points / 72. Throws FontError
    // when that is below 1 (a size or resolution of 0 or less, or a size too small to show) or
    // above kMaxPixelHeight.
    int pixelHeight() const;
};

// One entry of the size combo box.
struct SizeEntry {
    std::string_view text;
    double points;
};

// The size both front ends start with, for the 16 x 16 cell they start with: at 12 points (16
// dots at 96 per inch) DejaVu Sans draws "ÀÉÇçÅ" whole. Smaller sizes lower the cell's top, the
// face's ascent, below the accents of capitals; 14 points run the cedilla past the bottom.
inline constexpr SizeEntry kDefaultSize{"12", 12};

// The size list: the 16 point sizes, then, unless the interface is English, the 16 Chinese size
// names ("初号" 42 ... "八号" 5).
std::span<const SizeEntry> SizeEntries(bool englishInterface);

// The entry that typed text selects: the entry whose text equals it, else entry 0 ("8").
std::size_t SizeEntryForText(std::string_view typed, bool englishInterface);

// The point size of the size combo box: its selected entry, or, without a selection, the entry
// the typed text selects. A selection outside the list counts as entry 0.
double ChosenPoints(std::optional<std::size_t> selection, std::string_view typed,
                    bool englishInterface);

// The face entry that typed text selects: the first entry that starts with the text (ASCII
// letters compared without case) is taken only when it equals the text exactly; otherwise entry
// 0. Throws FontError when there are no entries.
std::size_t FaceEntryForText(std::span<const std::string> entries, std::string_view typed);

}  // namespace fonts
