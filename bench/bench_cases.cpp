#include "bench/bench_cases.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "bench/bench_font.h"
#include "bench/bench_language.h"
#include "bench/our_generation.h"
#include "fonts/freetype_rasteriser.h"
#include "fonts/installed_fonts.h"

namespace bench {
namespace {

std::filesystem::path SettingFile(const std::filesystem::path &appFolder) { return appFolder / "XML" / "Setting.xml"; }

struct RunTime {
    double wall = 0;  // seconds, steady clock
    double cpu = 0;   // seconds of processor time of this process
};

class Stopwatch {
public:
    Stopwatch() : wall_(std::chrono::steady_clock::now()), cpu_(std::clock()) {}
    RunTime elapsed() const {
        const Seconds wall = std::chrono::steady_clock::now() - wall_;
        return {wall.count(), static_cast<double>(std::clock() - cpu_) / CLOCKS_PER_SEC};
    }

private:
    std::chrono::steady_clock::time_point wall_;
    std::clock_t cpu_;
};

// The fastest run by wall time, and the least processor time of any run: on a busy machine
// the second shows what the first would be on a quiet one.
class FastestRun {
public:
    // True when this run is the fastest so far.
    bool keep(RunTime run) {
        cpu_ = std::min(cpu_, run.cpu);
        if (run.wall >= wall_) return false;
        wall_ = run.wall;
        return true;
    }
    CaseFigures figures() const { return {{"seconds", Number(wall_)}, {"cpu_seconds", Number(cpu_)}}; }

private:
    double wall_ = std::numeric_limits<double>::max();
    double cpu_ = std::numeric_limits<double>::max();
};

}  // namespace

CaseFigures ProbeFace() {
    const fonts::FontChoice choice = BenchFontChoice();
    const fonts::FontFace face = fonts::ResolveInstalledFace(choice.family, choice.style);
    const auto rasteriser = fonts::OpenInstalledFont(choice);
    return {{"file", face.file.string()},
            {"index", std::to_string(face.index)},
            {"ppem", std::to_string(rasteriser->metrics().ppem)}};
}

CaseFigures MeasurePlainLoop(const CharacterList &list, const FaceAtSize &face,
                             const std::filesystem::path &appFolder, int runs) {
    const BenchLanguage language = LoadLanguage(appFolder, list);
    const std::vector<char32_t> characters = ListCharacters(list, language.prop, SettingFile(appFolder));
    std::uint64_t sum = RunPlainLoop(face, characters);  // untimed: the font file's pages come in
    FastestRun best;
    for (int run = 0; run < runs; ++run) {
        const Stopwatch stopwatch;
        sum = RunPlainLoop(face, characters);
        best.keep(stopwatch.elapsed());
    }
    CaseFigures figures = best.figures();
    figures["glyphs"] = std::to_string(characters.size());
    figures["checksum"] = std::to_string(sum);
    return figures;
}

CaseFigures MeasureOurGeneration(const CharacterList &list, const std::filesystem::path &appFolder, int runs) {
    const BenchLanguage language = LoadLanguage(appFolder, list);
    // Untimed: the program has its fonts set up and the font file read before it generates. The
    // stream goes before the timed runs, so that peak memory counts one run's buffers.
    std::string hash;
    CaseFigures figures;
    {
        const GenerationRun first = RunOurGeneration(list, language, SettingFile(appFolder));
        hash = Fnv1aHex(first.streamBytes());
        figures = {{"glyph_bytes", std::to_string(first.glyphBytes)},
                   {"stream_bytes", std::to_string(first.streamBytes().size())},
                   {"stream_hash", hash}};
    }
    FastestRun fastest;
    for (int run = 0; run < runs; ++run) {
        const Stopwatch stopwatch;
        const GenerationRun current = RunOurGeneration(list, language, SettingFile(appFolder));
        const RunTime time = stopwatch.elapsed();
        if (Fnv1aHex(current.streamBytes()) != hash) throw std::runtime_error("two runs made different streams");
        if (fastest.keep(time)) {
            figures["prepare"] = Number(current.prepare.count());
            figures["render"] = Number(current.render.count());
            figures["stream"] = Number(current.stream.count());
        }
    }
    figures.merge(fastest.figures());
    return figures;
}

}  // namespace bench
