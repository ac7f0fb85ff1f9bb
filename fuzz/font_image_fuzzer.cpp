// Bitmap font files of any content: IsFontImage decides, and the image reader either refuses
// with its cause or hands back ranges, widths and glyphs that agree with each other.
#include <cstdint>
#include <span>

#include "fonts/font_file_error.h"
#include "fonts/font_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::span<const uint8_t> file(data, size);
    const fonts::FontImageCheck check = fonts::IsFontImage(file);
    if (check.ok != (size > 0)) __builtin_trap();
    const auto found = fonts::FindFontImage(file);
    if (check.isImage && (!found || found->size() != size)) __builtin_trap();
    if (!found) return 0;
    try {
        const fonts::FontImage image = fonts::FontImage::Read(*found);
        const CodeRange range = image.range();
        if (std::size_t(range.charCount) != image.widths().size()) __builtin_trap();
        std::size_t bytes = 0;
        for (uint16_t width : image.widths()) bytes += (std::size_t(width) + 7) / 8 * std::size_t(image.cellHeight());
        if (bytes != image.glyphs().size()) __builtin_trap();
    } catch (const fonts::FontFileError &) {
    }
    return 0;
}
