// A Qt dialog or page as the target of a language file's texts: the window title and the texts
// and lists of its numbered controls (qtcommon/numbered.h). A nested page with a dialog number
// of its own is left to its own section.
#pragma once

#include <QWidget>

#include "platform/dialog_texts.h"

namespace qtcommon {

// The width a window needs for its title bar to show its caption whole.
int CaptionWidth(const QWidget &window);

class WidgetTextTarget : public platform::DialogTextTarget {
public:
    explicit WidgetTextTarget(QWidget *dialog) : dialog_(dialog) {}

    void setCaption(const std::u16string &caption) override;
    std::vector<int> controlNumbers() const override;
    void setControlText(int control, const std::u16string &text) override;
    void setComboEntries(int control, const std::vector<std::u16string> &entries) override;

private:
    QWidget *control(int number) const;
    QWidget *dialog_;
};

}  // namespace qtcommon
