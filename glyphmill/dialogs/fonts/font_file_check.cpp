/*
 * Classifies the file once at construction and answers two questions from that finding: whether
 * the file may be sent unchanged, and whether it may be converted. Both answers are a message
 * number, with 0 meaning allowed.
 */
#include "glyphmill/dialogs/fonts/font_file_check.h"

#include "link/message_numbers.h"

namespace glyphmill {

using printer::FontFileKind;

FontFileCheck::FontFileCheck(std::span<const uint8_t> file, std::string language)
    : finding_(printer::ClassifyFontFile(file)), language_(std::move(language)) {}

int FontFileCheck::unchangedRefusal() const {
    // Truncation is checked before the kind, so a cut-short file of any kind gets the same
    // refusal.
    if (!finding_.complete) return messages::kFontFileCutShort;
    switch (finding_.kind) {
        case FontFileKind::SavedFont:
            if (finding_.savedFor(language_)) return 0;
            return finding_.carriesImage() ? messages::kFontFileForOtherLanguage : messages::kFontFileNotConvertible;
        case FontFileKind::FontImage:
        case FontFileKind::RawGlyphs: return messages::kFontFileNeedsWrap;
        case FontFileKind::TrueType: return messages::kFontFileIsTrueType;
        case FontFileKind::Other: break;
    }
    return messages::kFontFileNotAFont;
}

int FontFileCheck::insistQuestion() { return messages::kAskSendFontFileAsIs; }

int FontFileCheck::conversionRefusal() const {
    // Only saved fonts and font images are judged; every other kind passes here and is read as raw
    // glyphs.
    if (finding_.kind != FontFileKind::SavedFont && finding_.kind != FontFileKind::FontImage) return 0;
    if (!finding_.complete) return messages::kFontFileCutShort;
    return finding_.carriesImage() ? 0 : messages::kFontFileNotConvertible;
}

}  // namespace glyphmill
