/*
 * Runs the glyph drawing on a worker thread that the constructor starts. The worker reports
 * progress through drawn_ and checks cancelled_ in the drawing callback. result() joins the worker
 * and then hands back the block, rethrows the caught exception, or returns nothing after a cancel.
 */
#include "glyphmill/dialogs/fonts/render_task.h"

#include "printer/bitmap_font.h"

namespace glyphmill {

RenderTask::RenderTask(const printer::PreparedBitmapFont &font, fonts::GlyphRasteriser &rasteriser,
                       RenderPurpose purpose)
    : total_(font.characters().size()), purpose_(purpose), worker_([this, &font, &rasteriser] { run(font, rasteriser); }) {}

RenderTask::~RenderTask() {
    cancel();
    if (worker_.joinable()) worker_.join();
}

void RenderTask::run(const printer::PreparedBitmapFont &font, fonts::GlyphRasteriser &rasteriser) {
    try {
        // The callback records how many glyphs are drawn. Once cancel() has been called it returns
        // false, which is how the drawing is asked to stop.
        glyphs_ = printer::RenderBitmapFont(font, rasteriser, [this](std::size_t done, std::size_t) {
            drawn_ = done;
            return !cancelled_;
        }, &fit_);
    } catch (...) {
        error_ = std::current_exception();
    }
    // The release store pairs with the acquire load in finished(), so a thread that sees true also
    // sees what the worker wrote before it.
    finished_.store(true, std::memory_order_release);
}

// A font with no characters counts as complete. Otherwise 3 of 8 glyphs gives 300 / 8 = 37.
int RenderTask::percent() const { return total_ == 0 ? 100 : int(drawn_ * 100 / total_); }

std::optional<fonts::GlyphBlock> RenderTask::result() {
    if (worker_.joinable()) worker_.join();
    if (error_) std::rethrow_exception(error_);
    if (cancelled_) return std::nullopt;
    return std::move(glyphs_);
}

}  // namespace glyphmill
