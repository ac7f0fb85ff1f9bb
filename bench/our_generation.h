// Our whole bitmap-font generation of a character list, as the generation dialog runs it: open
// the installed face, build and measure the code range, render and pack the glyphs, and have
// the language module wrap them into its download stream.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "bench/bench_language.h"
#include "bench/character_lists.h"
#include "platform/result.h"

namespace bench {

using Seconds = std::chrono::duration<double>;

struct GenerationRun {
    Seconds prepare{};  // face opened, code range built, characters measured
    Seconds render{};   // glyphs drawn and packed into the glyph block
    Seconds stream{};   // the module's download stream
    std::size_t glyphBytes = 0;
    // The module's stream, kept so that the caller inspects it outside the timed work.
    std::optional<platform::Result<std::vector<std::uint8_t>>> output;

    const std::vector<std::uint8_t> &streamBytes() const { return **output; }
};

// An "Asia" list goes through printer::PrepareBitmapFont, RenderBitmapFont and
// BitmapFontStream; the plane, which no built-in table describes, through the rasteriser,
// fonts::MeasureGlyphs and fonts::RenderGlyphs with its own run table and the module front.
// Fixed pitch, a 24 x 24 cell, FLASH. std::runtime_error when any step fails.
GenerationRun RunOurGeneration(const CharacterList &list, const BenchLanguage &language,
                               const std::filesystem::path &settingFile);

}  // namespace bench
