/*
 * Prepares, renders and encodes one bitmap font for a printer. PrepareBitmapFont turns a request
 * into a code range, the Unicode characters to draw and their measured widths and cell, all held
 * in a PreparedBitmapFont whose FontSetting carries the numbers the printer module needs.
 * RenderBitmapFont draws the glyphs for that prepared font. BitmapFontStream then asks the
 * language module, through ModuleFront, for the bytes to send. Errors from the font code are
 * rethrown as BitmapFontError, so callers catch a single type.
 */
#include "printer/bitmap_font.h"

#include "fonts/character_walk.h"
#include "fonts/charset_error.h"
#include "fonts/code_range.h"
#include "fonts/code_subset.h"
#include "fonts/font_error.h"
#include "fonts/glyph_rasteriser.h"
#include "modules/host/language_module.h"
#include "printer/module_front.h"
#include "fonts/bitmap_font_capabilities.h"

namespace printer {

PreparedBitmapFont::PreparedBitmapFont() : widths_(std::make_unique<WidthTable>()) {}

PreparedBitmapFont::~PreparedBitmapFont() = default;

void PreparedBitmapFont::setCell(int width, int height) {
    // A proportional font may have width 0, but any font needs at least one dot of height: 0 x 16
    // is accepted for proportional pitch and refused for fixed pitch.
    if (height < 1 || (IsFixedPitch(setting_) && width < 1))
        throw BitmapFontError("a glyph cell of " + std::to_string(width) + " x " + std::to_string(height) +
                              " dots holds nothing");
    setting_.cellWidth = width;
    setting_.cellHeight = height;
}

// An unknown language is refused as well, because a missing profile gives the message.
std::string SubsetProblem(const std::string &language) {
    const LanguageProfile *profile = FindLanguage(language);
    if (profile && profile->bitmapFontSubsets) return {};
    return language + " printers take whole character sets only: their font command names a set by its number of "
                      "characters";
}

std::unique_ptr<PreparedBitmapFont> PrepareBitmapFont(const BitmapFontRequest &request, const fonts::BitmapFontCapabilities &prop,
                                                      const std::string &language,
                                                      const std::filesystem::path &settingFile,
                                                      fonts::GlyphRasteriser &rasteriser) {
    auto font = std::make_unique<PreparedBitmapFont>();
    font->mode_ = request.encoding;
    try {
        // The order matters: the full range comes first, then it is narrowed to the start and end
        // codes, and a subset, when asked for, replaces it with the subset's own range.
        font->range_ = fonts::BuildCodeRange(request.group, request.set, request.encoding, prop, settingFile);
        font->range_ = fonts::NarrowCodeRange(font->range_, request.encoding, request.startCode, request.endCode);
        if (request.subset) {
            if (const std::string problem = SubsetProblem(language); !problem.empty()) throw BitmapFontError(problem);
            font->subset_ = fonts::SubsetCodeRange(font->range_, request.encoding, *request.subset);
            font->range_ = font->subset_->range();
            font->dropped_ = font->subset_->dropped();
        }
        // The characters follow the final range, so a subset also shrinks what is measured and
        // drawn.
        font->characters_ = fonts::UnicodeCharacters(font->range_, request.encoding);
        font->measured_ = fonts::MeasureGlyphs(rasteriser, font->characters_, request.fixedPitch, *font->widths_);
    } catch (const fonts::CharsetError &error) {
        throw BitmapFontError(error.what());
    } catch (const fonts::FontError &error) {
        throw BitmapFontError(error.what());
    }
    // name_ is set before fontName points into it. That pointer stays valid only while this font
    // lives and name_ is not changed.
    font->name_ = request.name;
    FontSetting &setting = font->setting_;
    setting.encoding = static_cast<uint8_t>(request.encoding);
    setting.startCode = request.startCode;
    setting.endCode = request.endCode;
    setting.fixedWidth = request.fixedPitch ? 1 : 0;
    setting.fontName = font->name_.c_str();
    setting.fontId = request.fontId;
    // When nothing was measured, a 16 x 16 cell is used; it passes setCell for either pitch.
    if (font->measured_) font->setCell(font->measured_->width, font->measured_->height);
    else font->setCell(16, 16);
    return font;
}

std::optional<fonts::GlyphBlock> RenderBitmapFont(const PreparedBitmapFont &font, fonts::GlyphRasteriser &rasteriser,
                                                  const fonts::RenderProgress &progress, fonts::GlyphFit *fit) {
    try {
        return fonts::RenderGlyphs(rasteriser, font.characters(), font.setting(), font.widths(), progress, fit);
    } catch (const fonts::FontError &error) {
        throw BitmapFontError(error.what());
    }
}

platform::Result<std::vector<uint8_t>> BitmapFontStream(const kdx::LanguageModule &module,
                                                                const PreparedBitmapFont &font,
                                                                const fonts::GlyphBlock &glyphs, Memory memory) {
    // A copy is changed, so the memory choice applies to this stream only and the prepared font is
    // left as it was.
    FontSetting setting = font.setting();
    setting.memory = static_cast<uint8_t>(memory);
    return ModuleFront(module).bitmapFontStream(font.range(), setting, font.widths(), glyphs);
}

}  // namespace printer
