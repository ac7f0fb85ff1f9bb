// One run of the graphic wizard: its pictures, its three pages' rules and its Finish, which
// makes the payload and has the language module wrap it into the command stream of the
// pending job. A run is a new object each time, so nothing of an earlier run, and no stream
// it built, can reach the printer from this one.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "glyphmill/dialogs/downloads/download_workflows.h"
#include "glyphmill/dialogs/graphics/graphic_pictures.h"
#include "glyphmill/dialogs/graphics/rotation_page_model.h"
#include "glyphmill/dialogs/graphics/size_page_model.h"
#include "glyphmill/dialogs/graphics/storage_page_model.h"

namespace glyphmill {

// What a graphic download works with: the download's context and the program folder, where
// the compression plug-in is.
struct GraphicContext {
    DownloadContext download;
    std::filesystem::path programFolder;
};

// How Finish ended: whether the wizard closes, and the message (0 for none) with its cause.
struct FinishStep {
    bool close = false;
    int message = 0;
    std::string cause;
};

class GraphicWizard {
public:
    // The formats are asked of the context's module; the pending job starts empty.
    GraphicWizard(const GraphicContext &context, images::PixelImage source, std::u16string defaultName);
    GraphicWizard(const GraphicWizard &) = delete;
    GraphicWizard &operator=(const GraphicWizard &) = delete;

    RotationPageModel &rotation() { return rotation_; }
    SizePageModel &size() { return size_; }
    StoragePageModel &storage() { return storage_; }
    const GraphicPictures &pictures() const { return pictures_; }

    // Finish, in this order: the name and threshold checks (a message 704 or 705 keeps the
    // wizard open), the picture made black and white again, the payload (604 on failure), the
    // command stream of the chosen name and format into the pending job (107 on failure). The
    // wizard closes after 604 and 107 too, with nothing to send.
    FinishStep finish();

    // Whether Finish built a stream in this run: only then is there anything to download.
    bool streamReady() const { return streamReady_; }

private:
    const GraphicContext &context_;
    GraphicPictures pictures_;
    RotationPageModel rotation_;
    SizePageModel size_;
    StoragePageModel storage_;
    bool streamReady_ = false;
};

// The formats of the context's module; empty when there is no module or it has no list.
std::vector<std::u16string> GraphicFormatsOf(const DownloadContext &context);

}  // namespace glyphmill
