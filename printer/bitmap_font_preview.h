// The preview of a bitmap font, rendered or read from a file: pages of 16 x 16 cells, each drawn
// from the very glyph bits that go to the printer. The dialogs show them; glyphmill-cli writes
// them out.
#pragma once

#include <vector>

#include "fonts/glyph_block.h"
#include "fonts/preview_image.h"
#include "fonts/preview_pages.h"

namespace printer {

class FontToWrap;
class PreparedBitmapFont;

// The pages of the font's characters (one per lead byte for a large MBCS set, 256 characters
// each otherwise). CharsetError as fonts::SplitIntoPages.
std::vector<fonts::PreviewPage> PreviewPages(const PreparedBitmapFont &font);

// One page with the glyphs of the font's glyph block, in cells of the font's cell size (in
// proportional pitch as wide as the widest advance). FontError when the block is shorter than
// the font's glyphs.
images::MonoImage DrawPreviewPage(const PreparedBitmapFont &font, const fonts::GlyphBlock &glyphs,
                                 const fonts::PreviewPage &page);

// The pages of a bitmap font file read for wrapping: of its chosen set, or without an encoding
// its glyphs in file order, 256 a page; each glyph from the file (a font image's through its
// index).
std::vector<fonts::PreviewPage> PreviewPages(const FontToWrap &font);
images::MonoImage DrawPreviewPage(const FontToWrap &font, const fonts::PreviewPage &page);

}  // namespace printer
