// Draws a label from the fields a language's interpreter placed: text in stored bitmap fonts
// glyph by glyph at their widths, magnified by whole factors; text in stored TrueType fonts
// through FreeType; stored graphics from their pictures. What cannot be drawn (a font or
// graphic that is not stored, a character the font lacks, a command the interpreter does not
// draw) leaves nothing on the label and is named among the problems.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/printer-emulator/label_job.h"
#include "tools/printer-emulator/memory_store.h"

namespace emulator {

// The stored object of that name in the group: in `memory` only when given, else in RAM,
// then FLASH.
using ObjectFinder =
    std::function<std::optional<StoredObject>(std::string_view name, ObjectGroup group, std::optional<Memory> memory)>;

struct LabelProblem {
    std::string object;  // the font or graphic it concerns, or empty
    std::string reason;
};

struct RenderedLabel {
    Picture picture;
    std::vector<LabelProblem> problems;
};

RenderedLabel renderLabel(const LabelJob &job, uint32_t width, uint32_t height, const ObjectFinder &find);

}  // namespace emulator
