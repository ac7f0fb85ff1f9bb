// The dialogs of the download workflows in the window: dialogs 350, 143, 333 and 146, the
// open-file dialog and message boxes of the user prompts, and the transfer progress.
#pragma once

#include "glyphmill/dialogs/fonts/bitmap_file_download.h"
#include "glyphmill/ui/dialogs/transfer_dialog.h"

class QWidget;

namespace glyphmill {

class WindowDownloadPrompts : public BitmapFilePrompts {
public:
    explicit WindowDownloadPrompts(QWidget *window) : window_(window), transfer_(window) {}

    bool chooseFontType(FontTypeModel &model) override;
    std::string openFile(const std::u16string &title, const std::u16string &filter) override;
    bool askName(NameDialogModel &model) override;
    void showMessage(int number) override;
    void showFailure(int number, const std::string &cause) override;
    bool askDespite(int number, const std::string &finding) override;
    printer::LinkUi &downloadUi() override { return transfer_; }
    bool chooseDownloadMode(DownloadMode &mode) override;
    bool sendAnyway(int refusal, const std::string &finding) override;
    std::optional<std::vector<uint8_t>> setBitmapFont(BitmapFontSetModel &model, const kdx::LanguageModule &module,
                                                      printer::Memory memory) override;

private:
    QWidget *window_;
    TransferProgress transfer_;
};

}  // namespace glyphmill
