// The bitmap-font workflows' dialogs answered from font-make's and font-wrap's options: the save
// dialog by --output, the preview dialog by --preview (every page written as a PNG file), the
// property dialog by the wrap's choices, the download mode by the command. Messages go to
// standard output, failures end the command with their exit code.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "glyphmill/cli/cli_arguments.h"
#include "glyphmill/cli/cli_failure.h"
#include "glyphmill/cli/terminal_prompts.h"
#include "glyphmill/dialogs/fonts/bitmap_file_download.h"
#include "glyphmill/dialogs/fonts/font_generation_workflow.h"
#include "printer/bitmap_font_wrap.h"

namespace glyphmill::cli {

// Refuses, before any work, a --output whose folder is missing or not writable or that names a
// folder, and a --preview folder that cannot be created or written to: Failure kBadUsage with
// message 700, as the save dialog refuses them.
void CheckFontDestinations(const BitmapFontArguments &font, const MessageTexts &texts);

// Writes every page of the preview as folder/page-001.png, page-002.png, ..., one dot per pixel,
// and says where. Failure kPrinterFailure when a page cannot be drawn or written.
void WritePreviewPages(const std::filesystem::path &folder, PagedPreview &preview, const MessageTexts &texts);

// font-make's answers.
class TerminalFontPrompts : public FontGenerationPrompts {
public:
    TerminalFontPrompts(const MessageTexts &texts, const BitmapFontArguments &font) : texts_(texts), font_(font), ui_(texts) {}

    void showMessage(int number, printer::MessageKind kind, const std::string &detail) override;
    std::filesystem::path saveFile(const std::u16string &title, const std::string &filter,
                                   const std::string &proposedName, const SaveTargetCheck &check) override;
    void followRendering(RenderTask &task) override;
    void showPreview(FontPreview &preview) override;
    printer::LinkUi &downloadUi() override { return ui_; }
    void fontPrepared(const PreparedFont &font) override;
    void glyphsDrawn(const FitAdvice &advice) override;

    // How a run that did not end Done ends the command.
    Failure failure(FontActionOutcome outcome) const;

private:
    const MessageTexts &texts_;
    const BitmapFontArguments &font_;
    TerminalUi ui_;
    std::filesystem::path saved_;
    bool prepared_ = false;
    std::string failure_;
};

// download-font's and font-wrap's answers: FILE for the open-file dialog, the download mode, and
// for font-wrap the property dialog's choices, then --output and --preview from its model; the
// wrapped font goes to the download step only with --download.
class TerminalBitmapFilePrompts : public BitmapFilePrompts {
public:
    TerminalBitmapFilePrompts(const MessageTexts &texts, const Arguments &arguments, DownloadMode mode,
                              std::filesystem::path settingFile)
        : texts_(texts), arguments_(arguments), mode_(mode), settingFile_(std::move(settingFile)),
          terminal_(texts, arguments.operands.front(), arguments.name) {}

    bool chooseFontType(FontTypeModel &model) override { return terminal_.chooseFontType(model); }
    std::string openFile(const std::u16string &title, const std::u16string &filter) override {
        return terminal_.openFile(title, filter);
    }
    bool askName(NameDialogModel &model) override { return terminal_.askName(model); }
    void showMessage(int number) override { terminal_.showMessage(number); }
    void showFailure(int number, const std::string &cause) override { terminal_.showFailure(number, cause); }
    bool askDespite(int number, const std::string &finding) override { return terminal_.askDespite(number, finding); }
    printer::LinkUi &downloadUi() override { return terminal_.downloadUi(); }
    bool chooseDownloadMode(DownloadMode &mode) override;
    // --as-is insists; without it the refusal ends the command, naming the command that
    // takes the file instead.
    bool sendAnyway(int refusal, const std::string &finding) override;
    std::optional<std::vector<uint8_t>> setBitmapFont(BitmapFontSetModel &model, const kdx::LanguageModule &module,
                                                      printer::Memory memory) override;

    // How a run that did not send ends the command; nothing when it did what was asked.
    std::optional<Failure> failure(BitmapFileOutcome outcome) const;

private:
    std::optional<std::vector<uint8_t>> wrap(BitmapFontSetModel &model, const kdx::LanguageModule &module,
                                             printer::Memory memory);

    const MessageTexts &texts_;
    const Arguments &arguments_;
    DownloadMode mode_;
    std::filesystem::path settingFile_;
    TerminalPrompts terminal_;
};

}  // namespace glyphmill::cli
