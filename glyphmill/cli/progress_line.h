// The progress of a long step on standard error: one line that a terminal redraws at every
// step ("sending  42%"), or, when standard error is a log, a line per tenth.
#pragma once

#include <string>

namespace glyphmill::cli {

class ProgressLine {
public:
    explicit ProgressLine(std::string label) : label_(std::move(label)) {}

    // Shows percent (0 to 100) when it differs from the last shown.
    void show(int percent);

    // Ends a terminal line left short of 100 %, so that a message does not run into it.
    void breakLine();

private:
    std::string label_;
    int last_ = -1;
};

}  // namespace glyphmill::cli
