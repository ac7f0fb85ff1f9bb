/*
 * Builds one convert command that draws the picture and writes it to file at quality 90. It then
 * checks the result both by exit code and by the file existing.
 */
#include "bench/photograph.h"

#include <stdexcept>
#include <vector>

#include "bench/child_process.h"

namespace bench {

void MakePhotograph(const std::string &convert, const std::filesystem::path &file, int width, int height) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    // Maps fractions of the size to pixel coordinates; at 4000x3000, at(0.3, 0.6) gives
    // "1200,1800".
    auto at = [&](double x, double y) {
        return std::to_string(int(x * width)) + "," + std::to_string(int(y * height));
    };
    // The circle's second point sets its radius, 600 at 4000x3000. The fixed seed keeps the noise
    // the same on every call.
    const std::vector<std::string> arguments = {
        "-size", size, "gradient:#1e3c5a-#f5e6c8",
        "-fill", "#c04030", "-draw", "circle " + at(0.3, 0.6) + " " + at(0.45, 0.6),
        "-fill", "#40a060", "-draw", "ellipse " + at(0.72, 0.35) + " " + at(0.15, 0.1) + " 0,360",
        "-fill", "#e8e8f0", "-draw", "rectangle " + at(0.55, 0.7) + " " + at(0.9, 0.9),
        "-seed", "1", "-attenuate", "0.6", "+noise", "Gaussian",
        "-font", "DejaVu-Sans", "-pointsize", std::to_string(height / 14), "-fill", "#101820",
        "-annotate", "+" + std::to_string(width / 12) + "+" + std::to_string(height / 5), "Glyphmill " + size,
        "-quality", "90", file.string()};
    const ChildResult made = RunProgram(convert, arguments);
    if (made.exitCode != 0 || !std::filesystem::exists(file))
        throw std::runtime_error(convert + " could not make the photograph " + file.string());
}

}  // namespace bench
