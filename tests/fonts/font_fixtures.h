// What the rasteriser tests compare against: glyphs drawn by FreeType alone, installed font
// files, a temporary folder, and a TrueType file stripped of its OS/2 table.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "fonts/cell_bitmap.h"

namespace fonts_test {

// A glyph as plain FreeType renders it in monochrome with the same load flags.
struct ReferenceGlyph {
    int left = 0;  // bitmap_left
    int top = 0;   // bitmap_top
    int width = 0;
    int rows = 0;
    int advance = 0;  // whole dots, rounded up
    std::vector<bool> ink;

    bool at(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < rows &&
               ink[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(x)];
    }
};

// Renders the character (or, with byGlyphIndex, the glyph of that index) at ppem.
ReferenceGlyph RenderReference(const std::filesystem::path &file, int faceIndex, int ppem,
                               char32_t character, bool byGlyphIndex = false);

// The cell the reference glyph makes when its baseline lies `ascent` rows below the top.
fonts::CellBitmap ReferenceCell(const ReferenceGlyph &glyph, int ascent, int width, int height);

// The file fontconfig holds for the family's regular face.
std::filesystem::path InstalledFile(const std::string &family);

// The cell as text, one line per row, '#' for ink, for readable failures.
std::string Picture(const fonts::CellBitmap &cell);

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;
    const std::filesystem::path &path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Copies a TrueType file without its OS/2 table and with the given hhea ascender and descender
// (font units, descender negative), so that only the face's own ascender and descender remain.
void WriteWithoutOs2(const std::filesystem::path &source, const std::filesystem::path &target,
                     int ascender, int descender);

}  // namespace fonts_test
