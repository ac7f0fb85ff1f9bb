/*
 * Holds the object-name rule used by name fields and the name dialog's model, which proposes the
 * file title cut to that rule and keeps each edit within it.
 */
#include "name_dialog_model.h"

#include "download_dialog_rules.h"
#include "file_downloads.h"
#include "text_codec.h"

namespace glyphmill {
namespace {

bool acceptsNameCharacter(const std::u16string &name, std::u16string_view character) {
    const char16_t first = character.front();
    // Control characters, DEL included, are refused before any byte count.
    if (first < 0x20 || first == 0x7F) return false;
    if (!AcceptsTypedCharacter(name, first, kMaxObjectNameBytes)) return false;
    std::u16string candidate = name;
    candidate.append(character);
    // The whole name with the new character is encoded, so the limit counts code-page bytes, not
    // characters.
    return kdx::toAnsi(candidate).size() <= kMaxObjectNameBytes;
}

}  // namespace

GuardedText GuardObjectName(const std::u16string &before, const std::u16string &after) {
    return GuardEdit(DiffEdit(before, after), acceptsNameCharacter, true);
}

std::u16string FitObjectName(const std::u16string &text) { return GuardObjectName(u"", text).text; }

NameDialogModel::NameDialogModel(const std::string &workflowTag, const std::string &sourcePath,
                                 const std::vector<std::u16string> &fileTypeTexts) {
    // Any other tag takes the second caption; a list too short for the index leaves the caption
    // empty.
    const std::size_t index = workflowTag == "True Type Font" ? 0 : 1;
    if (index < fileTypeTexts.size()) caption_ = fileTypeTexts[index];
    proposal_ = FitObjectName(kdx::fromUtf8(FileTitle(sourcePath)));
    name_ = proposal_;
}

GuardedText NameDialogModel::edit(const std::u16string &after) {
    GuardedText guarded = GuardObjectName(name_, after);
    name_ = guarded.text;
    return guarded;
}

}  // namespace glyphmill
