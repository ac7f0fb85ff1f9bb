// The anchor of the bitmap-font benchmark: FreeType alone drawing the same characters in
// monochrome at the same size, with nothing of ours around it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace bench {

// The face file and the pixels per em the rasteriser sets for the benchmark's cell.
struct FaceAtSize {
    std::filesystem::path file;
    int index = 0;
    int ppem = 0;
};

// Opens the face, sets the size and renders every character with FT_Load_Char(FT_LOAD_RENDER |
// FT_LOAD_TARGET_MONO | FT_LOAD_NO_AUTOHINT), reading each bitmap's bytes. Grid codes without
// a character (0) are skipped: no glyph is drawn for them on either side. Returns a sum of the
// bitmap bytes, so the reading cannot be left out. std::runtime_error when FreeType fails.
std::uint64_t RunPlainLoop(const FaceAtSize &face, std::span<const char32_t> characters);

}  // namespace bench
