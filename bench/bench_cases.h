// What one benchmark process measures and prints, as lines of key=value for the parent that
// started it: the face the rasteriser opens (probe), the plain FreeType loop, or our generation.
#pragma once

#include <filesystem>
#include <string>

#include "bench/case_figures.h"
#include "bench/character_lists.h"
#include "bench/plain_freetype_loop.h"

namespace bench {

// The file, face index and pixels per em of the benchmark's face, as our rasteriser opens it.
CaseFigures ProbeFace();

// The best of `runs` runs of the plain loop over the list's characters.
CaseFigures MeasurePlainLoop(const CharacterList &list, const FaceAtSize &face,
                             const std::filesystem::path &appFolder, int runs);

// The best of `runs` runs of our generation of the list, its stages and its stream.
CaseFigures MeasureOurGeneration(const CharacterList &list, const std::filesystem::path &appFolder, int runs);

}  // namespace bench
