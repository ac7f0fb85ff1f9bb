/*
 * Draws preview pages of a bitmap font, generated or read for wrapping, from the glyph bytes the
 * printer receives. A page's glyphs are found in the block by summing the byte size of each
 * earlier glyph, then drawn by fonts::DrawPreviewPage with their widths and the font's cell; both
 * font kinds share one PageSource view of their setting and widths.
 */
#include "printer/bitmap_font_preview.h"

#include <cstddef>
#include <span>

#include "fonts/font_error.h"
#include "printer/bitmap_font.h"
#include "printer/bitmap_font_wrap.h"

namespace printer {
namespace {

// What a page needs of a font, made or read from a file: its setting and widths.
struct PageSource {
    const FontSetting &setting;
    const WidthTable &widths;
};

int glyphWidth(const PageSource &font, int32_t index) {
    return GlyphWidth(font.setting, font.widths, index);
}

std::size_t glyphBytes(const PageSource &font, int32_t index) {
    // Each glyph row is padded to whole bytes: a 12-dot glyph 24 dots high takes (12 + 7) / 8 = 2
    // bytes a row, 48 bytes in all.
    return (std::size_t(glyphWidth(font, index)) + 7) / 8 * std::size_t(font.setting.cellHeight);
}

images::MonoImage drawPage(const PageSource &font, std::span<const uint8_t> glyphs, const fonts::PreviewPage &page) {
    std::size_t offset = 0;
    // Widths come per index from GlyphWidth, so the page's offset is summed glyph by glyph rather
    // than multiplied.
    for (int32_t i = 0; i < page.firstIndex; ++i) offset += glyphBytes(font, i);
    std::vector<int> widths;
    std::size_t bytes = 0;
    for (int32_t i = page.firstIndex; i < page.firstIndex + page.count; ++i) {
        widths.push_back(glyphWidth(font, i));
        bytes += glyphBytes(font, i);
    }
    // Checked before subspan, which would otherwise reach past the block's end.
    if (offset + bytes > glyphs.size())
        throw fonts::FontError("the glyph block ends before the glyphs of the preview page");
    return fonts::DrawPreviewPage(glyphs.subspan(offset, bytes), widths, font.setting.cellWidth,
                                  font.setting.cellHeight);
}

}  // namespace

std::vector<fonts::PreviewPage> PreviewPages(const PreparedBitmapFont &font) {
    return fonts::SplitIntoPages(font.range(), font.mode());
}

images::MonoImage DrawPreviewPage(const PreparedBitmapFont &font, const fonts::GlyphBlock &glyphs,
                                 const fonts::PreviewPage &page) {
    return drawPage({font.setting(), font.widths()}, glyphs, page);
}

std::vector<fonts::PreviewPage> PreviewPages(const FontToWrap &font) {
    return fonts::SplitIntoPages(font.range(), font.mode());
}

images::MonoImage DrawPreviewPage(const FontToWrap &font, const fonts::PreviewPage &page) {
    return drawPage({font.setting(), font.widths()}, font.glyphs(), page);
}

}  // namespace printer
