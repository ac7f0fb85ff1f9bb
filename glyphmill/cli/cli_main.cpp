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
#include "printer/printer_resources.h"
#include "printer/source_file.h"
#include "fonts/bitmap_font_capabilities.h"

using namespace glyphmill;
using namespace glyphmill::cli;

namespace {

std::string utf8(kdx::WView text) { return platform::toUtf8(text); }

class Session {
public:
    explicit Session(const Arguments &arguments)
        : arguments_(arguments), texts_(platform::programFolder() / LanguageFile(platform::UiLanguage::English)) {
        try {
            module_ = std::make_unique<kdx::LanguageModule>(platform::programFolder(), arguments.language);
        } catch (const std::exception &error) {
            throw Failure{kPrinterFailure, "cannot load the " + arguments.language + " module: " + error.what()};
        }
    }

    void run() {
        const std::string &command = arguments_.command;
        if (command == "memory") return memory();
        if (command == "list") return list();
        if (command == "delete") return remove();
        if (command == "format") return format();
        if (command == "test-print") return testPrint();
        if (command == "download-ttf") return downloadFile(true);
        if (command == "download-data") return downloadFile(false);
        if (command == "send") return send();
        if (command == "charsets") return charsets();
        if (command == "font-make") return RunFontMake(arguments_, *module_, texts_, settingFile());
        if (command == "download-font") return RunDownloadFont(arguments_, *module_, texts_);
        if (command == "font-wrap") return RunFontWrap(arguments_, *module_, texts_, settingFile());
    }

private:
    std::string memoryName() const { return std::string(printer_link::MemoryName(arguments_.memory)); }

    void memory() {
        const auto freeBytes = printer::QueryModuleMemory(arguments_.printer(), module_.get(), arguments_.memory);
        if (!freeBytes)
            throw Failure{kPrinterFailure,
                          withCause("the free memory of " + memoryName() + " could not be read", freeBytes.cause())};
        std::cout << *freeBytes << '\n';
    }

    printer::FileListing listing() {
        printer::FileListing files = printer::ListPrinterFiles(arguments_.printer(), module_.get(), arguments_.memory);
        if (!files.ok)
            throw Failure{kPrinterFailure, texts_.text(messages::kListingFailed, files.failure)};
        return files;
    }

    void list() {
        const printer::FileListing files = listing();
        if (arguments_.json) {
            nlohmann::ordered_json records = nlohmann::ordered_json::array();
            for (const FileRecord &r : files.records)
                records.push_back({{"memory", utf8(kdx::fieldOf(r.memory))},
                                   {"name", utf8(kdx::fieldOf(r.name))},
                                   {"type", utf8(kdx::fieldOf(r.type))},
                                   {"size", utf8(kdx::fieldOf(r.size))}});
            printJson(records);
            return;
        }
        for (const FileRecord &r : files.records)
            std::cout << utf8(kdx::fieldOf(r.memory)) << '\t' << utf8(kdx::fieldOf(r.name)) << '\t'
                      << utf8(kdx::fieldOf(r.type)) << '\t' << utf8(kdx::fieldOf(r.size)) << '\n';
    }

    // The listed records with these names; every name must be listed.
    std::vector<FileRecord> recordsNamed(const std::vector<std::string> &names) {
        const printer::FileListing files = listing();
        std::vector<FileRecord> chosen;
        for (const std::string &name : names) {
            const std::u16string wanted = platform::fromUtf8(name);
            auto found = std::find_if(files.records.begin(), files.records.end(),
                                      [&](const FileRecord &r) { return kdx::fieldOf(r.name) == wanted; });
            if (found == files.records.end())
                throw Failure{kPrinterFailure, "no file named " + name + " in " + memoryName()};
            chosen.push_back(*found);
        }
        return chosen;
    }

    void remove() {
        const std::vector<FileRecord> records = recordsNamed(arguments_.operands);
        if (const auto sent = printer::DeleteFiles(arguments_.printer(), module_.get(), records); !sent)
            throw Failure{kPrinterFailure, texts_.text(messages::kDeleteFailed, sent.cause())};
        std::cout << "deleted " << records.size() << " file(s)\n";
    }

    void format() {
        if (const auto formatted = printer::FormatStorage(arguments_.printer(), module_.get(), arguments_.memory); !formatted)
            throw Failure{kPrinterFailure, texts_.text(messages::kFormatFailed, formatted.cause())};
        std::cout << "formatted " << memoryName() << '\n';
    }

    void testPrint() {
        const FileRecord record = recordsNamed(arguments_.operands).front();
        if (const auto sent =
                printer::PrintTestFile(arguments_.printer(), module_.get(), record, arguments_.memory, arguments_.testText);
            !sent)
            throw Failure{kPrinterFailure, texts_.text(messages::kTestPrintFailed, sent.cause())};
        std::cout << "test print sent\n";
    }

    // The window's download workflows, their dialogs answered from the command line.
    void downloadFile(bool trueType) {
        const std::string &path = arguments_.operands.front();
        TerminalPrompts prompts(texts_, path, arguments_.name);
        DownloadContext context;
        context.printer = arguments_.printer();
        context.module = module_.get();
        context.language = arguments_.language;
        context.memory = arguments_.memory;
        context.languageFile = texts_.file();
        context.job = &job_;
        context.status = &status_;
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

    void send() {
        const std::string &path = arguments_.operands.front();
        printer::DownloadJob file;
        if (!printer::LoadSourceFile(path, file)) throw Failure{kBadUsage, "cannot read " + path + " (missing or empty)"};
        if (const auto sent =
                printer_link::SendTransaction(arguments_.printer(), file.SourceBuffer.data(), file.SourceBuffer.size());
            !sent)
            throw Failure{kPrinterFailure, withCause("the file could not be sent", sent.cause())};
        std::cout << "sent " << file.SourceBuffer.size() << " bytes\n";
    }

    // The groups and character sets the language offers for bitmap fonts.
    void charsets() {
        const fonts::BitmapFontCapabilities prop = LanguageFontOptions(*module_, arguments_.language, texts_);
        const std::vector<CharsetGroupEntry> groups = ListCharsets(prop, settingFile());
        if (arguments_.json) printJson(CharsetsJson(groups));
        else PrintCharsets(std::cout, groups);
    }

    static std::filesystem::path settingFile() { return SettingFile(platform::programFolder()); }

    // Text that is not UTF-8 never stops the output: a bad byte becomes U+FFFD.
    static void printJson(const nlohmann::ordered_json &value) {
        std::cout << value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    }

    const Arguments &arguments_;
    MessageTexts texts_;
    std::unique_ptr<kdx::LanguageModule> module_;
    printer::DownloadJob job_;
    printer::LinkStatus status_;
};

}  // namespace

int main(int argc, char **argv) {
    try {
        Arguments arguments = parseArguments(std::vector<std::string>(argv + 1, argv + argc));
        if (arguments.help) {
            std::cout << kUsage;
            return kDone;
        }
        if (arguments.version) {
            std::cout << "glyphmill-cli " << kdx::kProjectVersion << '\n';
            return kDone;
        }
        // The window's reply wait from Config.ini (read only, never created), unless the line says.
        if (!arguments.replyTimeoutMs)
            arguments.replyWait = printer_link::readReplyWait(platform::ProfileStore(platform::configFile("Glyphmill")));
        if (!arguments.holdOffMs)
            arguments.holdOff = printer_link::readHoldOff(platform::ProfileStore(platform::configFile("Glyphmill")));
        platform::RaiseOpenFileLimit();
        Session session(arguments);
        session.run();
        return kDone;
    } catch (const UsageError &error) {
        std::cerr << "glyphmill-cli: " << error.message << "\n(see glyphmill-cli --help)\n";
        return kBadUsage;
    } catch (const Failure &failure) {
        std::cerr << "glyphmill-cli: " << failure.message << '\n';
        return failure.code;
    } catch (const std::exception &error) {
        std::cerr << "glyphmill-cli: " << error.what() << '\n';
        return kPrinterFailure;
    }
}
