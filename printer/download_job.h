// The pending download: what a workflow prepared for the download step. The job owns its
// buffers; the download step empties it when it is over, and a declined agreement leaves it
// as it was, to be replaced by the next download.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace printer {

// Which download a job is: its workflow tag, for the agreement and the message after it.
enum class Workflow { None, TrueTypeFont, BitmapFont, FontMake, Graphic, DataFile };

// The tag's name ("True Type Font", "Bitmap Font", "DotMatrixFontMake", "Graphic", "Data File");
// the font-type list shows the first two.
std::string_view WorkflowName(Workflow workflow);

struct DownloadJob {
    Workflow WorkflowTag = Workflow::None;
    // The name the printer lists the object under once it holds it (without the extension the
    // language adds), for the download's confirmation; empty when the workflow cannot know it.
    std::u16string ObjectName;
    std::string SourcePath;
    std::vector<uint8_t> SourceBuffer;   // the file as the workflow loaded it
    std::vector<uint8_t> CommandBuffer;  // the complete command stream

    void clear() {
        ObjectName.clear();
        SourcePath.clear();
        std::vector<uint8_t>().swap(SourceBuffer);
        std::vector<uint8_t>().swap(CommandBuffer);
    }
};

}  // namespace printer
