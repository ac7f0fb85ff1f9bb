// The benchmark's photograph: a JPEG of a lit gradient with grain, shapes and a line of text,
// made by ImageMagick's convert so that both sides decode the very same file.
#pragma once

#include <filesystem>
#include <string>

namespace bench {

// Writes the photograph of width x height pixels, the same for the same size (the grain has a
// fixed seed); std::runtime_error when convert fails.
void MakePhotograph(const std::string &convert, const std::filesystem::path &file, int width, int height);

}  // namespace bench
