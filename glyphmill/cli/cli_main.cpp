// glyphmill-cli: the printer workflows of Glyphmill from a terminal or a script.
#include <algorithm>
#include <exception>
#include <iostream>
#include <memory>

#include <nlohmann/json.hpp>

#include "generated/project_version.h"
#include "glyphmill/cli/charset_listing.h"
#include "glyphmill/cli/cli_arguments.h"
#include "glyphmill/cli/cli_failure.h"
#include "glyphmill/cli/font_file_commands.h"
#include "glyphmill/cli/font_make_command.h"
#include "glyphmill/cli/graphic_command.h"
#include "glyphmill/cli/terminal_prompts.h"
#include "glyphmill/dialogs/downloads/download_workflows.h"
#include "glyphmill/settings/app_settings.h"
#include "link/link_settings.h"
#include "link/message_numbers.h"
#include "link/transactions/transactions.h"
#include "platform/text_codec.h"
#include "modules/common/wide_text.h"
#include "modules/host/language_module.h"
#include "platform/config_paths.h"
#include "platform/open_file_limit.h"
#include "platform/profile_store.h"
#include "platform/program_folder.h"
#include "printer/download_step.h"
#include "printer/free_memory.h"
#include "printer/print_readiness.h"
#include "printer/printer_resources.h"
#include "printer/source_file.h"
#include "fonts/bitmap_font_capabilities.h"

using namespace glyphmill;
using namespace glyphmill::cli;

namespace {

// Turns the module's wide text into UTF-8 for stdout and the JSON output; every field of a listed
// record goes through it.
std::string utf8(kdx::WView text) { return platform::ToUtf8(text); }

// Runs one parsed command against one printer. It holds the arguments by reference, so they must
// outlive the Session, as main's local does. The English message texts and the loaded language
// module live as long as the Session. run picks the work from arguments_.which. job_ and status_
// are handed out as pointers through downloadContext, so every workflow in a run shares them.
class Session {
public:
    // texts_ is built first from the English language file in the program folder. Any
    // std::exception from loading the module becomes a Failure with exit code 1, and the message
    // names the language.
    explicit Session(const Arguments &arguments)
        : arguments_(arguments), texts_(platform::ProgramFolder() / LanguageFile(platform::UiLanguage::English)) {
        try {
            module_ = std::make_unique<kdx::LanguageModule>(platform::ProgramFolder(), arguments.language);
        } catch (const std::exception &error) {
            throw Failure{kPrinterFailure, "cannot load the " + arguments.language + " module: " + error.what()};
        }
    }

    // Each case returns, so only None reaches the throw below, which exits with 2. The last four
    // commands get the same printer, module and memory through a fresh downloadContext.
    void run() {
        switch (arguments_.which) {
            case CliCommand::Memory: return memory();
            case CliCommand::List: return list();
            case CliCommand::Delete: return remove();
            case CliCommand::Format: return format();
            case CliCommand::TestPrint: return testPrint();
            case CliCommand::DownloadTrueType: return downloadFile(true);
            case CliCommand::DownloadData: return downloadFile(false);
            case CliCommand::Send: return send();
            case CliCommand::Charsets: return charsets();
            case CliCommand::FontMake: return RunFontMake(arguments_, downloadContext(), texts_);
            case CliCommand::DownloadFont: return RunDownloadFont(arguments_, downloadContext(), texts_);
            case CliCommand::FontWrap: return RunFontWrap(arguments_, downloadContext(), texts_);
            case CliCommand::Graphic: return RunGraphic(arguments_, downloadContext(), texts_);
            case CliCommand::None: break;
        }
        // A command the line was read as but that names nothing to run is a usage mistake.
        throw Failure{kBadUsage, "unknown command '" + arguments_.command + "'"};
    }

private:
    // The printable name of the memory chosen with --memory, used in messages.
    std::string memoryName() const { return std::string(printer_link::MemoryName(arguments_.memory)); }

    // The result tests false when the query failed. WithCause adds its cause only when there is
    // one, giving "the free memory of <memory> could not be read: <cause>". On success the count
    // goes alone on one line of stdout.
    void memory() {
        const auto freeBytes = printer::QueryModuleMemory(arguments_.printer(), module_.get(), arguments_.memory);
        if (!freeBytes)
            throw Failure{kPrinterFailure,
                          WithCause("the free memory of " + memoryName() + " could not be read", freeBytes.cause())};
        std::cout << *freeBytes << '\n';
    }

    // Shared by list and recordsNamed, so a listing that fails exits with 1 and the kListingFailed
    // text with the printer's failure.
    printer::FileListing listing() {
        printer::FileListing files = printer::ListPrinterFiles(arguments_.printer(), module_.get(), arguments_.memory);
        if (!files.ok)
            throw Failure{kPrinterFailure, texts_.text(messages::kListingFailed, files.failure)};
        return files;
    }

    // A full listing still prints every record it holds. Only the warning on stderr tells that
    // more files may exist.
    void list() {
        const printer::FileListing files = listing();
        // The records stay what they were for scripts; the warning goes beside them.
        if (files.full)
            std::cerr << "glyphmill-cli: warning: " << texts_.text(messages::kListingFull) << " ("
                      << files.records.size() << " listed)\n";
        // ordered_json keeps the keys in insertion order, so each object reads memory, name, type,
        // size.
        if (arguments_.json) {
            nlohmann::ordered_json records = nlohmann::ordered_json::array();
            for (const FileRecord &r : files.records)
                records.push_back({{"memory", utf8(kdx::FieldOf(r.memory))},
                                   {"name", utf8(kdx::FieldOf(r.name))},
                                   {"type", utf8(kdx::FieldOf(r.type))},
                                   {"size", utf8(kdx::FieldOf(r.size))}});
            printJson(records);
            return;
        }
        // One tab-separated line per record, with the same four fields in the same order as the
        // JSON.
        for (const FileRecord &r : files.records)
            std::cout << utf8(kdx::FieldOf(r.memory)) << '\t' << utf8(kdx::FieldOf(r.name)) << '\t'
                      << utf8(kdx::FieldOf(r.type)) << '\t' << utf8(kdx::FieldOf(r.size)) << '\n';
    }

    // The listed records with these names; every name must be listed.
    std::vector<FileRecord> recordsNamed(const std::vector<std::string> &names) {
        // The printer is listed once for all names. Each name is converted to UTF-16 and compared
        // exactly with the record's name field, and the first match is kept. A name given twice
        // yields its record twice. When the listing was full, the message adds the count shown,
        // e.g. "… among the 50 files one list shows", because the file may lie beyond them.
        const printer::FileListing files = listing();
        std::vector<FileRecord> chosen;
        for (const std::string &name : names) {
            const std::u16string wanted = platform::FromUtf8(name);
            auto found = std::find_if(files.records.begin(), files.records.end(),
                                      [&](const FileRecord &r) { return kdx::FieldOf(r.name) == wanted; });
            if (found == files.records.end())
                throw Failure{kPrinterFailure, "no file named " + name + " in " + memoryName() +
                                                   (files.full ? " among the " + std::to_string(files.records.size()) +
                                                                     " files one list shows"
                                                               : std::string())};
            chosen.push_back(*found);
        }
        return chosen;
    }

    // Every name is resolved before anything is sent, so one unknown name deletes nothing. The
    // count printed is the number of names resolved, duplicates included.
    void remove() {
        const std::vector<FileRecord> records = recordsNamed(arguments_.operands);
        if (const auto sent = printer::DeleteFiles(arguments_.printer(), module_.get(), records); !sent)
            throw Failure{kPrinterFailure, texts_.text(messages::kDeleteFailed, sent.cause())};
        std::cout << "deleted " << records.size() << " file(s)\n";
    }

    // Formats the memory chosen with --memory and reports failure with exit code 1.
    void format() {
        if (const auto formatted = printer::FormatStorage(arguments_.printer(), module_.get(), arguments_.memory); !formatted)
            throw Failure{kPrinterFailure, texts_.text(messages::kFormatFailed, formatted.cause())};
        std::cout << "formatted " << memoryName() << '\n';
    }

    // Every operand is looked up, but only the first one's record is test-printed.
    void testPrint() {
        const FileRecord record = recordsNamed(arguments_.operands).front();
        const printer::TestPrintOutcome printed =
            printer::SendTestPrint(arguments_.printer(), module_.get(), record, arguments_.memory, arguments_.testText,
                                   platform::UiLanguage::English);
        if (!printed.sent) throw Failure{kPrinterFailure, texts_.text(messages::kTestPrintFailed, printed.sent.cause())};
        // The job went out but the printer reported it was not ready. This is only a warning on
        // stderr, the exit code stays 0, and "test print sent" is not printed.
        if (!printed.readiness.ready) {
            std::cerr << "glyphmill-cli: warning: "
                      << texts_.text(messages::kPrinterNotReady, printed.readiness.state) << '\n';
            return;
        }
        std::cout << "test print sent\n";
    }

    // What the window's workflows work with: this command line's printer, module and memory.
    DownloadContext downloadContext() {
        // A new context is built on each call, but job and status point at the Session's own
        // members, so state set by one workflow is seen by the next.
        DownloadContext context;
        context.printer = arguments_.printer();
        context.module = module_.get();
        context.language = arguments_.language;
        context.memory = arguments_.memory;
        context.languageFile = texts_.file();
        context.settingFile = settingFile();
        context.job = &job_;
        context.status = &status_;
        return context;
    }

    // The window's download workflows, their dialogs answered from the command line.
    void downloadFile(bool trueType) {
        // The first operand is the file. TerminalPrompts answers the workflow's dialogs from that
        // path and --name.
        const std::string &path = arguments_.operands.front();
        TerminalPrompts prompts(texts_, path, arguments_.name);
        const DownloadContext context = downloadContext();
        // Sent and Declined end with 0. A language that lacks the feature, an unreadable or
        // non-font file, or a cancel ends with 2. Missing texts, a failed build or a failed send
        // end with 1. The prompts supply the message.
        switch (trueType ? RunTrueTypeWorkflow(context, prompts) : RunDataFileWorkflow(context, prompts)) {
            case DownloadOutcome::Sent:
            case DownloadOutcome::Declined: return;
            case DownloadOutcome::NotAvailable:
                throw Failure{kBadUsage, arguments_.language + " printers take no " +
                                             (trueType ? "TrueType fonts" : "data files")};
            case DownloadOutcome::FileUnreadable:
            case DownloadOutcome::NotAFont: throw Failure{kBadUsage, path + ": " + prompts.failure()};
            case DownloadOutcome::Cancelled: throw Failure{kBadUsage, prompts.failure()};
            case DownloadOutcome::TextsMissing:
            case DownloadOutcome::BuildFailed:
            case DownloadOutcome::Failed: throw Failure{kPrinterFailure, prompts.failure()};
        }
    }

    // The file's bytes go to the printer as one transaction, exactly as read, with no conversion
    // by the module.
    void send() {
        const std::string &path = arguments_.operands.front();
        printer::DownloadJob file;
        // LoadSourceFile fails for a missing or empty file, and that is treated as a usage mistake
        // with exit code 2.
        if (!printer::LoadSourceFile(path, file)) throw Failure{kBadUsage, "cannot read " + path + " (missing or empty)"};
        if (const auto sent =
                printer_link::SendTransaction(arguments_.printer(), file.SourceBuffer.data(), file.SourceBuffer.size());
            !sent)
            throw Failure{kPrinterFailure, WithCause("the file could not be sent", sent.cause())};
        std::cout << "sent " << file.SourceBuffer.size() << " bytes\n";
    }

    // The groups and character sets the language offers for bitmap fonts.
    void charsets() {
        // The module's bitmap-font options for this language are listed against the setting file,
        // then printed either as JSON or as text.
        const fonts::BitmapFontCapabilities prop = LanguageFontOptions(*module_, arguments_.language, texts_);
        const std::vector<CharsetGroupEntry> groups = ListCharsets(prop, settingFile());
        if (arguments_.json) printJson(CharsetsJson(groups));
        else PrintCharsets(std::cout, groups);
    }

    // Derived from the program folder on each call.
    static std::filesystem::path settingFile() { return SettingFile(platform::ProgramFolder()); }

    // Text that is not UTF-8 never stops the output: a bad byte becomes U+FFFD.
    static void printJson(const nlohmann::ordered_json &value) {
        // An indent of -1 writes the whole value on one line. ensure_ascii false leaves non-ASCII
        // text as UTF-8 rather than escaping it.
        std::cout << value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    }

    // A reference, not a copy, so later changes main makes to its Arguments would be seen here.
    const Arguments &arguments_;
    MessageTexts texts_;
    std::unique_ptr<kdx::LanguageModule> module_;
    printer::DownloadJob job_;
    printer::LinkStatus status_;
};

}  // namespace

// Exit codes: 0 when done, 2 for usage mistakes, 1 for printer and other failures. Exceptions of
// other types are not caught.
int main(int argc, char **argv) {
    try {
        // argv[0] is skipped, so the parser sees only what was typed after the program name.
        Arguments arguments = ParseArguments(std::vector<std::string>(argv + 1, argv + argc));
        // --help and --version are answered before any settings, the module or the printer are
        // touched.
        if (arguments.help) {
            std::cout << kUsage;
            return kDone;
        }
        if (arguments.version) {
            std::cout << "glyphmill-cli " << kdx::kProjectVersion << '\n';
            return kDone;
        }
        // A code page the conversions do not know is no reason to stop, but the user hears of it.
        if (const std::string problem = platform::CodePageSettingProblem(); !problem.empty())
            std::cerr << "glyphmill-cli: warning: " << problem << '\n';
        // The window's reply wait from Config.ini (read only, never created), unless the line says.
        if (!arguments.replyTimeoutMs)
            arguments.replyWait = printer_link::ReadReplyWait(platform::ProfileStore(platform::ConfigFile("Glyphmill")));
        // The hold-off limit is read on its own, so giving only --timeout still takes the hold-off
        // from Config.ini, and the reverse.
        if (!arguments.holdOffMs)
            arguments.holdOff = printer_link::ReadHoldOff(platform::ProfileStore(platform::ConfigFile("Glyphmill")));
        // Raised before the Session loads the module or any command runs.
        platform::RaiseOpenFileLimit();
        // The Session is built only after the reply wait and hold-off are final, because printer()
        // copies them at each call.
        Session session(arguments);
        session.run();
        return kDone;
    } catch (const UsageError &error) {
        // Parse errors add a pointer to --help and exit with 2.
        std::cerr << "glyphmill-cli: " << error.message << "\n(see glyphmill-cli --help)\n";
        return kBadUsage;
    } catch (const Failure &failure) {
        std::cerr << "glyphmill-cli: " << failure.message << '\n';
        // The Failure's own code is the exit code, 1 or 2.
        return failure.code;
    } catch (const std::exception &error) {
        std::cerr << "glyphmill-cli: " << error.what() << '\n';
        // Any other standard exception counts as a printer failure.
        return kPrinterFailure;
    }
}
