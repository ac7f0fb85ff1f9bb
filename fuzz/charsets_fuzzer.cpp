// Feeds arbitrary bytes as Setting.xml to the character-set lists and to BuildCodeRange for a
// single-byte-only language, which translates list positions through the file. The first
// bytes pick the group, position and table set. Whatever the file holds, a list position must
// lead to a table of the group or to a CharsetError, and the range built must be walkable.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fonts/character_walk.h"
#include "fonts/charset_catalogue.h"
#include "fonts/charset_error.h"
#include "fonts/code_range.h"
#include "fuzz/fuzz_input.h"
#include "fonts/bitmap_font_capabilities.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

const std::filesystem::path &scratchFile() {
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("glyphmill-charsets-fuzz-" + std::to_string(::getpid()));
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzInput input(data, size);
    const int group = input.in(0, fonts::kGroupCount - 1);
    const int position = input.in(-1, 40);
    const fonts::BitmapFontCapabilities prop = fonts::BitmapFontCapabilities::FromRecord(
        {.encodingSupport = 0,
         .setSizeSupport = static_cast<uint8_t>(input.byte() % 3),
         .tableVariant = static_cast<uint8_t>(input.byte() % 2),
         .widthMode = 1,
         .fontIdSupport = 1,
         .maxNameLength = 8});
    std::ofstream(scratchFile(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char *>(input.rest()), static_cast<std::streamsize>(input.restSize()));

    try {
        for (const std::string &name : fonts::CharsetNames(scratchFile(), group, prop)) require(!name.empty());
    } catch (const fonts::CharsetError &) {
    }
    try {
        const int index = fonts::TableIndexAt(scratchFile(), group, position, prop);
        require(index >= 0 && index < fonts::SetCount(group, prop.tableSet));
        const CodeRange range = fonts::BuildCodeRange(group, position, fonts::CodeMode::Mbcs, prop, scratchFile());
        require(fonts::UnicodeCharacters(range, fonts::CodeMode::Mbcs).size() == std::size_t(range.charCount));
    } catch (const fonts::CharsetError &) {
    }
    return 0;
}
