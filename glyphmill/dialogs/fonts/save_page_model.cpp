/*
 * Holds the save page's state, starting from the language's default encoding and pitch, and
 * ignores changes that the capabilities disable. The interval fields are edited through a
 * hexadecimal guard and corrected when taken. The cell, name and number are left to FontFields.
 */
#include "glyphmill/dialogs/fonts/save_page_model.h"

#include "platform/text_codec.h"
#include "printer/language_profile.h"

namespace glyphmill {
namespace {

// A typed piece is let in only when it is a single code unit that is a hexadecimal digit.
bool isHex(std::u16string_view c) { return c.size() == 1 && IsHexDigit(c[0]); }

}  // namespace

SavePageModel::SavePageModel(const fonts::BitmapFontCapabilities &prop, std::string language)
    : prop_(prop),
      language_(std::move(language)),
      encoding_(prop.defaultEncoding()),
      fixedPitch_(prop.defaultFixedPitch()),
      fields_(prop, language_) {
    // A language with no profile offers no subset choice.
    const printer::LanguageProfile *profile = printer::FindLanguage(language_);
    subsetOffered_ = profile && profile->bitmapFontSubsets;
}

bool SavePageModel::encodingEnabled(fonts::CodeMode mode) const { return prop_.takes(mode); }

void SavePageModel::selectEncoding(fonts::CodeMode mode) {
    if (encodingEnabled(mode)) encoding_ = mode;
}

bool SavePageModel::pitchEnabled() const { return prop_.pitchChangeable(); }

void SavePageModel::setFixedPitch(bool fixed) {
    if (pitchEnabled()) fixedPitch_ = fixed;
}

// This depends on the set size given through setChosenSetSize, which stays 0 until the page is
// told.
bool SavePageModel::intervalEnabled() const { return IntervalApplies(encoding_, chosenSetSize_); }

GuardedText SavePageModel::editStart(const std::u16string &after) { return GuardField(start_, after, isHex); }

GuardedText SavePageModel::editEnd(const std::u16string &after) { return GuardField(end_, after, isHex); }

CodeInterval SavePageModel::takeInterval(uint8_t firstCode) {
    // Both fields are replaced by the texts ReadCodeInterval settled on, so the page shows the
    // values the action used.
    const CodeInterval interval = ReadCodeInterval(platform::ToUtf8(start_), platform::ToUtf8(end_), firstCode);
    start_ = platform::FromUtf8(interval.startText);
    end_ = platform::FromUtf8(interval.endText);
    return interval;
}

fonts::CellSize SavePageModel::takeCell(const std::optional<fonts::CellSize> &measured) {
    // In proportional pitch the measured cell is written into the fields before they are read, so
    // the fields show it. In fixed pitch, or with nothing measured, the typed values are taken.
    if (!fixedPitch_ && measured) fields_.showCell(*measured);
    return fields_.takeCell();
}

}  // namespace glyphmill
