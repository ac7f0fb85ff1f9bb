// Edit boxes whose content follows a rule: the change an edit made is found by comparing the
// text before and after it, and only the inserted part is checked, so a paste or any other
// bulk insertion is held to the same rule as a single typed character.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace glyphmill {

struct TextEdit {
    std::u16string prefix;    // unchanged text before the change
    std::u16string inserted;  // what the edit put in (may be empty: a pure deletion)
    std::u16string suffix;    // unchanged text after the change
};

// The smallest change that turns `before` into `after`.
TextEdit DiffEdit(const std::u16string &before, const std::u16string &after);

// The text an edit leaves and where the cursor goes (after the part that was kept).
struct GuardedText {
    std::u16string text;
    std::size_t cursor = 0;
};

// Takes the inserted characters in order, asking `accepts` about each one with the text as
// it stands so far (without the candidate). A surrogate pair is one character. With
// `stopAtRefusal` the insertion is cut at the first refused character; otherwise refused
// characters are left out and the rest still goes in.
using CharacterRule = std::function<bool(const std::u16string &textSoFar, std::u16string_view character)>;
GuardedText GuardEdit(const TextEdit &edit, const CharacterRule &accepts, bool stopAtRefusal);

// An edit of a field whose characters each pass or fail on their own (digits, hexadecimal
// digits): refused characters are left out, the field keeps the rest.
GuardedText GuardField(std::u16string &field, const std::u16string &after, bool (*accepts)(std::u16string_view));

}  // namespace glyphmill
