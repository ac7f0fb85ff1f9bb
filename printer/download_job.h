// The pending download: what a workflow prepared for the download step. The job owns its
// buffers; the download step empties it when it is over, and a declined agreement leaves it
// as it was, to be replaced by the next download.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace printer {

// The workflow tags: which download a job is, for the agreement and the message after it.
inline constexpr char kTrueTypeFontTag[] = "True Type Font";
inline constexpr char kBitmapFontTag[] = "Bitmap Font";
inline constexpr char kFontMakeTag[] = "DotMatrixFontMake";
inline constexpr char kGraphicTag[] = "Graphic";
inline constexpr char kDataFileTag[] = "Data File";

struct DownloadJob {
    std::string WorkflowTag;  // one of the tags above
    std::string SourcePath;
    std::vector<uint8_t> SourceBuffer;   // the file as the workflow loaded it
    std::vector<uint8_t> CommandBuffer;  // the complete command stream

    void clear() {
        SourcePath.clear();
        std::vector<uint8_t>().swap(SourceBuffer);
        std::vector<uint8_t>().swap(CommandBuffer);
    }
};

}  // namespace printer
