#include "glyphmill/dialogs/fonts/fit_notice.h"

#include "glyphmill/settings/phrases.h"
#include "platform/text_codec.h"

namespace glyphmill {
namespace {

std::u16string Number(std::size_t n) { return platform::FromUtf8(std::to_string(n)); }

// What holds the cut glyphs, a size or a cell or either; empty when neither is known.
std::u16string HeldBy(const FitAdvice &advice, const std::filesystem::path &languageFile) {
    if (advice.size && advice.cell)
        return FillPhrase(languageFile, Phrase::CutHeldBySizeOrCell,
                          {platform::FromUtf8(*advice.size), Number(advice.cell->width), Number(advice.cell->height)});
    if (advice.size) return FillPhrase(languageFile, Phrase::CutHeldBySize, {platform::FromUtf8(*advice.size)});
    if (advice.cell)
        return FillPhrase(languageFile, Phrase::CutHeldByCell, {Number(advice.cell->width), Number(advice.cell->height)});
    return {};
}

void Append(std::u16string &text, const std::u16string &sentence) {
    if (sentence.empty()) return;
    // Chinese sentences end in a full-width stop and run on without a space.
    if (!text.empty() && text.back() == u'.') text += u' ';
    text += sentence;
}

}  // namespace

std::u16string FitNoticeText(const FitAdvice &advice, const std::filesystem::path &languageFile) {
    std::u16string text;
    if (advice.cut > 0) {
        Append(text, FillPhrase(languageFile, Phrase::GlyphsCut,
                                {Number(advice.cut), Number(advice.cellWidth), Number(advice.cellHeight)}));
        Append(text, HeldBy(advice, languageFile));
    }
    if (advice.missing > 0)
        Append(text, FillPhrase(languageFile, Phrase::CharactersMissing, {Number(advice.missing)}));
    return text;
}

}  // namespace glyphmill
