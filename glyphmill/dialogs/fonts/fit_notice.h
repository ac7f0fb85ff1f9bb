// The generation dialog's line under its pages after a save or a download drew the glyphs: how
// many the cell cut and how many characters the face lacks, with a size or a cell that would hold
// them, in the interface language. A font that fits says nothing, so the line goes once the user
// has mended what it named; each action clears what the last one said, so a cancelled or failed
// action leaves no word about a font that was not drawn.
#pragma once

#include <filesystem>
#include <string>

#include "glyphmill/dialogs/fonts/glyph_fit_advice.h"

namespace glyphmill {

// The advice in the language file's phrases; empty when every glyph fits.
std::u16string FitNoticeText(const FitAdvice &advice, const std::filesystem::path &languageFile);

class FitNotice {
public:
    explicit FitNotice(std::filesystem::path languageFile) : languageFile_(std::move(languageFile)) {}

    void actionStarted() { text_.clear(); }
    void glyphsDrawn(const FitAdvice &advice) { text_ = FitNoticeText(advice, languageFile_); }

    // What the line shows; empty for no line.
    const std::u16string &text() const { return text_; }

private:
    std::filesystem::path languageFile_;
    std::u16string text_;
};

}  // namespace glyphmill
