// The graphic download's prompts in the window: the wizard, and the open-file dialog, message
// boxes and transfer progress that the other downloads show.
#pragma once

#include "glyphmill/dialogs/graphics/graphic_workflow.h"
#include "glyphmill/ui/dialogs/download_prompts_qt.h"

class QWidget;

namespace glyphmill {

class WindowGraphicPrompts : public GraphicPrompts {
public:
    explicit WindowGraphicPrompts(QWidget *window) : window_(window), files_(window) {}

    std::string openFile(const std::u16string &title, const std::u16string &filter) override {
        return files_.openFile(title, filter);
    }
    bool runWizard(GraphicWizard &wizard, const std::vector<std::u16string> &pageTitles,
                   const std::optional<std::vector<std::u16string>> &buttonTexts) override;
    void showMessage(int number) override { files_.showMessage(number); }
    void showFailure(int number, const std::string &cause) override { files_.showFailure(number, cause); }
    printer::LinkUi &downloadUi() override { return files_.downloadUi(); }

private:
    QWidget *window_;
    WindowDownloadPrompts files_;
};

}  // namespace glyphmill
