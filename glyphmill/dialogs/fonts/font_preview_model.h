// The preview dialog (dialog 162) without its widgets: which page shows, which page buttons are
// enabled, and the page's picture in the 16 x 16 grid: the glyphs of a font being made drawn by
// its own rasteriser, or those of a font file as they are read from it, bit for bit those the
// printer gets.
#pragma once

#include <vector>

#include "fonts/glyph_block.h"
#include "fonts/preview_image.h"
#include "fonts/preview_pages.h"

namespace fonts {
class GlyphRasteriser;
}

namespace printer {
class FontToWrap;
class PreparedBitmapFont;
}

namespace glyphmill {

// The page buttons: first and previous are enabled except on the first page, next and last
// except on the last; a font of one page (at most 256 characters) disables all four.
class PreviewPager {
public:
    explicit PreviewPager(int pageCount);

    int page() const { return page_; }  // from 0
    int pageCount() const { return pageCount_; }

    bool canGoFirst() const { return page_ > 0; }
    bool canGoPrevious() const { return page_ > 0; }
    bool canGoNext() const { return page_ + 1 < pageCount_; }
    bool canGoLast() const { return page_ + 1 < pageCount_; }

    // Each does nothing where its button is disabled.
    void first();
    void previous();
    void next();
    void last();

private:
    int pageCount_;
    int page_ = 0;
};

// What the preview dialog shows: pages, the pager over them and the current page's picture.
class PagedPreview {
public:
    virtual ~PagedPreview() = default;

    PreviewPager &pager() { return pager_; }
    const std::vector<fonts::PreviewPage> &pages() const { return pages_; }

    // The picture of the current page. A std::runtime_error naming the cause when it cannot be
    // drawn; the dialog then shows drawFailureMessage() with that cause.
    virtual images::MonoImage drawPage() const = 0;
    virtual int drawFailureMessage() const = 0;

protected:
    explicit PagedPreview(std::vector<fonts::PreviewPage> pages);
    const fonts::PreviewPage &currentPage() const { return pages_.at(std::size_t(pager_.page())); }

private:
    std::vector<fonts::PreviewPage> pages_;
    PreviewPager pager_;
};

// A font being made.
class FontPreview : public PagedPreview {
public:
    // The pages of the font's characters. The font and the rasteriser must outlive the preview,
    // and the rasteriser must be used by no other thread while a page is drawn. When the whole
    // font has been drawn already, `drawn` (which must outlive the preview too) gives the pages
    // their glyphs instead. BitmapFontError when the font has no characters.
    FontPreview(const printer::PreparedBitmapFont &font, fonts::GlyphRasteriser &rasteriser,
                const fonts::GlyphBlock *drawn = nullptr);

    // Only the page's glyphs are drawn. BitmapFontError when the face cannot draw one of them.
    images::MonoImage drawPage() const override;
    int drawFailureMessage() const override;  // 613

private:
    const printer::PreparedBitmapFont &font_;
    fonts::GlyphRasteriser &rasteriser_;
    const fonts::GlyphBlock *drawn_;
};

// A font file read for wrapping: the pages of its set, or without an encoding its glyphs in file
// order, 256 a page; each glyph as the file holds it.
class FontFilePreview : public PagedPreview {
public:
    // The font must outlive the preview. WrapError (100) when it has no characters.
    explicit FontFilePreview(const printer::FontToWrap &font);

    // WrapError (100) when the file's glyphs end before the page's.
    images::MonoImage drawPage() const override;
    int drawFailureMessage() const override;  // 100

private:
    const printer::FontToWrap &font_;
};

}  // namespace glyphmill
