// What a dialog exposes to have the texts of a language file applied to it: its caption, its
// numbered controls and their lists. Each program's language-file format says which texts go
// where; the windows implement this once (qtcommon/widget_texts.h).
#pragma once

#include <string>
#include <vector>

namespace platform {

class DialogTextTarget {
public:
    virtual ~DialogTextTarget() = default;
    virtual void setCaption(const std::u16string &caption) = 0;
    virtual std::vector<int> controlNumbers() const = 0;  // the direct child controls, in order
    virtual void setControlText(int control, const std::u16string &text) = 0;
    virtual void setComboEntries(int control, const std::vector<std::u16string> &entries) = 0;
};

}  // namespace platform
