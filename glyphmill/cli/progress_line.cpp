#include "glyphmill/cli/progress_line.h"

#include <unistd.h>

#include <cstdio>

namespace glyphmill::cli {

void ProgressLine::show(int percent) {
    if (percent == last_) return;
    const bool terminal = isatty(STDERR_FILENO);
    // A log gets a line per tenth; a terminal sees every step on one line.
    if (!terminal && last_ >= 0 && percent / 10 == last_ / 10 && percent != 100) return;
    last_ = percent;
    if (terminal) std::fprintf(stderr, "\r%s %3d%%%s", label_.c_str(), percent, percent == 100 ? "\n" : "");
    else std::fprintf(stderr, "%s %d%%\n", label_.c_str(), percent);
}

void ProgressLine::breakLine() {
    if (last_ >= 0 && last_ < 100 && isatty(STDERR_FILENO)) std::fputc('\n', stderr);
}

}  // namespace glyphmill::cli
