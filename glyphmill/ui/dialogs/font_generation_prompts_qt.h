// The prompts of the generation dialog's actions in the window: message boxes, the save dialog,
// the progress window while the glyphs are drawn, the preview dialog and the transfer progress.
// The actions run under the wait cursor; whatever asks the user shows the usual one.
#pragma once

#include "glyphmill/dialogs/fonts/fit_notice.h"
#include "glyphmill/dialogs/fonts/font_generation_workflow.h"
#include "glyphmill/ui/dialogs/transfer_dialog.h"

class QWidget;

namespace glyphmill {

class WindowFontPrompts : public FontGenerationPrompts {
public:
    // `notice` (when given) hears how the drawn glyphs fit.
    explicit WindowFontPrompts(QWidget *parent, FitNotice *notice = nullptr)
        : parent_(parent), notice_(notice), transfer_(parent) {}

    void showMessage(int number, printer::MessageKind kind, const std::string &detail) override;
    std::filesystem::path saveFile(const std::u16string &title, const std::string &filter,
                                   const std::string &proposedName, const SaveTargetCheck &check) override;
    void followRendering(RenderTask &task) override;
    void showPreview(FontPreview &preview) override;
    printer::LinkUi &downloadUi() override { return transfer_; }
    void glyphsDrawn(const FitAdvice &advice) override {
        if (notice_) notice_->glyphsDrawn(advice);
    }

private:
    QWidget *parent_;
    FitNotice *notice_;
    TransferProgress transfer_;
};

}  // namespace glyphmill
