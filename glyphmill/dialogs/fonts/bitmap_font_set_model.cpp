/*
 * Backs the property dialog of a bitmap font file. The constructor refuses any file a conversion
 * cannot read, and when it finds a font image it takes that image's encoding and cell. The choices
 * are split over three places: the encoding lives here, the group and set in CharsetChoice, and
 * the cell, name and number in FontFields. apply() gathers them and writes any corrections back
 * into the fields, and read() and wrap() both start from it.
 */
#include "glyphmill/dialogs/fonts/bitmap_font_set_model.h"

#include <new>

#include "fonts/font_file_error.h"
#include "fonts/font_image.h"
#include "glyphmill/dialogs/fonts/bitmap_font_rules.h"
#include "glyphmill/dialogs/fonts/font_file_check.h"
#include "glyphmill/dialogs/fonts/font_generation_workflow.h"
#include "glyphmill/dialogs/fonts/font_type_model.h"
#include "link/message_numbers.h"
#include "platform/text_codec.h"
#include "fonts/bitmap_font_capabilities.h"

namespace glyphmill {

// settingFile_ is copied before charsets_ takes the moved path because members are initialised in
// declaration order. In the same way, fields_ copies language before the body moves it into the
// check.
BitmapFontSetModel::BitmapFontSetModel(std::vector<uint8_t> file, const fonts::BitmapFontCapabilities &prop, std::string language,
                                       std::filesystem::path settingFile)
    : file_(std::move(file)),
      prop_(prop),
      settingFile_(settingFile),
      charsets_(prop, std::move(settingFile)),
      fields_(prop, language) {
    // A saved font cut short or without an image is said to be that, not read as raw glyphs.
    const FontFileCheck check(file_, std::move(language));
    if (const int refusal = check.conversionRefusal(); refusal != 0) throw printer::WrapError(refusal, check.cause());
    // When no image is found the file is raw glyphs, so encoding_ stays empty and the 16 x 16 cell
    // from FontFields stands.
    const std::optional<std::span<const uint8_t>> found = fonts::FindFontImage(file_);
    if (!found) return;
    try {
        const fonts::FontImage image = fonts::FontImage::Read(*found);
        image_ = true;
        encoding_ = image.mode();
        fields_.showCell({image.cellWidth(), image.cellHeight()});
        fields_.takeCell();  // a cell beyond the lists shows as 16; the image keeps its own
    } catch (const fonts::FontFileError &error) {
        // An image that is present but cannot be read becomes the dialog's preview error, with the
        // reader's message as the cause.
        throw printer::WrapError(messages::kNoFontSetForPreview, std::string("the font image ") + error.what());
    }
}

printer::Workflow BitmapFontSetModel::workflowTag() const { return image_ ? printer::Workflow::FontMake : printer::Workflow::BitmapFont; }

bool BitmapFontSetModel::encodingEnabled(fonts::CodeMode mode) const { return !image_ && prop_.takes(mode); }

void BitmapFontSetModel::selectEncoding(fonts::CodeMode mode) {
    if (encodingEnabled(mode)) encoding_ = mode;
}

bool BitmapFontSetModel::choose(const printer::WrapChoices &choices) {
    if (!image_ && choices.encoding) {
        selectEncoding(*choices.encoding);
        charsets_.selectGroup(choices.group);
        charsets_.selectCharset(choices.set);
    }
    if (cellEnabled()) fields_.showCell({choices.cellWidth, choices.cellHeight});
    if (fields_.numberEnabled()) fields_.editNumber(platform::FromUtf8(std::to_string(choices.fontId)));
    if (fields_.nameEnabled()) fields_.editName(choices.name);
    const printer::WrapChoices taken = apply();
    // For a font image only the name and number are compared, because its encoding and cell are
    // fixed. Group and set count only when an encoding was asked for. Example: a cell of 250 that
    // apply() returns as 16 makes the result false.
    const bool rawTaken = image_ || (taken.encoding == choices.encoding &&
                                     (!choices.encoding || (taken.group == choices.group && taken.set == choices.set)) &&
                                     taken.cellWidth == choices.cellWidth && taken.cellHeight == choices.cellHeight);
    return rawTaken && taken.fontId == choices.fontId && taken.name == choices.name;
}

printer::WrapChoices BitmapFontSetModel::apply() {
    printer::WrapChoices choices;
    choices.encoding = encoding_;
    choices.group = charsets_.group();
    choices.set = charsets_.charset();
    const fonts::CellSize cell = fields_.takeCell();
    choices.cellWidth = cell.width;
    choices.cellHeight = cell.height;
    choices.fontId = uint16_t(fields_.takeNumber());
    choices.name = fields_.fontName();
    return choices;
}

// apply() runs first so the fields show their corrected values even when reading fails. Running
// out of memory becomes a WrapError instead of escaping as bad_alloc.
std::unique_ptr<printer::FontToWrap> BitmapFontSetModel::read() {
    const printer::WrapChoices choices = apply();
    try {
        return printer::ReadFontFile(file_, choices, prop_, settingFile_);
    } catch (const std::bad_alloc &) {
        throw printer::WrapError(messages::kNoFontSetForPreview, "not enough memory to read the font file");
    }
}

std::vector<uint8_t> BitmapFontSetModel::wrap(const kdx::LanguageModule &module, printer::Memory memory) {
    const std::unique_ptr<printer::FontToWrap> font = read();
    // The capability check throws before any stream is built, so a font the language cannot take
    // never reaches the module.
    printer::CheckWrap(*font, prop_);
    try {
        return printer::WrapStream(module, *font, memory);
    } catch (const std::bad_alloc &) {
        throw printer::WrapError(messages::kFontFileEmpty, "not enough memory for the font command");
    }
}

}  // namespace glyphmill
