/*
 * Finds the change an edit made as the common prefix and suffix of the old and new text, then lets
 * the inserted part through a per-character rule, treating a surrogate pair as one character.
 */
#include "glyphmill/dialogs/edit_guard.h"

#include <algorithm>

namespace glyphmill {
namespace {

bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

TextEdit DiffEdit(const std::u16string &before, const std::u16string &after) {
    std::size_t head = 0;
    const std::size_t shorter = std::min(before.size(), after.size());
    while (head < shorter && before[head] == after[head]) ++head;
    // Never split a surrogate pair between the kept prefix and the change.
    if (head > 0 && head < after.size() && isHighSurrogate(after[head - 1]) && isLowSurrogate(after[head])) --head;
    std::size_t tail = 0;
    while (tail < shorter - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) ++tail;
    if (tail > 0 && tail < after.size() - head && isLowSurrogate(after[after.size() - tail]) &&
        isHighSurrogate(after[after.size() - tail - 1]))
        --tail;
    return TextEdit{after.substr(0, head), after.substr(head, after.size() - head - tail),
                    after.substr(after.size() - tail)};
}

GuardedText GuardEdit(const TextEdit &edit, const CharacterRule &accepts, bool stopAtRefusal) {
    std::u16string kept;
    for (std::size_t i = 0; i < edit.inserted.size();) {
        // A high surrogate at the end or not followed by a low one is taken as a single unit.
        const std::size_t width =
            isHighSurrogate(edit.inserted[i]) && i + 1 < edit.inserted.size() && isLowSurrogate(edit.inserted[i + 1])
                ? 2
                : 1;
        const std::u16string_view character(edit.inserted.data() + i, width);
        i += width;
        // Each candidate is judged against the text it would join: the unchanged prefix, what was
        // kept so far, and the unchanged suffix.
        if (accepts(edit.prefix + kept + edit.suffix, character)) {
            kept.append(character);
        } else if (stopAtRefusal) {
            break;
        }
    }
    // The cursor lands right after the kept insertion.
    return GuardedText{edit.prefix + kept + edit.suffix, edit.prefix.size() + kept.size()};
}

// The rule sees only the character, refusals are skipped rather than cutting off the rest, and the
// result is written back into field.
GuardedText GuardField(std::u16string &field, const std::u16string &after, bool (*accepts)(std::u16string_view)) {
    GuardedText kept = GuardEdit(
        DiffEdit(field, after), [accepts](const std::u16string &, std::u16string_view c) { return accepts(c); },
        false);
    field = kept.text;
    return kept;
}

}  // namespace glyphmill
