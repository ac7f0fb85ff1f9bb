/*
 * Builds the name dialog's state: a caption chosen by workflow, a proposed name cut from the
 * file's title, and the typed name. edit() passes each change through the name rule, which stops
 * at the first refused character, then records whether that stop came from a character names may
 * not hold.
 */
#include "glyphmill/dialogs/downloads/name_dialog_model.h"

#include "glyphmill/dialogs/downloads/download_dialog_rules.h"
#include "platform/text_codec.h"
#include "printer/download_job.h"
#include "printer/object_names.h"
#include "printer/source_file.h"

namespace glyphmill {
namespace {

// A character must be one object names allow and must still fit the byte limit once added to the
// text so far.
bool acceptsNameCharacter(const std::u16string &name, std::u16string_view character) {
    return printer::IsObjectNameCharacter(character) &&
           FitsNameBytes(name, character, printer::kMaxObjectNameBytes);
}

}  // namespace

GuardedText GuardObjectName(const std::u16string &before, const std::u16string &after) {
    // With stopAtRefusal set, a paste keeps only the part before its first refused character.
    return GuardEdit(DiffEdit(before, after), acceptsNameCharacter, true);
}

std::u16string FitObjectName(const std::u16string &text) { return GuardObjectName(u"", text).text; }

NameDialogModel::NameDialogModel(printer::Workflow workflowTag, const std::string &sourcePath,
                                 const std::vector<std::u16string> &fileTypeTexts) {
    // TrueType takes the first caption and every other workflow the second; with too few texts the
    // caption stays empty.
    const std::size_t index = workflowTag == printer::Workflow::TrueTypeFont ? 0 : 1;
    if (index < fileTypeTexts.size()) caption_ = fileTypeTexts[index];
    proposal_ = FitObjectName(platform::FromUtf8(printer::FileTitle(sourcePath)));
    name_ = proposal_;
}

std::u16string RefusedNameCharacter(const std::u16string &before, const std::u16string &after,
                                    const GuardedText &guarded) {
    // The first character the rule refused for what it is, not for the room left, is what
    // the user must be told about; the guard cuts the insertion there.
    const TextEdit change = DiffEdit(before, after);
    // Example: name "AB" and the user pastes "C,D" after it: the guard keeps "C" and stops at ",",
    // so kept is 1 and "," is returned. A character stopped only by the byte limit passes
    // IsObjectNameCharacter and yields empty.
    const std::size_t kept = guarded.text.size() - (change.prefix.size() + change.suffix.size());
    if (kept >= change.inserted.size()) return {};
    const bool pair = change.inserted[kept] >= 0xD800 && change.inserted[kept] <= 0xDBFF;
    const std::u16string_view next = std::u16string_view(change.inserted).substr(kept, pair ? 2 : 1);
    return printer::IsObjectNameCharacter(next) ? std::u16string() : std::u16string(next);
}

GuardedText NameDialogModel::edit(const std::u16string &after) {
    GuardedText guarded = GuardObjectName(name_, after);
    refused_ = RefusedNameCharacter(name_, after, guarded);
    name_ = guarded.text;
    return guarded;
}

}  // namespace glyphmill
