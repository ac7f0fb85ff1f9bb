/*
 * Splits a prepared bitmap font's characters into preview pages, tracks the shown page with a
 * pager, and draws the current page by rendering only that page's characters with the font's
 * rasteriser. Errors from the character-set and font layers are rethrown as BitmapFontError.
 */
#include "glyphmill/dialogs/font_preview_model.h"

#include <algorithm>
#include <memory>
#include <span>

#include "fonts/charset_error.h"
#include "fonts/font_error.h"
#include "fonts/glyph_block.h"
#include "printer/bitmap_font.h"

namespace glyphmill {
namespace {

std::vector<fonts::PreviewPage> pagesOf(const printing::PreparedBitmapFont &font) {
    try {
        return fonts::SplitIntoPages(font.range(), font.mode());
    } catch (const fonts::CharsetError &error) {
        // Rethrown so that callers of the preview catch one error type.
        throw printing::BitmapFontError(error.what());
    }
}

}  // namespace

// At least one page, so last() never sets a negative page, even for a count of 0.
PreviewPager::PreviewPager(int pageCount) : pageCount_(std::max(1, pageCount)) {}

void PreviewPager::first() { page_ = 0; }

void PreviewPager::previous() {
    if (canGoPrevious()) --page_;
}

void PreviewPager::next() {
    if (canGoNext()) ++page_;
}

void PreviewPager::last() { page_ = pageCount_ - 1; }

FontPreview::FontPreview(const printing::PreparedBitmapFont &font, fonts::GlyphRasteriser &rasteriser)
    : font_(font), rasteriser_(rasteriser), pages_(pagesOf(font)), pager_(int(pages_.size())) {}

fonts::MonoImage FontPreview::drawPage() const {
    const fonts::PreviewPage &page = pages_.at(std::size_t(pager_.page()));
    const FontSetting &setting = font_.setting();
    const WidthTable &all = font_.widths();
    const std::size_t first = std::size_t(page.firstIndex);
    const std::size_t count = std::size_t(page.count);

    // The page's own width table: the advances of its characters from index 0, as the renderer
    // reads them.
    auto widths = std::make_unique<WidthTable>(all);
    // The full table is copied and the page's slice moved to its front: for a page with firstIndex
    // 256 and count 100, entries 256 to 355 become entries 0 to 99.
    std::copy_n(all.widths + first, count, widths->widths);
    std::vector<int> cellWidths;
    for (std::size_t k = 0; k < count; ++k)
        cellWidths.push_back(setting.fixedWidth == 1 ? setting.cellWidth : int(widths->widths[k]));

    const std::span<const char32_t> characters(font_.characters().data() + first, count);
    try {
        const std::optional<fonts::GlyphBlock> glyphs = fonts::RenderGlyphs(rasteriser_, characters, setting, *widths);
        return fonts::DrawPreviewPage(*glyphs, cellWidths, setting.cellWidth, setting.cellHeight);
    } catch (const fonts::FontError &error) {
        throw printing::BitmapFontError(error.what());
    }
}

}  // namespace glyphmill
