/*
 * Renders a run of Unicode characters into a one-bit Picture using FreeType. drawTrueType opens
 * the font from memory, sets the pixel size, and loads each glyph as a monochrome bitmap placed by
 * the pen position and the ascent. The picture's width is known only after every glyph is placed,
 * so the bits are copied afterwards into a picture whose height runs from ascent to descent.
 * Library and Face release their FreeType handles on every exit, including the throws.
 */
#include "tools/printer-emulator/truetype_text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <memory>

namespace emulator {
namespace {

struct Library {
    FT_Library handle = nullptr;
    ~Library() {
        if (handle) FT_Done_FreeType(handle);
    }
};

struct Face {
    FT_Face handle = nullptr;
    ~Face() {
        if (handle) FT_Done_Face(handle);
    }
};

// One rendered glyph: left and top are its dot offsets in the picture, and pitch is the bytes per
// bitmap row.
struct Placed {
    int64_t left = 0, top = 0;
    uint32_t width = 0, rows = 0;
    int pitch = 0;
    std::vector<uint8_t> bits;
};

}  // namespace

TrueTypeText drawTrueType(std::string_view font, const std::vector<uint32_t> &characters, Scale size) {
    Library library;
    if (FT_Init_FreeType(&library.handle) != 0) throw EmulatorError("FreeType cannot start");
    // Face is declared after library so it is destroyed first, freeing the face before FreeType
    // itself is shut down.
    Face face;
    if (FT_New_Memory_Face(library.handle, reinterpret_cast<const FT_Byte *>(font.data()), FT_Long(font.size()), 0,
                           &face.handle) != 0)
        throw EmulatorError("FreeType cannot read the font");
    if (size.across == 0 || size.down == 0 || size.across > 4096 || size.down > 4096 ||
        FT_Set_Pixel_Sizes(face.handle, size.across, size.down) != 0)
        throw EmulatorError("FreeType cannot draw the font at " + std::to_string(size.across) + " x " +
                            std::to_string(size.down) + " dots");
    // Metrics are in 26.6 fixed point and are rounded up to whole dots; an ascender of 700 gives
    // (700 + 63) >> 6 = 11.
    const int64_t ascent = (face.handle->size->metrics.ascender + 63) >> 6;
    // The descender is negative below the baseline, so it is negated before rounding.
    const int64_t descent = (-face.handle->size->metrics.descender + 63) >> 6;

    TrueTypeText text;
    std::vector<Placed> glyphs;
    int64_t pen = 0, right = 0;
    for (uint32_t character : characters) {
        const FT_UInt index = FT_Get_Char_Index(face.handle, character);
        // Glyph index 0 means the font has no glyph. Such characters are listed in missing and do
        // not move the pen.
        if (index == 0 || FT_Load_Glyph(face.handle, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) {
            text.missing.push_back(character);
            continue;
        }
        const FT_GlyphSlot slot = face.handle->glyph;
        const FT_Bitmap &bitmap = slot->bitmap;
        // Subtracting bitmap_top from the ascent puts the baseline at row `ascent` of the picture.
        Placed placed{pen + slot->bitmap_left, ascent - slot->bitmap_top, bitmap.width, bitmap.rows, bitmap.pitch, {}};
        // Glyphs without a monochrome buffer, such as a space, are not drawn but still advance the
        // pen below.
        if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO && bitmap.buffer && bitmap.pitch > 0) {
            placed.bits.assign(bitmap.buffer, bitmap.buffer + size_t(bitmap.pitch) * bitmap.rows);
            right = std::max(right, placed.left + int64_t(placed.width));
            glyphs.push_back(std::move(placed));
        }
        // The advance is rounded to the nearest dot: 640 + 32 >> 6 is 10.
        pen += (slot->advance.x + 32) >> 6;
    }
    // The width covers both where the pen ends and any glyph overhanging past it.
    const int64_t width = std::max(pen, right);
    text.picture = Picture(uint32_t(std::clamp<int64_t>(width, 0, 65535)), uint32_t(std::clamp<int64_t>(ascent + descent, 0, 65535)));
    for (const Placed &glyph : glyphs)
        for (uint32_t y = 0; y < glyph.rows; ++y)
            for (uint32_t x = 0; x < glyph.width; ++x)
                if (glyph.bits[size_t(y) * size_t(glyph.pitch) + x / 8] & (0x80 >> (x % 8))) {
                    const int64_t dotX = glyph.left + x, dotY = glyph.top + y;
                    // Dots at negative positions, from glyphs reaching left of the start or above
                    // the ascent, are dropped.
                    if (dotX >= 0 && dotY >= 0) text.picture.set(uint32_t(dotX), uint32_t(dotY));
                }
    return text;
}

}  // namespace emulator
