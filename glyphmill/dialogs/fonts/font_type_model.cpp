/*
 * Lists the font-file kinds the command language accepts for the font-type dialog and tracks which
 * entry is selected.
 */
#include "glyphmill/dialogs/fonts/font_type_model.h"

#include "glyphmill/dialogs/downloads/download_dialog_rules.h"

namespace glyphmill {

FontTypeModel::FontTypeModel(const std::string &language) {
    for (printer::Workflow choice : FontTypeChoices(language))
        entries_.push_back(FontTypeEntry{choice, std::string(printer::WorkflowName(choice))});
}

void FontTypeModel::select(int index) {
    if (index >= 0 && index < static_cast<int>(entries_.size())) selection_ = index;
}

bool FontTypeModel::canAccept() const {
    // selection_ starts at 0 and select keeps it in range, so this is false only when the list is
    // empty.
    return selection_ < static_cast<int>(entries_.size());
}

std::optional<printer::Workflow> FontTypeModel::chosenTag() const {
    if (!canAccept()) return std::nullopt;
    return entries_[std::size_t(selection_)].workflow;
}

}  // namespace glyphmill
