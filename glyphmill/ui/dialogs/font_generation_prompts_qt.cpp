#include "glyphmill/ui/dialogs/font_generation_prompts_qt.h"

#include <chrono>
#include <thread>

#include "glyphmill/ui/dialogs/font_preview_dialog.h"
#include "glyphmill/ui/dialogs/render_progress_dialog.h"
#include "qtcommon/cursors.h"
#include "qtcommon/qt_text.h"
#include "glyphmill/ui/user_prompts.h"

namespace glyphmill {
namespace {

// A drawing this short ends before a window could show it.
constexpr auto kQuietRendering = std::chrono::milliseconds(150);

}  // namespace

void WindowFontPrompts::showMessage(int number, printer::MessageKind kind, const std::string &detail) {
    qtcommon::NormalCursor cursor;
    // No transfer is under way when an action speaks for itself, so this only shows the box.
    transfer_.showMessage(number, kind, detail);
}

std::filesystem::path WindowFontPrompts::saveFile(const std::u16string &title, const std::string &filter,
                                                  const std::string &proposedName, const SaveTargetCheck &check) {
    qtcommon::NormalCursor cursor;
    // The file system's own bytes for the names, so any file that can be listed can be written.
    const QString chosen = UserPrompts::current().saveFile(
        parent_, qtcommon::QtText(title), QString::fromStdString(filter), qtcommon::QtName(proposedName),
        [&check](const QString &file) { return check(qtcommon::LocalName(file)); });
    return chosen.isEmpty() ? std::filesystem::path() : std::filesystem::path(qtcommon::LocalName(chosen));
}

void WindowFontPrompts::followRendering(RenderTask &task) {
    const auto quietUntil = std::chrono::steady_clock::now() + kQuietRendering;
    while (!task.finished() && std::chrono::steady_clock::now() < quietUntil)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (task.finished()) return;
    qtcommon::NormalCursor cursor;
    RenderProgressDialog dialog(task, parent_);
    dialog.exec();
}

void WindowFontPrompts::showPreview(FontPreview &preview) {
    qtcommon::NormalCursor cursor;
    FontPreviewDialog dialog(preview, parent_);
    dialog.exec();
}

}  // namespace glyphmill
