/*
 * Times one bitmap-font generation in three stages. RunOurGeneration takes the Asia path when the
 * list's asiaPosition is non-negative, otherwise the whole-plane path. Both paths start a
 * StageClock before opening the installed face, so preparation includes opening it, and take a lap
 * after preparation, after rendering and after stream building. Finish then checks the stream and
 * stores it after the last lap, so that work falls outside the stage times.
 */
#include "bench/our_generation.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "bench/bench_font.h"
#include "fonts/character_walk.h"
#include "fonts/freetype_rasteriser.h"
#include "fonts/glyph_block.h"
#include "printer/bitmap_font.h"
#include "printer/module_front.h"

namespace bench {
namespace {

// The time from the last lap (or the start) to now, lap by lap.
class StageClock {
public:
    // Returns the time since the previous lap, or since construction on the first call, and
    // restarts the count from now.
    Seconds lap() {
        const auto now = std::chrono::steady_clock::now();
        const Seconds stage = now - last_;
        last_ = now;
        return stage;
    }

private:
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

void Finish(GenerationRun &run, const fonts::GlyphBlock &glyphs,
            platform::Result<std::vector<std::uint8_t>> stream) {
    // A failed stream throws with the module's cause.
    if (!stream) throw std::runtime_error("the module builds no stream: " + stream.cause());
    run.glyphBytes = glyphs.size();
    // The Result is moved into the optional so the caller can read the bytes through streamBytes
    // after timing.
    run.output.emplace(std::move(stream));
}

GenerationRun AsiaSet(const CharacterList &list, const BenchLanguage &language,
                      const std::filesystem::path &settingFile) {
    printer::BitmapFontRequest request;
    request.group = fonts::kAsiaGroup;
    request.set = list.asiaPosition;
    request.encoding = list.mode;
    request.fixedPitch = true;
    request.name = u"A01";
    request.fontId = 1;

    GenerationRun run;
    StageClock clock;
    const auto rasteriser = fonts::OpenInstalledFont(BenchFontChoice());
    const auto font = printer::PrepareBitmapFont(request, language.prop, language.module->name(), settingFile,
                                                  *rasteriser);
    // The cell is set to a square of kCellDots before the prepare lap, so it counts as
    // preparation.
    font->setCell(kCellDots, kCellDots);
    run.prepare = clock.lap();
    const std::optional<fonts::GlyphBlock> glyphs = printer::RenderBitmapFont(*font, *rasteriser);
    run.render = clock.lap();
    auto stream = printer::BitmapFontStream(*language.module, *font, *glyphs, printer::Memory::Flash);
    run.stream = clock.lap();
    Finish(run, *glyphs, std::move(stream));
    return run;
}

GenerationRun WholePlane(const CharacterList &list, const BenchLanguage &language,
                         const std::filesystem::path &settingFile) {
    // Value-initialised first so unset fields are zero. The settings then mirror the Asia request:
    // fixed width, a square cell of kCellDots and flash memory.
    FontSetting setting{};
    setting.encoding = static_cast<std::uint8_t>(list.mode);
    setting.fixedWidth = 1;
    setting.cellWidth = kCellDots;
    setting.cellHeight = kCellDots;
    setting.fontName = u"FONT";
    setting.memory = static_cast<std::uint8_t>(printer::Memory::Flash);

    GenerationRun run;
    StageClock clock;
    const auto rasteriser = fonts::OpenInstalledFont(BenchFontChoice());
    const CodeRange range = ListRange(list, language.prop, settingFile);
    // The characters come from the list's code range and encoding. They are measured into the
    // width table, which both the render and the module front then read.
    const std::vector<char32_t> characters = fonts::UnicodeCharacters(range, list.mode);
    const auto widths = std::make_unique<WidthTable>();
    fonts::MeasureGlyphs(*rasteriser, characters, true, *widths);
    run.prepare = clock.lap();
    const std::optional<fonts::GlyphBlock> glyphs = fonts::RenderGlyphs(*rasteriser, characters, setting, *widths);
    run.render = clock.lap();
    auto stream = printer::ModuleFront(*language.module).bitmapFontStream(range, setting, *widths, *glyphs);
    run.stream = clock.lap();
    Finish(run, *glyphs, std::move(stream));
    return run;
}

}  // namespace

GenerationRun RunOurGeneration(const CharacterList &list, const BenchLanguage &language,
                               const std::filesystem::path &settingFile) {
    return list.asiaPosition >= 0 ? AsiaSet(list, language, settingFile) : WholePlane(list, language, settingFile);
}

}  // namespace bench
