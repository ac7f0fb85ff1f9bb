/*
 * Recognises font files by their first four bytes and asks the language module to wrap one into a
 * download command. The job's source buffer is handed over in full and is released whether or not
 * a command results.
 */
#include "printer/truetype_download.h"

#include <utility>

#include "modules/host/language_module.h"
#include "printer/language_profile.h"
#include "printer/module_front.h"

namespace printer {

std::string FontFileProblem(const std::vector<uint8_t> &bytes) {
    // Twelve bytes is the least this accepts, though only four are read for the signature.
    if (bytes.size() < 12) return "the file is too short to be a font";
    const std::string tag(bytes.begin(), bytes.begin() + 4);
    if (tag == std::string("\0\1\0\0", 4) || tag == "true" || tag == "OTTO") return {};
    if (tag == "ttcf") return "the file is a font collection (.ttc); choose one TrueType or OpenType font file";
    return "the file is not a TrueType or OpenType font (its first bytes are no font signature)";
}

bool BuildTtfCommand(const kdx::LanguageModule *module, const std::u16string &name, Memory memory,
                     DownloadJob &job) {
    std::optional<Command> stream;
    if (module) {
        if (Result<Command> built = ModuleFront(*module).trueTypeStream(name, memory, job.SourceBuffer))
            stream = *std::move(built);
    }
    // Swapping with an empty vector frees the storage itself, not just the contents, even when
    // there is no module.
    std::vector<uint8_t>().swap(job.SourceBuffer);
    // A failed build leaves an empty command, so nothing from an earlier job remains.
    job.CommandBuffer = stream ? std::move(*stream) : Command();
    return stream.has_value();
}

}  // namespace printer
