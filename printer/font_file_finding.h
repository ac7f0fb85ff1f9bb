// What a bitmap font file the user picks actually holds, read before anything is sent or
// wrapped: a font saved for a printer language (whole, or cut short), a font image, raw glyphs,
// a TrueType or OpenType font, or something else. A saved font is the language's font command
// exactly as its module writes it, so the file itself says which language it was made for.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace printer {

enum class FontFileKind {
    SavedFont,  // a language's bitmap font command
    FontImage,  // one indexed font payload and nothing else (whole, or cut short)
    RawGlyphs,  // nothing any language writes: glyph rows without a header
    TrueType,   // a TrueType, OpenType or TrueType collection file
    Other,      // none of these: random bytes, a text, a picture, ...
};

struct FontFileFinding {
    FontFileKind kind = FontFileKind::Other;
    // SavedFont: the languages whose font command it is. KDXZ and KDXT write the same command,
    // so their fonts name both.
    std::vector<std::string> languages;
    // SavedFont and FontImage: false when the file ends before the font it begins does.
    bool complete = true;
    uint64_t length = 0;    // the file's bytes
    uint64_t expected = 0;  // SavedFont and FontImage: the bytes the font says it has
    // SavedFont: the name its printers list it under, without the extension they add ("F1",
    // "A05"); the download's confirmation looks for it.
    std::string name;

    bool savedFor(std::string_view language) const;
    // Whether the font carries a font image that can be wrapped again (KDXZ, KDXT and KDXC
    // fonts do; KDXA and KDXE fonts hold bare cells or per-character records).
    bool carriesImage() const;
    // In words, for a message's cause: "a bitmap font saved for KDXA, cut short (it has 100 of
    // its 8262 bytes)".
    std::string describe() const;
};

// Reads the file's beginning and, for a saved font or a font image, the lengths it states.
// Raw glyphs carry no mark of their own: a file that is nothing else counts as raw glyphs when
// at least a quarter of its bytes are 0, as glyph cells of white paper around the ink are, and
// as other data otherwise (random or compressed bytes rarely hold one zero byte in 200).
FontFileFinding ClassifyFontFile(std::span<const uint8_t> file);

}  // namespace printer
