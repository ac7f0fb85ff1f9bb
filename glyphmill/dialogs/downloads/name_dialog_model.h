// The name dialog of the TrueType and data-file downloads (dialog 143): the caption by the
// workflow, the proposed name and the rule that keeps the name within 8 bytes.
#pragma once

#include <string>
#include <vector>

#include "glyphmill/dialogs/edit_guard.h"
#include "printer/download_job.h"

namespace glyphmill {

// The edit with everything the name rule refuses cut off the inserted text. A character joins
// only when AcceptsTypedCharacter takes it and the name's real bytes in the ANSI code page
// stay within the limit, because the typed-character rule only estimates a wide character as
// 2 bytes. Control characters, "," and characters the code page cannot hold never join (see
// printer::IsObjectNameCharacter).
GuardedText GuardObjectName(const std::u16string &before, const std::u16string &after);

// A text cut to the longest start that the name rule takes, as if it had been typed.
std::u16string FitObjectName(const std::u16string &text);

// The character GuardObjectName cut the edit from `before` to `after` at because it may not
// stand in a name at all (not for want of room), `kept` being the guard's result; empty when
// there was none.
std::u16string RefusedNameCharacter(const std::u16string &before, const std::u16string &after,
                                    const GuardedText &kept);

class NameDialogModel {
public:
    // fileTypeTexts: the "FileType" strings, the TrueType caption first, then the data file's.
    NameDialogModel(printer::Workflow workflowTag, const std::string &sourcePath,
                    const std::vector<std::u16string> &fileTypeTexts);

    const std::u16string &caption() const { return caption_; }

    // The file title, cut to what the name rule takes, so a long file name still gives a
    // name the printer can hold.
    const std::u16string &proposal() const { return proposal_; }

    // The edit box's content: it starts as the proposal, and every change goes through edit().
    const std::u16string &name() const { return name_; }
    GuardedText edit(const std::u16string &after);

    // The character the last edit was cut at because it may not stand in a name at all (not
    // for want of room); empty when there was none. The dialog tells the user about it.
    const std::u16string &refusedCharacter() const { return refused_; }

    // The name OK downloads under: the edit's text, or the proposal when the edit is empty.
    std::u16string result() const { return name_.empty() ? proposal_ : name_; }

private:
    std::u16string caption_;
    std::u16string proposal_;
    std::u16string name_;
    std::u16string refused_;
};

}  // namespace glyphmill
