// Bitmap font files wrapped again into the bound language's font command: a raw glyph file
// (glyphs of one cell in the order of a character set the user names) or a font image (a font
// saved for one language, taken apart: its own encoding, cell, widths and glyphs).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "fonts/code_tables.h"
#include "fonts/font_image.h"
#include "fonts/bitmap_font_capabilities.h"
#include "kdx/module_abi.h"
#include "platform/result.h"
#include "printer/language_profile.h"

namespace kdx {
class LanguageModule;
}

namespace printer {

// Why a file cannot be wrapped: the numbered message the dialogs show (100 the set does not fit
// the file, 101 widths, 102 the module refuses, 701 encoding, 702 pitch, 703 set size) and the
// cause in words.
class WrapError : public std::runtime_error {
public:
    WrapError(int message, const std::string &cause) : std::runtime_error(cause), message_(message) {}
    int message() const { return message_; }

private:
    int message_;
};

// The first refusal of the language's capability check, in this order: no encoding or one it
// does not take (701); a pitch it does not take (702); a set too large for a single-byte-only
// language (unless it is offered the Asia sets) or a single-byte set for a language that takes
// large sets only (703). 0 when it takes the font.
int WrapRefusal(const fonts::BitmapFontCapabilities &prop, std::optional<fonts::CodeMode> encoding, bool fixedPitch, int32_t charCount);

// What the user chooses for a raw glyph file; a font image brings its own encoding and cell.
struct WrapChoices {
    std::optional<fonts::CodeMode> encoding;  // none chosen: nothing can be wrapped (701)
    int group = 0;
    int set = 0;
    int cellWidth = 16;
    int cellHeight = 16;
    std::u16string name = u"FONT";
    uint16_t fontId = 0;
};

// A file taken apart, ready for the module.
class FontToWrap {
public:
    FontToWrap();
    ~FontToWrap();
    FontToWrap(const FontToWrap &) = delete;
    FontToWrap &operator=(const FontToWrap &) = delete;

    bool isImage() const { return image_.has_value(); }
    // The encoding of an image, or the one chosen for a raw file; FileOrder when none was.
    fonts::CodeMode mode() const { return mode_; }
    const CodeRange &range() const { return range_; }
    const FontSetting &setting() const { return setting_; }
    const WidthTable &widths() const { return *widths_; }
    // The image's glyphs (gathered once, in character order), or a raw file's bytes.
    const std::vector<uint8_t> &glyphs() const { return image_ ? image_->glyphs() : glyphs_; }

private:
    friend std::unique_ptr<FontToWrap> ReadFontFile(std::vector<uint8_t>, const WrapChoices &, const fonts::BitmapFontCapabilities &,
                                                    const std::filesystem::path &);
    std::optional<fonts::FontImage> image_;
    fonts::CodeMode mode_ = fonts::CodeMode::FileOrder;
    CodeRange range_{};
    std::u16string name_;
    FontSetting setting_{};
    std::unique_ptr<WidthTable> widths_;
    std::vector<uint8_t> glyphs_;  // of a raw file only
};

// Takes the file apart: a font image, or a font saved for KDXZ, KDXT or KDXC (whose command
// carries one), or else raw glyphs. The code range (the image's; for a raw file the chosen set checked
// against the glyph count, or without an encoding the glyphs in file order) and the widths.
// WrapError 100 when the file or the set does not fit. What preview and wrap both start from.
std::unique_ptr<FontToWrap> ReadFontFile(std::vector<uint8_t> file, const WrapChoices &choices, const fonts::BitmapFontCapabilities &prop,
                                         const std::filesystem::path &settingFile);

// The language's capability check of a file read for it: WrapError 701, 702 or 703.
void CheckWrap(const FontToWrap &font, const fonts::BitmapFontCapabilities &prop);

// ReadFontFile, then CheckWrap: a file ready to wrap.
std::unique_ptr<FontToWrap> PrepareWrap(std::vector<uint8_t> file, const WrapChoices &choices, const fonts::BitmapFontCapabilities &prop,
                                        const std::filesystem::path &settingFile);

// The module's font command of the file's glyphs for a memory; WrapError 102 when the module
// refuses them.
std::vector<uint8_t> WrapStream(const kdx::LanguageModule &module, const FontToWrap &font, Memory memory);

}  // namespace printer
