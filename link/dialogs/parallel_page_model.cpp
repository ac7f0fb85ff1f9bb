/*
 * Edits the copy's parallel port name through a list of LPT1 to LPT6, and writes every chosen or
 * typed name straight into the copy.
 */
#include "link/dialogs/parallel_page_model.h"

#include "link/dialogs/field_text.h"

namespace printer_link {

ParallelPageModel::ParallelPageModel(LinkDialogCopy &copy) : copy_(copy) {
    name_.fill({"LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6"}, 0);
}

void ParallelPageModel::fill() {
    copy_.port.PortType = kParallelPort;
    name_.text = FieldString(copy_.port.LPTPortName);
    // A stored name that is not in the list keeps its text, with no entry selected.
    name_.selected = name_.find(name_.text);
}

void ParallelPageModel::chooseName(int position) {
    if (!name_.has(position)) return;
    name_.select(position);
    StoreFieldString(copy_.port.LPTPortName, name_.text);
}

void ParallelPageModel::typeName(const std::string &text) {
    name_.text = text;
    name_.selected = name_.find(text);
    StoreFieldString(copy_.port.LPTPortName, text);
}

}  // namespace printer_link
