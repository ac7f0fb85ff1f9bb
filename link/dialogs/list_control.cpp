/*
 * Holds a list's entries, selected position and edit text, and finds entries by exact text or by a
 * case-insensitive ASCII prefix, returning -1 when nothing matches.
 */
#include "link/dialogs/list_control.h"

#include <algorithm>

#include "platform/ascii_case.h"

namespace printer_link {

void ListControl::fill(std::vector<std::string> newEntries, int selection) {
    entries = std::move(newEntries);
    // Resetting first means that an out-of-range selection leaves the list unselected with empty
    // text.
    selected = -1;
    text.clear();
    select(selection);
}

void ListControl::select(int position) {
    if (!has(position)) {
        selected = -1;
        return;
    }
    selected = position;
    text = entries[static_cast<size_t>(position)];
}

int ListControl::find(std::string_view entry) const {
    const auto found = std::find(entries.begin(), entries.end(), entry);
    return found == entries.end() ? -1 : static_cast<int>(found - entries.begin());
}

int ListControl::findPrefix(std::string_view prefix) const {
    for (size_t i = 0; i < entries.size(); ++i)
        if (platform::StartsWithIgnoringAsciiCase(entries[i], prefix)) return static_cast<int>(i);
    return -1;
}

}  // namespace printer_link
