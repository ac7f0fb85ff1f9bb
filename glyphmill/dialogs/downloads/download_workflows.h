// The TrueType and data-file downloads from the menu: the dialogs they open, in order, the
// file they load, the stream they build and the download step they end in. The dialogs and
// message boxes are reached through DownloadPrompts, so the order and the outcomes do not
// depend on any window system.
#pragma once

#include <filesystem>
#include <string>

#include "glyphmill/dialogs/fonts/font_type_model.h"
#include "glyphmill/dialogs/downloads/name_dialog_model.h"
#include "link/port_info.h"
#include "link/transactions/transactions.h"
#include "printer/download_step.h"
#include "printer/language_profile.h"

namespace kdx {
class LanguageModule;
}

namespace glyphmill {

// The open-file dialogs' titles and name filters (in the form "label (patterns)").
inline constexpr char16_t kTrueTypeOpenTitle[] = u"打开矢量字体文件";
inline constexpr char16_t kTrueTypeFilter[] = u"Font Files (*.ttf *.otf)";
inline constexpr char16_t kDataFileOpenTitle[] = u"打开编码文件";
inline constexpr char16_t kAnyFileFilter[] = u"(*.*) (*)";

class DownloadPrompts {
public:
    virtual ~DownloadPrompts() = default;

    // The font-type dialog on the model; false when cancelled.
    virtual bool chooseFontType(FontTypeModel &model) = 0;

    // The open-file dialog; the chosen path, empty when cancelled.
    virtual std::string openFile(const std::u16string &title, const std::u16string &filter) = 0;

    // The name dialog on the model; false when cancelled.
    virtual bool askName(NameDialogModel &model) = 0;

    // A numbered message in a plain box.
    virtual void showMessage(int number) = 0;

    // A numbered failure with its cause as the detail.
    virtual void showFailure(int number, const std::string &cause) = 0;

    // Asks numbered question `number` with what was found as its detail; false when the user
    // says no.
    virtual bool askDespite(int number, const std::string &finding) = 0;

    // The agreement, the transfer progress and the outcome message of the download step.
    virtual printer::LinkUi &downloadUi() = 0;
};

// What a download works with: copies of the current settings and the process's job and flags.
struct DownloadContext {
    printer_link::PrinterPort printer{};
    const kdx::LanguageModule *module = nullptr;
    std::string language;    // the command language
    printer_link::Memory memory = printer_link::Memory::Flash;  // the memory downloads go into
    std::filesystem::path languageFile;
    std::filesystem::path settingFile;  // XML/Setting.xml, with the character-set lists
    printer::DownloadJob *job = nullptr;
    printer::LinkStatus *status = nullptr;
    printer::TransferTiming timing{};
};

enum class DownloadOutcome {
    Cancelled,       // a dialog was cancelled
    NotAvailable,    // the language or the chosen kind of file has no such download here
    FileUnreadable,  // message 105
    NotAFont,        // message 108
    TextsMissing,    // message 600
    BuildFailed,     // message 103 or 104
    Declined,        // the agreement was declined; nothing was sent
    Sent,            // message 801 or 803
    Failed,          // message 503 or 504
};

// Command 32812 for TrueType files: font type, font file, name, then the module's TrueType
// stream and the download step. A file that cannot be read or is empty ends the download at
// message 105. Another font type chosen ends it as NotAvailable.
DownloadOutcome RunTrueTypeWorkflow(const DownloadContext &context, DownloadPrompts &prompts);

// The same once the font type "True Type Font" is chosen: from the open-file dialog on.
DownloadOutcome RunTrueTypeFileSteps(const DownloadContext &context, DownloadPrompts &prompts);

// Command 32813 (KDXZ only): data file, name, then the data-file stream and the download
// step. A file that cannot be read or is empty ends the download at message 105.
DownloadOutcome RunDataFileWorkflow(const DownloadContext &context, DownloadPrompts &prompts);

}  // namespace glyphmill
