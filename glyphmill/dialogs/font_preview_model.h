// The preview dialog (dialog 162) without its widgets: which page shows, which page buttons are
// enabled, and the page's picture: the glyphs of that page drawn by the font's own rasteriser,
// bit for bit those the printer gets, in the 16 x 16 grid.
#pragma once

#include <vector>

#include "fonts/preview_image.h"
#include "fonts/preview_pages.h"

namespace fonts {
class GlyphRasteriser;
}

namespace printing {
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

class FontPreview {
public:
    // The pages of the font's characters. The font and the rasteriser must outlive the preview,
    // and the rasteriser must be used by no other thread while a page is drawn. BitmapFontError
    // when the font has no characters.
    FontPreview(const printing::PreparedBitmapFont &font, fonts::GlyphRasteriser &rasteriser);

    PreviewPager &pager() { return pager_; }
    const std::vector<fonts::PreviewPage> &pages() const { return pages_; }

    // The picture of the current page: only its glyphs are drawn. BitmapFontError when the face
    // cannot draw one of them.
    fonts::MonoImage drawPage() const;

private:
    const printing::PreparedBitmapFont &font_;
    fonts::GlyphRasteriser &rasteriser_;
    std::vector<fonts::PreviewPage> pages_;
    PreviewPager pager_;
};

}  // namespace glyphmill
