// Bitmap fonts made from installed fonts, for the generation dialog and glyphmill-cli alike:
// the chosen set becomes a code range (cut to a code interval or to the characters of a text),
// the face measures and draws its characters, and the language module wraps the glyphs into
// its font command.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "fonts/code_tables.h"
#include "fonts/glyph_block.h"
#include "fonts/bitmap_font_capabilities.h"
#include "kdx/module_abi.h"
#include "platform/result.h"
#include "printer/language_profile.h"

namespace fonts {
class CodeSubset;
class GlyphRasteriser;
}  // namespace fonts

namespace kdx {
class LanguageModule;
}

namespace printer {

// Why a bitmap font cannot be made from these choices, in words a user can act on.
class BitmapFontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The choices a bitmap font is made from, after the dialog's rules have corrected them.
struct BitmapFontRequest {
    int group = 0;  // position in the group list
    int set = 0;    // position in the group's character-set list
    fonts::CodeMode encoding = fonts::CodeMode::Mbcs;
    uint8_t startCode = 0x20;  // the code interval of a single-byte MBCS set
    uint8_t endCode = 0xFF;
    bool fixedPitch = true;
    std::u16string name = u"FONT";
    uint16_t fontId = 0;
    std::optional<std::string> subset;  // UTF-8 text: only the set's characters in it are kept
};

// A font ready to draw: the selected characters, their code range and width table, and the
// module's FontSetting. The cell is the caller's in fixed pitch; in proportional pitch the
// font's own cell is measured and offered (measuredCell) for the caller to take over.
class PreparedBitmapFont {
public:
    PreparedBitmapFont();
    ~PreparedBitmapFont();
    PreparedBitmapFont(const PreparedBitmapFont &) = delete;
    PreparedBitmapFont &operator=(const PreparedBitmapFont &) = delete;

    fonts::CodeMode mode() const { return mode_; }
    const CodeRange &range() const { return range_; }
    const std::vector<char32_t> &characters() const { return characters_; }
    const WidthTable &widths() const { return *widths_; }
    const FontSetting &setting() const { return setting_; }
    // The widest advance and the height of the face, in proportional pitch only.
    const std::optional<fonts::CellSize> &measuredCell() const { return measured_; }
    // Characters of the subset text that the set does not hold.
    int64_t droppedCharacters() const { return dropped_; }

    // The cell every glyph gets (its height; its width too in fixed pitch). BitmapFontError
    // below 1 dot.
    void setCell(int width, int height);

private:
    friend std::unique_ptr<PreparedBitmapFont> PrepareBitmapFont(const BitmapFontRequest &, const fonts::BitmapFontCapabilities &,
                                                                 const std::string &,
                                                                 const std::filesystem::path &,
                                                                 fonts::GlyphRasteriser &);
    fonts::CodeMode mode_ = fonts::CodeMode::Mbcs;
    std::unique_ptr<fonts::CodeSubset> subset_;
    CodeRange range_{};
    std::vector<char32_t> characters_;
    std::unique_ptr<WidthTable> widths_;
    std::u16string name_;
    FontSetting setting_{};
    std::optional<fonts::CellSize> measured_;
    int64_t dropped_ = 0;
};

// Why the language cannot take a font cut to the characters of a text; empty when it can.
std::string SubsetProblem(const std::string &language);

// Builds the code range of the request for the language (its fonts::BitmapFontCapabilities, its profile) with the set
// names of settingFile, cuts it, and measures its characters with the rasteriser. The cell
// starts as 16 x 16 (or the measured cell in proportional pitch). BitmapFontError with the
// cause (a set or interval that holds nothing, a subset the language cannot take, more
// characters than a font holds, a face that cannot measure them).
std::unique_ptr<PreparedBitmapFont> PrepareBitmapFont(const BitmapFontRequest &request, const fonts::BitmapFontCapabilities &prop,
                                                      const std::string &language,
                                                      const std::filesystem::path &settingFile,
                                                      fonts::GlyphRasteriser &rasteriser);

// The glyph block of the font, drawn by the rasteriser that measured it; nothing when progress
// cancels. `fit`, when given, is told which glyphs the cell cut and which the face lacks.
// BitmapFontError when the face cannot draw a character.
std::optional<fonts::GlyphBlock> RenderBitmapFont(const PreparedBitmapFont &font, fonts::GlyphRasteriser &rasteriser,
                                                  const fonts::RenderProgress &progress = {},
                                                  fonts::GlyphFit *fit = nullptr);

// The language module's download stream of the rendered font for a memory: exactly what a saved
// font file holds and what the printer receives.
platform::Result<std::vector<uint8_t>> BitmapFontStream(const kdx::LanguageModule &module,
                                                                const PreparedBitmapFont &font,
                                                                const fonts::GlyphBlock &glyphs, Memory memory);

}  // namespace printer
