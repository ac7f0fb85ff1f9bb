// glyphmill-cli: the printer workflows of Glyphmill from a terminal or a script.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>

#include "generated/project_version.h"
#include "glyphmill/cli/cli_arguments.h"
#include "glyphmill/cli/terminal_prompts.h"
#include "glyphmill/dialogs/download_workflows.h"
#include "glyphmill/settings/app_settings.h"
#include "link/link_settings.h"
#include "link/message_numbers.h"
#include "link/transactions/transactions.h"
#include "modules/common/text_codec.h"
#include "modules/common/wide_text.h"
#include "modules/host/language_module.h"
#include "platform/config_paths.h"
#include "platform/profile_store.h"
#include "platform/program_folder.h"
#include "printer/download_step.h"
#include "printer/free_memory.h"
#include "printer/language_profile.h"
#include "printer/printer_resources.h"
#include "printer/source_file.h"

using namespace glyphmill;
using namespace glyphmill::cli;

namespace {

enum ExitCode { kDone = 0, kPrinterFailure = 1, kBadUsage = 2 };

struct Failure {
    ExitCode code;
    std::string message;
};

// "text: cause", or the text alone when there is no cause.
std::string withCause(const std::string &text, const std::string &cause) {
    return cause.empty() ? text : text + ": " + cause;
}

std::string utf8(kdx::WView text) { return kdx::toUtf8(text); }

std::string jsonString(const std::string &text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

class Session {
public:
    explicit Session(const Arguments &arguments)
        : arguments_(arguments), texts_(platform::programFolder() / LanguageFile(UiLanguage::English)) {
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
    }

private:
    const std::string &memoryType() const { return arguments_.memoryType; }

    void memory() {
        const auto freeBytes = printing::QueryModuleMemory(arguments_.port, module_.get(), memoryType());
        if (!freeBytes)
            throw Failure{kPrinterFailure,
                          withCause("the free memory of " + memoryType() + " could not be read", freeBytes.cause())};
        std::cout << *freeBytes << '\n';
    }

    printing::FileListing listing() {
        printing::FileListing files = printing::ListPrinterFiles(arguments_.port, module_.get(), memoryType());
        if (!files.ok)
            throw Failure{kPrinterFailure, texts_.text(messages::kListingFailed, files.failure)};
        return files;
    }

    void list() {
        const printing::FileListing files = listing();
        if (arguments_.json) {
            std::cout << '[';
            for (std::size_t i = 0; i < files.records.size(); ++i) {
                const FileRecord &r = files.records[i];
                std::cout << (i ? "," : "") << "{\"memory\":" << jsonString(utf8(kdx::fieldOf(r.memory)))
                          << ",\"name\":" << jsonString(utf8(kdx::fieldOf(r.name)))
                          << ",\"type\":" << jsonString(utf8(kdx::fieldOf(r.type)))
                          << ",\"size\":" << jsonString(utf8(kdx::fieldOf(r.size))) << '}';
            }
            std::cout << "]\n";
            return;
        }
        for (const FileRecord &r : files.records)
            std::cout << utf8(kdx::fieldOf(r.memory)) << '\t' << utf8(kdx::fieldOf(r.name)) << '\t'
                      << utf8(kdx::fieldOf(r.type)) << '\t' << utf8(kdx::fieldOf(r.size)) << '\n';
    }

    // The listed records with these names; every name must be listed.
    std::vector<FileRecord> recordsNamed(const std::vector<std::string> &names) {
        const printing::FileListing files = listing();
        std::vector<FileRecord> chosen;
        for (const std::string &name : names) {
            const std::u16string wanted = kdx::fromUtf8(name);
            auto found = std::find_if(files.records.begin(), files.records.end(),
                                      [&](const FileRecord &r) { return kdx::fieldOf(r.name) == wanted; });
            if (found == files.records.end())
                throw Failure{kPrinterFailure, "no file named " + name + " in " + memoryType()};
            chosen.push_back(*found);
        }
        return chosen;
    }

    void remove() {
        const std::vector<FileRecord> records = recordsNamed(arguments_.operands);
        if (const auto sent = printing::DeleteFiles(arguments_.port, module_.get(), records); !sent)
            throw Failure{kPrinterFailure, texts_.text(messages::kDeleteFailed, sent.cause())};
        std::cout << "deleted " << records.size() << " file(s)\n";
    }

    void format() {
        if (const auto formatted = printing::FormatStorage(arguments_.port, module_.get(), memoryType()); !formatted)
            throw Failure{kPrinterFailure, texts_.text(messages::kFormatFailed, formatted.cause())};
        std::cout << "formatted " << memoryType() << '\n';
    }

    void testPrint() {
        const FileRecord record = recordsNamed(arguments_.operands).front();
        if (const auto sent =
                printing::PrintTestFile(arguments_.port, module_.get(), record, kdx::widen(memoryType()), arguments_.testText);
            !sent)
            throw Failure{kPrinterFailure, texts_.text(messages::kTestPrintFailed, sent.cause())};
        std::cout << "test print sent\n";
    }

    // The window's download workflows, their dialogs answered from the command line.
    void downloadFile(bool trueType) {
        const std::string &path = arguments_.operands.front();
        TerminalPrompts prompts(texts_, path, arguments_.name);
        DownloadContext context;
        context.port = arguments_.port;
        context.module = module_.get();
        context.language = arguments_.language;
        context.memoryType = memoryType();
        context.languageFile = texts_.file();
        context.job = &printing::DownloadJob::pending();
        context.status = &printing::LinkStatus::current();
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
        printing::DownloadJob file;
        if (!printing::LoadSourceFile(path, file)) throw Failure{kBadUsage, "cannot read " + path + " (missing or empty)"};
        if (const auto sent =
                printer_link::SendTransaction(arguments_.port, file.SourceBuffer.data(), file.SourceBuffer.size());
            !sent)
            throw Failure{kPrinterFailure, withCause("the file could not be sent", sent.cause())};
        std::cout << "sent " << file.SourceBuffer.size() << " bytes\n";
    }

    const Arguments &arguments_;
    MessageTexts texts_;
    std::unique_ptr<kdx::LanguageModule> module_;
};

}  // namespace

int main(int argc, char **argv) {
    try {
        const Arguments arguments = parseArguments(std::vector<std::string>(argv + 1, argv + argc));
        if (arguments.help) {
            std::cout << kUsage;
            return kDone;
        }
        if (arguments.version) {
            std::cout << "glyphmill-cli " << kdx::kProjectVersion << '\n';
            return kDone;
        }
        // The window's reply wait from Config.ini (read only, never created), unless the line says.
        printer_link::LinkSettings::current().setReplyWait(
            arguments.replyTimeoutMs
                ? std::chrono::milliseconds(*arguments.replyTimeoutMs)
                : printer_link::readReplyWait(platform::ProfileStore(platform::configFile("Glyphmill"))));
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
