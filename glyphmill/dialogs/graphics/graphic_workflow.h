// The graphic download from the menu (command 32814): the picture file, the three-page wizard
// that turns, scales and binarises it and names it, and the download step once the wizard is
// gone. The window answers the prompts with dialogs; glyphmill-cli runs the same steps from its
// command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "glyphmill/dialogs/graphics/graphic_source.h"
#include "glyphmill/dialogs/graphics/graphic_wizard.h"
#include "printer/download_ui.h"

namespace glyphmill {

// The open-file dialog's title and its name filters, every picture kind first.
inline constexpr char16_t kGraphicOpenTitle[] = u"打开图形文件";
inline constexpr char16_t kGraphicFilter[] =
    u"All Image Files (*.bmp *.jpg *.jpeg *.jpe *.jp2 *.png *.gif *.pcx *.tif *.tiff);;BMP (*.bmp);;"
    u"JPEG (*.jpg *.jpeg *.jpe);;JPEG 2000 (*.jp2);;PNG (*.png);;GIF (*.gif);;PCX (*.pcx);;TIFF (*.tif *.tiff)";

class GraphicPrompts {
public:
    virtual ~GraphicPrompts() = default;

    // The open-file dialog; the chosen path, empty when cancelled.
    virtual std::string openFile(const std::u16string &title, const std::u16string &filter) = 0;

    // The wizard over the run: the three page titles, and the Back, Next, Finish and Cancel
    // texts (nothing: the standard ones). Its Finish calls wizard.finish() and shows the
    // message that gives. True when it closed by Finish.
    virtual bool runWizard(GraphicWizard &wizard, const std::vector<std::u16string> &pageTitles,
                           const std::optional<std::vector<std::u16string>> &buttonTexts) = 0;

    // A numbered message in a plain box.
    virtual void showMessage(int number) = 0;
    // A numbered failure with its cause as the detail.
    virtual void showFailure(int number, const std::string &cause) = 0;

    // The transfer progress and the outcome message of the download step.
    virtual printer::LinkUi &downloadUi() = 0;
};

enum class GraphicOutcome {
    Cancelled,      // the open-file dialog or the wizard was cancelled
    FileUnreadable, // message 105
    NotAPicture,    // message 614
    TextsMissing,   // message 600: the language file has no wizard page titles
    NotBuilt,       // Finish ended at message 604 or 107; nothing was sent
    Sent,           // message 802
    Failed,         // message 503 or 504
};

// The picture of `path` for a new run; when there is none, the message that stops the command
// (105, 614) is shown with its cause and the pending job emptied.
GraphicSource OpenGraphicPicture(const std::string &path, printer::DownloadJob &job, GraphicPrompts &prompts);

// Sends the stream Finish left in the pending job through the download step: message 802, or
// 503 and 504 with their causes. The job is empty afterwards.
printer::DownloadResult SendGraphic(const DownloadContext &context, printer::LinkUi &ui);

// Command 32814: file, picture, wizard, then the download step after the wizard has closed,
// only when its Finish built a stream in this run. Every other end leaves the job empty.
GraphicOutcome RunGraphicWorkflow(const GraphicContext &context, GraphicPrompts &prompts);

}  // namespace glyphmill
