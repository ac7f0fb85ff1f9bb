// glyphmill-cli's side of the workflows: the same small interfaces the window answers with
// dialogs, answered from the command line, with progress and messages on the terminal. The
// numbered messages are the English language file's.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "glyphmill/cli/progress_line.h"
#include "glyphmill/dialogs/downloads/download_workflows.h"
#include "printer/download_ui.h"

namespace glyphmill::cli {

// The English texts of the numbered messages.
class MessageTexts {
public:
    explicit MessageTexts(std::filesystem::path languageFile) : file_(std::move(languageFile)) {}

    const std::filesystem::path &file() const { return file_; }

    // The text of message number (UTF-8), with the cause after it when there is one.
    std::string text(int number, const std::string &cause = {}) const;

private:
    std::filesystem::path file_;
};

// Progress on standard error (a line per tenth when it is not a terminal), the outcome of a
// download on standard output. Running a download command is the user's agreement.
class TerminalUi : public printer::LinkUi {
public:
    explicit TerminalUi(const MessageTexts &texts) : texts_(texts) {}

    bool confirmDownload() override { return true; }
    // Nothing is said until some of the stream is on its way: a printer that cannot be reached
    // is no "sending 0%".
    void showProgress(int percent) override {
        if (percent > 0) progress_.show(percent);
    }
    void showMessage(int number, printer::MessageKind kind, const std::string &detail) override;

    // The failure message of the download, with its cause; empty when there was none.
    const std::string &failure() const { return failure_; }

private:
    const MessageTexts &texts_;
    ProgressLine progress_{"sending"};
    std::string failure_;
};

// The download workflows' dialogs, answered from the command line: TrueType where the font
// types offer it, FILE for the open-file dialog, --name (or the proposal) for the name dialog.
class TerminalPrompts : public DownloadPrompts {
public:
    TerminalPrompts(const MessageTexts &texts, std::string file, std::optional<std::string> name)
        : texts_(texts), file_(std::move(file)), name_(std::move(name)), ui_(texts) {}

    bool chooseFontType(FontTypeModel &model) override;
    std::string openFile(const std::u16string &title, const std::u16string &filter) override;
    bool askName(NameDialogModel &model) override;
    void showMessage(int number) override;
    void showFailure(int number, const std::string &cause) override;
    // The command is the user's answer: the finding is a warning, and the file goes as it is.
    bool askDespite(int number, const std::string &finding) override;
    printer::LinkUi &downloadUi() override { return ui_; }

    // What went wrong, as the user reads it: a numbered message with its cause, or why the
    // name was refused. Empty when nothing did.
    std::string failure() const;

private:
    const MessageTexts &texts_;
    std::string file_;
    std::optional<std::string> name_;
    TerminalUi ui_;
    std::string failure_;
};

}  // namespace glyphmill::cli
