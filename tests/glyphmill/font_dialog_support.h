// What the tests of the bitmap-font dialogs' models share: the capability records of the
// printer languages as their modules report them, the shipped Setting.xml, and a temporary
// folder.
#pragma once

#include <unistd.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "fonts/fake_rasteriser.h"
#include "glyphmill/dialogs/fonts/font_generation_workflow.h"
#include "kdx/module_abi.h"

namespace font_dialog_tests {

namespace fs = std::filesystem;

// KDXZ, KDXT and KDXC: Unicode only, any set size, table set 1, either pitch, named fonts.
inline const fonts::BitmapFontCapabilities kUnicodeLanguage = fonts::BitmapFontCapabilities::FromRecord({1, 2, 1, 2, 0, 8});
// KDXA: MBCS only, single-byte sets (and "Asia"), table set 2, fixed pitch, numbered fonts.
inline const fonts::BitmapFontCapabilities kKdxa = fonts::BitmapFontCapabilities::FromRecord({0, 0, 0, 1, 1, 8});
// KDXE: MBCS only, single-byte sets, table set 2, either pitch, one-letter names.
inline const fonts::BitmapFontCapabilities kKdxe = fonts::BitmapFontCapabilities::FromRecord({0, 0, 0, 2, 0, 1});

// Group indexes of the group list.
enum Group { kIso = 0, kAnsi = 2, kAsia = 10 };

inline fs::path ShippedSettings() { return fs::path(GLYPHMILL_XML_DIR) / "Setting.xml"; }

class TempFolder {
public:
    TempFolder() {
        path_ = fs::temp_directory_path() / ("glyphmill-fontdlg-" + std::to_string(::getpid()) + "-" +
                                             std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::permissions(path_, fs::perms::owner_all, ignored);
        fs::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    const fs::path &path() const { return path_; }
    fs::path write(const std::string &name, const std::string &bytes) const {
        std::ofstream(path_ / name, std::ios::binary) << bytes;
        return path_ / name;
    }

private:
    fs::path path_;
};

// Answers the prompts of the generation dialog's actions as a user would, and records them.
class RecordingFontPrompts : public glyphmill::FontGenerationPrompts, public printer::LinkUi {
public:
    struct Message {
        int number;
        printer::MessageKind kind;
        std::string detail;
    };
    struct SaveQuestion {
        std::u16string title;
        std::string filter;
        std::string proposedName;
    };

    // The files picked in the save dialog, one after the other while the check refuses them;
    // the dialog is cancelled when none is left.
    std::deque<fs::path> filesToSave;
    // Called while the rendering runs (on this thread); the task is cancelled when it says so.
    std::function<bool(glyphmill::RenderTask &)> cancelRendering = [](glyphmill::RenderTask &) { return false; };
    // Called with the preview while it is shown.
    std::function<void(glyphmill::FontPreview &)> onPreview = [](glyphmill::FontPreview &) {};

    std::vector<Message> messages;
    std::vector<SaveQuestion> saveQuestions;
    std::vector<int> renderings;  // the last share each rendering showed
    int previews = 0;

    std::vector<int> messageNumbers() const {
        std::vector<int> numbers;
        for (const Message &m : messages) numbers.push_back(m.number);
        return numbers;
    }

    void showMessage(int number, printer::MessageKind kind, const std::string &detail) override {
        messages.push_back({number, kind, detail});
    }
    fs::path saveFile(const std::u16string &title, const std::string &filter, const std::string &proposedName,
                      const glyphmill::SaveTargetCheck &check) override {
        saveQuestions.push_back({title, filter, proposedName});
        while (!filesToSave.empty()) {
            const fs::path file = filesToSave.front();
            filesToSave.pop_front();
            if (check(file)) return file;
        }
        return {};
    }
    void followRendering(glyphmill::RenderTask &task) override {
        // Asked at least once, however quickly the glyphs are drawn.
        do {
            if (!task.cancelled() && cancelRendering(task)) task.cancel();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (!task.finished());
        renderings.push_back(task.percent());
    }
    void showPreview(glyphmill::FontPreview &preview) override {
        ++previews;
        onPreview(preview);
    }
    printer::LinkUi &downloadUi() override { return *this; }

    bool confirmDownload() override { return true; }
    void showProgress(int) override {}
};

// Hands out fake faces of one size: ascent 12, descent 4, every character 9 dots wide.
inline glyphmill::RasteriserFactory FakeFaces() {
    return [](const fonts::FontChoice &) { return std::make_unique<fonts::FakeRasteriser>(12, 4, 9); };
}

}  // namespace font_dialog_tests
