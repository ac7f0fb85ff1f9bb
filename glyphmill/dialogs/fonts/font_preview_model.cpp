/*
 * Builds the preview pages of a font being made, or of a font file read for wrapping, and draws
 * the current page on demand. PagedPreview owns the page list and a PreviewPager holding the page
 * index. Each subclass turns its errors into the message it reports, 613 or 100, so the dialog
 * shows the right number.
 */
#include "glyphmill/dialogs/fonts/font_preview_model.h"

#include <algorithm>
#include <memory>
#include <span>

#include "fonts/charset_error.h"
#include "fonts/font_error.h"
#include "fonts/glyph_block.h"
#include "link/message_numbers.h"
#include "printer/bitmap_font.h"
#include "printer/bitmap_font_preview.h"
#include "printer/bitmap_font_wrap.h"

namespace glyphmill {
namespace {

std::vector<fonts::PreviewPage> pagesOf(const printer::PreparedBitmapFont &font) {
    try {
        return printer::PreviewPages(font);
    } catch (const fonts::CharsetError &error) {
        // A character set problem while paging becomes a BitmapFontError, reported with the
        // font-making message.
        throw printer::BitmapFontError(error.what());
    }
}

std::vector<fonts::PreviewPage> pagesOf(const printer::FontToWrap &font) {
    try {
        return printer::PreviewPages(font);
    } catch (const fonts::CharsetError &error) {
        throw printer::WrapError(messages::kNoFontSetForPreview, error.what());
    }
}

}  // namespace

// The count is at least 1, so last() never sets a negative page, and next stays disabled on an
// empty list.
PreviewPager::PreviewPager(int pageCount) : pageCount_(std::max(1, pageCount)) {}

void PreviewPager::first() { page_ = 0; }

void PreviewPager::previous() {
    if (canGoPrevious()) --page_;
}

void PreviewPager::next() {
    if (canGoNext()) ++page_;
}

void PreviewPager::last() { page_ = pageCount_ - 1; }

PagedPreview::PagedPreview(std::vector<fonts::PreviewPage> pages)
    : pages_(std::move(pages)), pager_(int(pages_.size())) {}

FontPreview::FontPreview(const printer::PreparedBitmapFont &font, fonts::GlyphRasteriser &rasteriser,
                         const fonts::GlyphBlock *drawn)
    : PagedPreview(pagesOf(font)), font_(font), rasteriser_(rasteriser), drawn_(drawn) {}

int FontPreview::drawFailureMessage() const { return messages::kFontNotMade; }

images::MonoImage FontPreview::drawPage() const {
    const fonts::PreviewPage &page = currentPage();
    // Glyphs already drawn for the whole font are reused, so nothing is drawn again.
    if (drawn_) return printer::DrawPreviewPage(font_, *drawn_, page);
    const FontSetting &setting = font_.setting();
    const WidthTable &all = font_.widths();
    const std::size_t first = std::size_t(page.firstIndex);
    const std::size_t count = std::size_t(page.count);

    // The page's own width table: the advances of its characters from index 0, as the renderer
    // reads them.
    auto widths = std::make_unique<WidthTable>(all);
    // The page's widths are moved to the start of the copy so that index k is the page's k-th
    // character. For a page with firstIndex 256 and count 256, widths 256 to 511 become 0 to 255.
    std::copy_n(all.widths + first, count, widths->widths);
    std::vector<int> cellWidths;
    for (std::size_t k = 0; k < count; ++k)
        cellWidths.push_back(GlyphWidth(setting, *widths, k));

    // Only this page's characters are rasterised, as a span into the font's character list.
    const std::span<const char32_t> characters(font_.characters().data() + first, count);
    try {
        const std::optional<fonts::GlyphBlock> glyphs = fonts::RenderGlyphs(rasteriser_, characters, setting, *widths);
        return fonts::DrawPreviewPage(*glyphs, cellWidths, setting.cellWidth, setting.cellHeight);
    } catch (const fonts::FontError &error) {
        throw printer::BitmapFontError(error.what());
    }
}

FontFilePreview::FontFilePreview(const printer::FontToWrap &font) : PagedPreview(pagesOf(font)), font_(font) {}

int FontFilePreview::drawFailureMessage() const { return messages::kNoFontSetForPreview; }

images::MonoImage FontFilePreview::drawPage() const {
    try {
        return printer::DrawPreviewPage(font_, currentPage());
    } catch (const fonts::FontError &error) {
        throw printer::WrapError(messages::kNoFontSetForPreview, error.what());
    }
}

}  // namespace glyphmill
