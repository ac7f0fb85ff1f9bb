/*
 * Takes a bitmap font file apart for wrapping into a language's font command and checks that the
 * language accepts it. ReadFontFile builds a FontToWrap from an embedded font image when one is
 * found, and otherwise from the user's choices for raw glyphs, filling its range, widths and
 * FontSetting. CheckWrap then runs WrapRefusal's ordered capability tests, PrepareWrap chains the
 * two, and WrapStream hands the result to the module. The setting's fontName points into the
 * FontToWrap's own name string, so it stays valid only while that object lives.
 */
#include "printer/bitmap_font_wrap.h"

#include "fonts/charset_error.h"
#include "fonts/charset_groups.h"
#include "fonts/font_file_error.h"
#include "fonts/raw_glyph_file.h"
#include "link/message_numbers.h"
#include "printer/module_front.h"

namespace printer {

int WrapRefusal(const fonts::BitmapFontCapabilities &prop, std::optional<fonts::CodeMode> encoding, bool fixedPitch, int32_t charCount) {
    // A missing encoding is tested as FileOrder, so an unencoded raw file is refused here first,
    // before pitch or set size are looked at.
    if (!prop.takes(encoding.value_or(fonts::CodeMode::FileOrder))) return messages::kEncodingRefused;
    if (!prop.takesPitch(fixedPitch)) return messages::kPitchRefused;
    if (!prop.takesSetOf(charCount)) return messages::kRangeRefused;
    return 0;
}

FontToWrap::FontToWrap() : widths_(std::make_unique<WidthTable>()) {}

FontToWrap::~FontToWrap() = default;

std::unique_ptr<FontToWrap> ReadFontFile(std::vector<uint8_t> file, const WrapChoices &choices, const fonts::BitmapFontCapabilities &prop,
                                         const std::filesystem::path &settingFile) {
    auto font = std::make_unique<FontToWrap>();
    // A reference, so every field set below lands in the returned font's own setting.
    FontSetting &setting = font->setting_;
    try {
        // A font image, or a font saved for KDXZ, KDXT or KDXC, which carries one at its end.
        if (const std::optional<std::span<const uint8_t>> found = fonts::FindFontImage(file)) {
            font->image_ = fonts::FontImage::Read(*found);
            const fonts::FontImage &image = *font->image_;
            font->mode_ = image.mode();
            font->range_ = image.range();
            setting.fixedWidth = image.fixedPitch() ? 1 : 0;
            setting.cellWidth = image.cellWidth();
            setting.cellHeight = image.cellHeight();
        } else {
            // Without an encoding only the glyphs are counted, in file order.
            font->mode_ = choices.encoding.value_or(fonts::CodeMode::FileOrder);
            font->range_ = fonts::RawFileCodeRange(file.size(), choices.cellWidth, choices.cellHeight, choices.group,
                                                   choices.set, font->mode_, prop, settingFile);
            setting.fixedWidth = 1;
            setting.cellWidth = choices.cellWidth;
            setting.cellHeight = choices.cellHeight;
        }
    } catch (const fonts::FontFileError &error) {
        // Both kinds of read failure become the same WrapError, so the dialogs show one message
        // for a file or set that does not fit.
        throw WrapError(messages::kNoFontSetForPreview, error.what());
    } catch (const fonts::CharsetError &error) {
        throw WrapError(messages::kNoFontSetForPreview, error.what());
    }
    if (font->image_) {
        // Widths are filled only once the range is known: an image fills the table itself, while a
        // raw file's widths come from its cell and its character count.
        font->image_->fillWidths(*font->widths_);
    } else {
        fonts::WidthsForRawFile(setting.cellWidth, setting.cellHeight, font->range_.charCount, *font->widths_);
        // The file is moved only here, after its size has served the range and the widths.
        font->glyphs_ = std::move(file);
    }
    font->name_ = choices.name;
    // A file without an encoding is never wrapped; 0xFF says none was chosen.
    setting.encoding = font->mode_ == fonts::CodeMode::FileOrder ? 0xFF : static_cast<uint8_t>(font->mode_);
    setting.fontName = font->name_.c_str();
    setting.fontId = choices.fontId;
    return font;
}

namespace {

// The refusal in words: what the language does not take of this font.
std::string refusalCause(int refusal, const FontToWrap &font) {
    if (refusal == messages::kEncodingRefused)
        return font.mode() == fonts::CodeMode::FileOrder
                   ? "no encoding is chosen"
                   : std::string("the language takes no ") +
                         (font.mode() == fonts::CodeMode::Unicode ? "Unicode" : "MBCS") + " fonts";
    if (refusal == messages::kPitchRefused)
        return std::string("the language takes no ") + (IsFixedPitch(font.setting()) ? "fixed-pitch" : "proportional") +
               " fonts";
    return "the language takes no character set of " + std::to_string(font.range().charCount) + " characters";
}

}  // namespace

void CheckWrap(const FontToWrap &font, const fonts::BitmapFontCapabilities &prop) {
    // FileOrder is turned back into no encoding, so WrapRefusal reports it as missing rather than
    // as a mode the language does not take.
    const std::optional<fonts::CodeMode> encoding =
        font.mode() == fonts::CodeMode::FileOrder ? std::nullopt : std::optional(font.mode());
    if (const int refusal = WrapRefusal(prop, encoding, IsFixedPitch(font.setting()), font.range().charCount))
        throw WrapError(refusal, refusalCause(refusal, font));
}

std::unique_ptr<FontToWrap> PrepareWrap(std::vector<uint8_t> file, const WrapChoices &choices, const fonts::BitmapFontCapabilities &prop,
                                        const std::filesystem::path &settingFile) {
    std::unique_ptr<FontToWrap> font = ReadFontFile(std::move(file), choices, prop, settingFile);
    CheckWrap(*font, prop);
    return font;
}

std::vector<uint8_t> WrapStream(const kdx::LanguageModule &module, const FontToWrap &font, Memory memory) {
    // A copy, so setting the memory leaves the font's own setting unchanged between streams for
    // different memories.
    FontSetting setting = font.setting();
    setting.memory = static_cast<uint8_t>(memory);
    Result<Command> stream = ModuleFront(module).bitmapFontStream(font.range(), setting, font.widths(),
                                                                           font.glyphs());
    if (!stream) throw WrapError(messages::kFontFileEmpty, stream.cause());
    return *std::move(stream);
}

}  // namespace printer
