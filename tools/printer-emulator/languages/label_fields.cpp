#include "tools/printer-emulator/languages/labels.h"

namespace emulator::labels {

std::vector<std::string> commaFields(std::string_view text) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (char c : text) {
        if (c == '"') quoted = !quoted;
        else if (c == ',' && !quoted) fields.emplace_back();
        else fields.back().push_back(c);
    }
    return fields;
}

}  // namespace emulator::labels
