// The font-type dialog (dialog 350): which kinds of font file the command language takes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "printer/download_job.h"

namespace glyphmill {

struct FontTypeEntry {
    printer::Workflow workflow;  // the download the entry starts
    std::string text;            // as the list shows it
};

class FontTypeModel {
public:
    // The entries of FontTypeChoices; the first is selected.
    explicit FontTypeModel(const std::string &language);

    const std::vector<FontTypeEntry> &entries() const { return entries_; }

    int selection() const { return selection_; }
    void select(int index);  // an index outside the list is ignored

    // Whether OK may close the dialog: when an entry is selected.
    bool canAccept() const;

    // The workflow OK starts, or nothing when no entry is selected.
    std::optional<printer::Workflow> chosenTag() const;

private:
    std::vector<FontTypeEntry> entries_;
    int selection_ = 0;
};

}  // namespace glyphmill
