/*
 * Keeps the save page's fields and choices for a font download, with prop_ and the printer
 * language deciding which of them may change. Each edit passes a filter: digits for the cell size
 * and number, hex digits for the interval, and the object-name rule with prop_'s length limit for
 * the name. Each take method reads a field into its value, writes the settled value back into the
 * field and returns it. When the name cannot be typed, editNumber and takeNumber rewrite it from
 * the number.
 */
#include "glyphmill/dialogs/save_page_model.h"

#include "modules/common/text_codec.h"
#include "printer/language_profile.h"
#include "printer/object_names.h"

namespace glyphmill {
namespace {

// Both ends are included: numbers(1, 3) gives "1", "2" and "3".
std::vector<std::string> numbers(int first, int last) {
    std::vector<std::string> entries;
    for (int n = first; n <= last; ++n) entries.push_back(std::to_string(n));
    return entries;
}

std::string narrow(const std::u16string &text) { return kdx::toUtf8(text); }

std::u16string wide(const std::string &text) { return kdx::fromUtf8(text); }

bool isDigit(std::u16string_view c) { return c.size() == 1 && c[0] >= u'0' && c[0] <= u'9'; }

bool isHex(std::u16string_view c) { return c.size() == 1 && IsHexDigit(c[0]); }

// The filter looks at the character alone, ignoring the field's text so far; the field then takes
// the kept text.
GuardedText guard(std::u16string &field, const std::u16string &after, bool (*accepts)(std::u16string_view)) {
    GuardedText kept = GuardEdit(
        DiffEdit(field, after), [accepts](const std::u16string &, std::u16string_view c) { return accepts(c); },
        false);
    field = kept.text;
    return kept;
}

}  // namespace

SavePageModel::SavePageModel(const CmdUIProp &prop, std::string language)
    : prop_(prop),
      language_(std::move(language)),
      encoding_(DefaultEncoding(prop)),
      fixedPitch_(DefaultFixedPitch(prop)),
      name_(FontName(u"", prop, language_, 0)) {
    // A language with no profile offers no subsets.
    const printing::LanguageProfile *profile = printing::FindLanguage(language_);
    subsetOffered_ = profile && profile->bitmapFontSubsets;
}

bool SavePageModel::encodingEnabled(fonts::CodeMode mode) const { return EncodingAllowed(prop_, mode); }

void SavePageModel::selectEncoding(fonts::CodeMode mode) {
    if (encodingEnabled(mode)) encoding_ = mode;
}

bool SavePageModel::pitchEnabled() const { return PitchChangeable(prop_); }

void SavePageModel::setFixedPitch(bool fixed) {
    if (pitchEnabled()) fixedPitch_ = fixed;
}

const std::vector<std::string> &SavePageModel::cellEntries() {
    // Built once, on the first call, and shared by every model.
    static const std::vector<std::string> entries = numbers(1, kMaxCellDots);
    return entries;
}

GuardedText SavePageModel::editWidth(const std::u16string &after) { return guard(width_, after, isDigit); }

GuardedText SavePageModel::editHeight(const std::u16string &after) { return guard(height_, after, isDigit); }

bool SavePageModel::intervalEnabled() const { return IntervalApplies(encoding_, chosenSetSize_); }

GuardedText SavePageModel::editStart(const std::u16string &after) { return guard(start_, after, isHex); }

GuardedText SavePageModel::editEnd(const std::u16string &after) { return guard(end_, after, isHex); }

bool SavePageModel::nameEnabled() const { return NameEditable(language_); }

GuardedText SavePageModel::editName(const std::u16string &after) {
    refused_.clear();
    // The number rewrites a name that cannot be typed; the user's edits change nothing.
    if (!nameEnabled()) return GuardedText{name_, name_.size()};
    const std::size_t limit = prop_.maxNameLength;
    const auto accepts = [this, limit](const std::u16string &name, std::u16string_view c) {
        // A "," or a control character would end or break the command that carries the name.
        if (!printing::IsObjectNameCharacter(c)) {
            // Only the first refused character of an edit is kept, because refused_ is cleared at
            // the start of each edit.
            if (refused_.empty()) refused_ = std::u16string(c);
            return false;
        }
        if (!AcceptsNameCharacter(name, c.front(), prop_)) return false;
        // The typing rule counts a wide character as two bytes; the code page decides.
        return kdx::toAnsi(name + std::u16string(c)).size() <= limit;
    };
    GuardedText kept = GuardEdit(DiffEdit(name_, after), accepts, true);
    name_ = kept.text;
    return kept;
}

const std::vector<std::string> &SavePageModel::numberEntries() {
    static const std::vector<std::string> entries = numbers(0, kMaxFontNumber);
    return entries;
}

bool SavePageModel::numberEnabled() const { return NumbersFonts(prop_); }

GuardedText SavePageModel::editNumber(const std::u16string &after) {
    GuardedText kept = guard(number_, after, isDigit);
    if (!nameEnabled()) name_ = fontName();
    return kept;
}

CodeInterval SavePageModel::takeInterval(uint8_t firstCode) {
    // The fields take back the texts ReadCodeInterval returned, so they show what will be used.
    const CodeInterval interval = ReadCodeInterval(narrow(start_), narrow(end_), firstCode);
    start_ = wide(interval.startText);
    end_ = wide(interval.endText);
    return interval;
}

fonts::CellSize SavePageModel::takeCell(const std::optional<fonts::CellSize> &measured) {
    // Without fixed pitch, a measured cell replaces what was typed; CellDots then reads either
    // text, and both fields show what it returned.
    if (!fixedPitch_ && measured) {
        width_ = wide(std::to_string(measured->width));
        height_ = wide(std::to_string(measured->height));
    }
    const fonts::CellSize cell{CellDots(narrow(width_)), CellDots(narrow(height_))};
    width_ = wide(std::to_string(cell.width));
    height_ = wide(std::to_string(cell.height));
    return cell;
}

int SavePageModel::takeNumber() {
    // The number is written back before the name is rebuilt, so fontName reads the settled number.
    const int number = FontNumber(narrow(number_));
    number_ = wide(std::to_string(number));
    if (!nameEnabled()) name_ = fontName();
    return number;
}

std::u16string SavePageModel::fontName() const {
    // The name field, the properties, the language and the field's number together make the name.
    return FontName(name_, prop_, language_, FontNumber(narrow(number_)));
}

}  // namespace glyphmill
