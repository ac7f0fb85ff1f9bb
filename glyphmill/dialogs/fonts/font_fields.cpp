/*
 * Keeps the cell, name and number fields as UTF-16 text and filters every edit through GuardField
 * or GuardEdit. The take methods parse the text through the rule functions and write the parsed
 * value back, so the fields show what was actually used. When the name is not editable it is
 * rebuilt from the number after every number edit or take.
 */
#include "glyphmill/dialogs/fonts/font_fields.h"

#include "glyphmill/dialogs/fonts/bitmap_font_rules.h"
#include "glyphmill/dialogs/downloads/download_dialog_rules.h"
#include "platform/text_codec.h"
#include "printer/object_names.h"

namespace glyphmill {
namespace {

std::vector<std::string> numbers(int first, int last) {
    std::vector<std::string> entries;
    for (int n = first; n <= last; ++n) entries.push_back(std::to_string(n));
    return entries;
}

std::u16string wide(int value) { return platform::FromUtf8(std::to_string(value)); }

// A typed piece passes only when it is a single UTF-16 unit from 0 to 9; pasted multi-character
// pieces fail this test.
bool isDigit(std::u16string_view c) { return c.size() == 1 && c[0] >= u'0' && c[0] <= u'9'; }

}  // namespace

FontFields::FontFields(const fonts::BitmapFontCapabilities &prop, std::string language)
    : prop_(prop), language_(std::move(language)), name_(FontName(u"", prop, language_, 0)) {}

const std::vector<std::string> &FontFields::cellEntries() {
    // The static list is built once, on first call, and shared by every instance.
    static const std::vector<std::string> entries = numbers(1, kMaxCellDots);
    return entries;
}

GuardedText FontFields::editWidth(const std::u16string &after) { return GuardField(width_, after, isDigit); }

GuardedText FontFields::editHeight(const std::u16string &after) { return GuardField(height_, after, isDigit); }

void FontFields::showCell(fonts::CellSize cell) {
    width_ = wide(cell.width);
    height_ = wide(cell.height);
}

fonts::CellSize FontFields::takeCell() {
    // Both fields are shown again with the parsed values, so text the rules reject is replaced by
    // what was taken.
    const fonts::CellSize cell{CellDots(platform::ToUtf8(width_)), CellDots(platform::ToUtf8(height_))};
    showCell(cell);
    return cell;
}

bool FontFields::nameEnabled() const { return NameEditable(language_); }

GuardedText FontFields::editName(const std::u16string &after) {
    // Cleared on every edit so the refused character reports only the latest edit.
    refused_.clear();
    // The number rewrites a name that cannot be typed; the user's edits change nothing.
    if (!nameEnabled()) return GuardedText{name_, name_.size()};
    const std::size_t limit = prop_.maxNameBytes;
    const auto accepts = [this, limit](const std::u16string &name, std::u16string_view c) {
        // A "," or a control character would end or break the command that carries the name.
        if (!printer::IsObjectNameCharacter(c)) {
            // Only the first refused character is kept, even when several are cut.
            if (refused_.empty()) refused_ = std::u16string(c);
            return false;
        }
        // Length is measured in bytes against maxNameBytes, so multibyte characters fill the limit
        // faster than ASCII.
        return AcceptsNameCharacter(name, c.front(), prop_) && FitsNameBytes(name, c, limit);
    };
    GuardedText kept = GuardEdit(DiffEdit(name_, after), accepts, true);
    name_ = kept.text;
    return kept;
}

const std::vector<std::string> &FontFields::numberEntries() {
    static const std::vector<std::string> entries = numbers(0, kMaxFontNumber);
    return entries;
}

bool FontFields::numberEnabled() const { return prop_.numberedFonts; }

GuardedText FontFields::editNumber(const std::u16string &after) {
    GuardedText kept = GuardField(number_, after, isDigit);
    // Names that cannot be typed follow the number, so they are rebuilt on each number edit.
    if (!nameEnabled()) name_ = fontName();
    return kept;
}

int FontFields::takeNumber() {
    const int number = FontNumber(platform::ToUtf8(number_));
    number_ = wide(number);
    if (!nameEnabled()) name_ = fontName();
    return number;
}

std::u16string FontFields::fontName() const {
    // Reads the number text directly without rewriting it, so it is usable from const code.
    return FontName(name_, prop_, language_, FontNumber(platform::ToUtf8(number_)));
}

}  // namespace glyphmill
