/*
 * Answers the download workflows' prompts without dialogs. Fixed choices come from the command
 * line, and refusals and numbered messages are kept as text for the caller instead of being shown.
 * MessageTexts turns a message number into UTF-8 text from the language file. TerminalUi prints
 * information messages and keeps the download's failure. TerminalPrompts keeps its own failure,
 * and failure() reports it ahead of the download UI's.
 */
#include "glyphmill/cli/terminal_prompts.h"

#include <iostream>

#include "glyphmill/settings/language_file.h"
#include "platform/text_codec.h"
#include "printer/object_names.h"

namespace glyphmill::cli {

std::string MessageTexts::text(int number, const std::string &cause) const {
    const std::optional<std::u16string> found = LookupMessage(file_, number);
    // A number the language file lacks still gives a readable text: 42 becomes "message 42".
    std::string text = found ? platform::ToUtf8(*found) : "message " + std::to_string(number);
    return cause.empty() ? text : text + " (" + cause + ")";
}

void TerminalUi::showMessage(int number, printer::MessageKind kind, const std::string &detail) {
    // Ends any progress line first, so the message starts on a line of its own.
    progress_.breakLine();
    if (kind == printer::MessageKind::Information) std::cout << texts_.text(number) << '\n';
    else failure_ = texts_.text(number, detail);
}

bool TerminalPrompts::chooseFontType(FontTypeModel &model) {
    const auto &entries = model.entries();
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].workflow == printer::Workflow::TrueTypeFont) model.select(int(i));
    return true;
}

// Title and filter are ignored: the answer is always the file given at construction.
std::string TerminalPrompts::openFile(const std::u16string &, const std::u16string &) { return file_; }

bool TerminalPrompts::askName(NameDialogModel &model) {
    if (!name_) {
        // The window's proposal: the file's title cut to what a name can hold.
        if (model.result().empty()) failure_ = "the file's title gives no name; give one with --name";
        return !model.result().empty();
    }
    // A name from the command line is taken whole or refused, never cut.
    const std::u16string wanted = platform::FromUtf8(*name_);
    if (const std::string problem = printer::ObjectNameProblem(wanted); !problem.empty()) {
        failure_ = problem;
        return false;
    }
    model.edit(wanted);
    // The model may change the edited text. Any difference means the name would not arrive whole,
    // so it is refused.
    if (model.result() != wanted) {
        failure_ = "the name '" + *name_ + "' cannot be typed into the name field";
        return false;
    }
    return true;
}

void TerminalPrompts::showMessage(int number) { failure_ = texts_.text(number); }

void TerminalPrompts::showFailure(int number, const std::string &cause) { failure_ = texts_.text(number, cause); }

bool TerminalPrompts::askDespite(int, const std::string &finding) {
    std::cerr << "glyphmill-cli: warning: " << finding << "; sending it as it is\n";
    return true;
}

// The prompts' own failure wins; the download UI's failure is reported only when there is none.
std::string TerminalPrompts::failure() const { return failure_.empty() ? ui_.failure() : failure_; }

}  // namespace glyphmill::cli
