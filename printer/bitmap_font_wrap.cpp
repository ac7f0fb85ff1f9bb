#include "printer/bitmap_font_wrap.h"

#include "fonts/charset_error.h"
#include "fonts/charset_groups.h"
#include "fonts/font_file_error.h"
#include "fonts/raw_glyph_file.h"
#include "link/message_numbers.h"
#include "printer/module_front.h"

namespace printing {

int WrapRefusal(const CmdUIProp &prop, std::optional<fonts::CodeMode> encoding, bool fixedPitch, int32_t charCount) {
    if (!encoding || (prop.encodingSupport == 0 && *encoding == fonts::CodeMode::Unicode) ||
        (prop.encodingSupport == 1 && *encoding == fonts::CodeMode::Mbcs))
        return messages::kEncodingRefused;
    if ((prop.widthMode == 0 && fixedPitch) || (prop.widthMode == 1 && !fixedPitch)) return messages::kPitchRefused;
    if ((prop.setSizeSupport == 0 && charCount > 256 && !fonts::AsiaOffered(prop)) ||
        (prop.setSizeSupport == 1 && charCount <= 256))
        return messages::kRangeRefused;
    return 0;
}

FontToWrap::FontToWrap() : widths_(std::make_unique<WidthTable>()) {}

FontToWrap::~FontToWrap() = default;

std::unique_ptr<FontToWrap> PrepareWrap(std::vector<uint8_t> file, const WrapChoices &choices, const CmdUIProp &prop,
                                        const std::filesystem::path &settingFile) {
    auto font = std::make_unique<FontToWrap>();
    FontSetting &setting = font->setting_;
    std::optional<fonts::CodeMode> encoding = choices.encoding;
    bool fixedPitch = true;
    try {
        if (fonts::IsFontImage(file).isImage) {
            font->image_ = fonts::FontImage::Read(file);
            const fonts::FontImage &image = *font->image_;
            encoding = image.mode();
            fixedPitch = image.fixedPitch();
            font->range_ = image.range();
            setting.cellWidth = image.cellWidth();
            setting.cellHeight = image.cellHeight();
        } else {
            // Without an encoding only the glyphs are counted; the capability check refuses it.
            font->range_ = fonts::RawFileCodeRange(file.size(), choices.cellWidth, choices.cellHeight, choices.group,
                                                   choices.set, encoding.value_or(fonts::CodeMode::FileOrder), prop,
                                                   settingFile);
            setting.cellWidth = choices.cellWidth;
            setting.cellHeight = choices.cellHeight;
        }
    } catch (const fonts::FontFileError &error) {
        throw WrapError(messages::kNoFontSetForPreview, error.what());
    } catch (const fonts::CharsetError &error) {
        throw WrapError(messages::kNoFontSetForPreview, error.what());
    }
    if (const int refusal = WrapRefusal(prop, encoding, fixedPitch, font->range_.charCount))
        throw WrapError(refusal, "the language does not take this font's encoding, pitch or set size");

    if (font->image_) {
        font->image_->fillWidths(*font->widths_);
        font->glyphs_ = font->image_->glyphs();
    } else {
        fonts::WidthsForRawFile(setting.cellWidth, setting.cellHeight, font->range_.charCount, *font->widths_);
        font->glyphs_ = std::move(file);
    }
    font->name_ = choices.name;
    setting.encoding = static_cast<uint8_t>(*encoding);
    setting.fixedWidth = fixedPitch ? 1 : 0;
    setting.fontName = font->name_.c_str();
    setting.fontId = choices.fontId;
    return font;
}

std::vector<uint8_t> WrapStream(const kdx::LanguageModule &module, const FontToWrap &font, Memory memory) {
    FontSetting setting = font.setting();
    setting.memory = static_cast<uint8_t>(memory);
    const LinkResult<Command> stream = ModuleFront(module).bitmapFontStream(font.range(), setting, font.widths(),
                                                                           font.glyphs());
    if (!stream) throw WrapError(messages::kFontFileEmpty, stream.cause());
    return *stream;
}

}  // namespace printing
