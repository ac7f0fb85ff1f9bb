#include "printer/data_file_download.h"

#include "platform/text_codec.h"
#include "modules/common/wide_text.h"

namespace printer {

bool BuildDataCommand(const std::u16string &name, printer_link::Memory memory, DownloadJob &job) {
    if (job.SourceBuffer.empty()) {
        job.CommandBuffer.clear();
        return false;
    }
    std::vector<uint8_t> kept;
    kept.reserve(job.SourceBuffer.size());
    for (uint8_t byte : job.SourceBuffer)
        if (byte != 0x0D && byte != 0x0A) kept.push_back(byte);
    const std::u16string text = (memory == printer_link::Memory::Ram ? u"~DER:" : u"~DEE:") + name + u".DAT," +
                                kdx::Widen(std::to_string(kept.size() / 2)) + u",";
    const std::string header = platform::ToAnsi(text);
    job.CommandBuffer.assign(header.begin(), header.end());
    job.CommandBuffer.insert(job.CommandBuffer.end(), kept.begin(), kept.end());
    std::vector<uint8_t>().swap(job.SourceBuffer);
    return true;
}

}  // namespace printer
