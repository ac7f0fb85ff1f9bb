// Any file the user picks as a bitmap font: ClassifyFontFile reads only what the file holds and
// gives a finding that agrees with itself, and a font it calls complete is no longer complete
// once its last byte is cut off.
#include <cstdint>
#include <span>

#include "printer/font_file_finding.h"

namespace {

bool Consistent(const printer::FontFileFinding &finding, size_t size) {
    using printer::FontFileKind;
    if (finding.length != size || finding.describe().empty()) return false;
    const bool saved = finding.kind == FontFileKind::SavedFont;
    if (saved == finding.languages.empty()) return false;
    if (!saved && !finding.name.empty()) return false;
    const bool measured = saved || finding.kind == FontFileKind::FontImage;
    if (!measured && !finding.complete) return false;
    // A complete font is as long as it says, wherever it says how long it is.
    if (measured && finding.complete && finding.expected != 0 && finding.expected != size) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::span<const uint8_t> file(data, size);
    const printer::FontFileFinding finding = printer::ClassifyFontFile(file);
    if (!Consistent(finding, size)) __builtin_trap();
    if (finding.kind == printer::FontFileKind::SavedFont && finding.complete && size > 0) {
        const printer::FontFileFinding cut = printer::ClassifyFontFile(file.first(size - 1));
        if (!Consistent(cut, size - 1)) __builtin_trap();
        for (const std::string &language : finding.languages)
            if (cut.savedFor(language) && cut.complete) __builtin_trap();
    }
    return 0;
}
