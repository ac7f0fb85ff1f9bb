// The glyph rasteriser on FreeType: installed outline fonts drawn in one bit per dot, hinted for
// monochrome output and measured like the desktop's text metrics (fonts/text_metrics.h).
#pragma once

#include <memory>

#include "fonts/font_choice.h"
#include "fonts/glyph_rasteriser.h"
#include "fonts/installed_fonts.h"

namespace fonts {

struct RasterRequest {
    FontFace face;        // the file, and the styles to imitate
    int pixelHeight = 0;  // the cell height the face's ascent and descent fill, 1 to kMaxPixelHeight
    bool underline = false;
    bool strikeout = false;
};

// Opens the face for one run. Glyphs are hinted by the face's own hints (never autohinted) for
// monochrome output; a synthetic bold widens each glyph by ppem / 24 dots (at least one) and its
// advance by one, a synthetic italic leans it by a quarter of its height. Throws FontError naming the file when it
// cannot be opened, is not scalable, or cannot be set to the size.
std::unique_ptr<GlyphRasteriser> OpenFreeTypeRasteriser(const RasterRequest &request);

// Resolves the choice's family and style among the installed fonts and opens it at the choice's
// pixel height, with its underline and strikeout. Throws FontError as ResolveInstalledFace,
// FontChoice::pixelHeight and OpenFreeTypeRasteriser do.
std::unique_ptr<GlyphRasteriser> OpenInstalledFont(const FontChoice &choice);

}  // namespace fonts
