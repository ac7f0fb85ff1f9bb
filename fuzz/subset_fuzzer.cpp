// Feeds arbitrary bytes as the subset text of a bitmap font (the file of glyphmill-cli font-make
// --subset). The first bytes pick the character set and encoding among the sets of table set 1.
// Whatever the text, the subset must be walkable, hold only characters of the set that occur in
// the text, each once, or be refused with a CharsetError.
#include <cstdlib>
#include <string_view>
#include <unordered_set>

#include "fonts/character_walk.h"
#include "fonts/charset_error.h"
#include "fonts/charset_groups.h"
#include "fonts/code_range.h"
#include "fonts/code_subset.h"
#include "fuzz/fuzz_input.h"
#include "fonts/bitmap_font_capabilities.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzInput input(data, size);
    const fonts::BitmapFontCapabilities kBothSizes{.encodings = fonts::EncodingSupport::Both,
                                                   .setSizes = fonts::SetSizes::Both,
                                                   .tableSet = fonts::TableSet::First,
                                                   .pitch = fonts::PitchSupport::Either,
                                                   .numberedFonts = false,
                                                   .maxNameBytes = 8};
    const int group = input.in(0, fonts::kAsiaGroup - 1);
    const int position = input.in(0, fonts::SetCount(group, fonts::TableSet::First) - 1);
    const fonts::CodeMode mode = input.byte() % 2 ? fonts::CodeMode::Unicode : fonts::CodeMode::Mbcs;
    const std::string_view text(reinterpret_cast<const char *>(input.rest()), input.restSize());
    try {
        const CodeRange whole = fonts::BuildCodeRange(group, position, mode, kBothSizes, "unused");
        const auto subset = fonts::SubsetCodeRange(whole, mode, text);
        const std::vector<char32_t> characters = fonts::UnicodeCharacters(subset->range(), mode);
        require(!characters.empty() && characters.size() <= std::size_t(whole.charCount));
        require(std::unordered_set<char32_t>(characters.begin(), characters.end()).size() == characters.size());
    } catch (const fonts::CharsetError &) {
    }
    return 0;
}
