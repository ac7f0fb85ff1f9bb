// Drawing a font's glyphs on a thread of its own, so that the window stays responsive and the
// user can follow the share drawn and cancel. The rasteriser is the worker's alone until the
// task has finished.
#pragma once

#include <atomic>
#include <cstddef>
#include <exception>
#include <optional>
#include <thread>

#include "fonts/glyph_block.h"

namespace fonts {
class GlyphRasteriser;
}

namespace printer {
class PreparedBitmapFont;
}

namespace glyphmill {

// What the glyphs are drawn for; the progress window is captioned by it.
enum class RenderPurpose { Save, Download };

class RenderTask {
public:
    // Starts drawing. The font and the rasteriser must outlive the task, and nothing else may
    // use the rasteriser before result() has returned or the task is destroyed.
    RenderTask(const printer::PreparedBitmapFont &font, fonts::GlyphRasteriser &rasteriser,
               RenderPurpose purpose = RenderPurpose::Save);
    // Cancels a task still running and waits for its worker.
    ~RenderTask();
    RenderTask(const RenderTask &) = delete;
    RenderTask &operator=(const RenderTask &) = delete;

    // The share of the glyphs drawn, 0 to 100. Any thread.
    int percent() const;
    // Whether the worker has ended, drawn or cancelled or failed. Any thread.
    bool finished() const { return finished_.load(std::memory_order_acquire); }
    // Asks the worker to stop; it stops within a hundredth of the glyphs. Any thread.
    void cancel() { cancelled_ = true; }
    bool cancelled() const { return cancelled_; }
    RenderPurpose purpose() const { return purpose_; }

    // Waits for the worker. The glyph block; nothing when the task was cancelled, even if the
    // worker had drawn every glyph by then. Rethrows what the drawing threw (BitmapFontError,
    // std::bad_alloc). Call it once.
    std::optional<fonts::GlyphBlock> result();
    // After result(): which glyphs the cell cut and which characters the face lacks.
    const fonts::GlyphFit &fit() const { return fit_; }

private:
    void run(const printer::PreparedBitmapFont &font, fonts::GlyphRasteriser &rasteriser);

    const std::size_t total_;
    const RenderPurpose purpose_;
    std::atomic<std::size_t> drawn_{0};
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> finished_{false};
    // Written by the worker before it sets finished_; read after the join.
    std::optional<fonts::GlyphBlock> glyphs_;
    fonts::GlyphFit fit_;
    std::exception_ptr error_;
    std::thread worker_;  // last: it starts once everything it uses exists
};

}  // namespace glyphmill
