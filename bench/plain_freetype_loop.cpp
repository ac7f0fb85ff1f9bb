/*
 * Renders every character with bare FreeType calls. It opens a library and a face, sets the pixel
 * size, and loads each character as a monochrome bitmap without the autohinter. The bitmap bytes
 * are summed into one total. The handles sit in unique_ptrs, with the face declared after the
 * library, so both are released on a throw and the face goes first.
 */
#include "bench/plain_freetype_loop.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

namespace bench {
namespace {

struct LibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};

// Any non-zero FreeType error throws, naming the step and the error number.
void Check(FT_Error error, const std::string &what) {
    if (error) throw std::runtime_error("FreeType cannot " + what + " (error " + std::to_string(error) + ")");
}

std::uint64_t BitmapSum(const FT_Bitmap &bitmap) {
    // Pitch is negative for bitmaps stored bottom row first, hence the absolute value; pitch -4
    // over 10 rows gives 40 bytes.
    const std::size_t bytes = static_cast<std::size_t>(std::abs(bitmap.pitch)) * bitmap.rows;
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < bytes; ++i) sum += bitmap.buffer[i];
    return sum;
}

}  // namespace

std::uint64_t RunPlainLoop(const FaceAtSize &face, std::span<const char32_t> characters) {
    FT_Library rawLibrary = nullptr;
    Check(FT_Init_FreeType(&rawLibrary), "start");
    const std::unique_ptr<FT_LibraryRec_, LibraryDeleter> library(rawLibrary);
    FT_Face rawFace = nullptr;
    Check(FT_New_Face(rawLibrary, face.file.c_str(), face.index, &rawFace), "open " + face.file.string());
    const std::unique_ptr<FT_FaceRec_, FaceDeleter> opened(rawFace);
    Check(FT_Set_Pixel_Sizes(rawFace, 0, static_cast<FT_UInt>(face.ppem)), "set the size");

    const FT_Int32 flags = FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_NO_AUTOHINT;
    std::uint64_t sum = 0;
    for (const char32_t character : characters) {
        if (character == 0) continue;
        Check(FT_Load_Char(rawFace, character, flags), "draw U+" + std::to_string(character));
        sum += BitmapSum(rawFace->glyph->bitmap);
    }
    return sum;
}

}  // namespace bench
