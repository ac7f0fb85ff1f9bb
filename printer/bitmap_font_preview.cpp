#include "printer/bitmap_font_preview.h"

#include <cstddef>
#include <span>

#include "fonts/font_error.h"
#include "printer/bitmap_font.h"

namespace printing {
namespace {

int glyphWidth(const PreparedBitmapFont &font, int32_t index) {
    const FontSetting &setting = font.setting();
    return setting.fixedWidth == 1 ? setting.cellWidth : font.widths().widths[index];
}

std::size_t glyphBytes(const PreparedBitmapFont &font, int32_t index) {
    return (std::size_t(glyphWidth(font, index)) + 7) / 8 * std::size_t(font.setting().cellHeight);
}

}  // namespace

std::vector<fonts::PreviewPage> PreviewPages(const PreparedBitmapFont &font) {
    return fonts::SplitIntoPages(font.range(), font.mode());
}

fonts::MonoImage DrawPreviewPage(const PreparedBitmapFont &font, const fonts::GlyphBlock &glyphs,
                                 const fonts::PreviewPage &page) {
    std::size_t offset = 0;
    for (int32_t i = 0; i < page.firstIndex; ++i) offset += glyphBytes(font, i);
    std::vector<int> widths;
    std::size_t bytes = 0;
    for (int32_t i = page.firstIndex; i < page.firstIndex + page.count; ++i) {
        widths.push_back(glyphWidth(font, i));
        bytes += glyphBytes(font, i);
    }
    if (offset + bytes > glyphs.size())
        throw fonts::FontError("the glyph block ends before the glyphs of the preview page");
    const FontSetting &setting = font.setting();
    return fonts::DrawPreviewPage(std::span(glyphs).subspan(offset, bytes), widths, setting.cellWidth,
                                  setting.cellHeight);
}

}  // namespace printing
