/*
 * Builds the data-file download command from a loaded hexadecimal text file, and checks that file
 * beforehand. BuildDataCommand strips line ends, puts in front a header naming the memory and half
 * the digit count, and releases the source. FindFirstNonHexByte and DataFileWarning read the same
 * bytes first, skipping CR and LF just as the command does.
 */
#include "printer/data_file_download.h"

#include <cstdio>

#include "modules/common/wide_text.h"
#include "platform/text_codec.h"

namespace printer {
namespace {

bool isLineEnd(uint8_t byte) { return byte == 0x0D || byte == 0x0A; }

bool isHexDigit(uint8_t byte) {
    return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'F') || (byte >= 'a' && byte <= 'f');
}

// "0x47 ('G')", or "0x09" for a byte that does not print.
std::string describe(uint8_t byte) {
    char text[16];
    // Only printable ASCII is shown as a character; the 16-byte buffer holds "0x41 ('A')" with
    // room to spare.
    if (byte >= 0x20 && byte < 0x7F) std::snprintf(text, sizeof text, "0x%02X ('%c')", byte, byte);
    else std::snprintf(text, sizeof text, "0x%02X", byte);
    return text;
}

}  // namespace

bool BuildDataCommand(const std::u16string &name, printer_link::Memory memory, DownloadJob &job) {
    if (job.SourceBuffer.empty()) {
        job.CommandBuffer.clear();
        return false;
    }
    std::vector<uint8_t> kept;
    kept.reserve(job.SourceBuffer.size());
    for (uint8_t byte : job.SourceBuffer)
        if (!isLineEnd(byte)) kept.push_back(byte);
    // The count is data bytes at two digits each: 10 kept digits give ",5,", and 11 give ",5,"
    // too, the odd digit uncounted.
    const std::u16string text = (memory == printer_link::Memory::Ram ? u"~DER:" : u"~DEE:") + name + u".DAT," +
                                kdx::Widen(std::to_string(kept.size() / 2)) + u",";
    const std::string header = platform::ToAnsi(text);
    job.CommandBuffer.assign(header.begin(), header.end());
    job.CommandBuffer.insert(job.CommandBuffer.end(), kept.begin(), kept.end());
    // Swapping with an empty vector frees the source's memory, not only its size, leaving the
    // command buffer as the one copy.
    std::vector<uint8_t>().swap(job.SourceBuffer);
    return true;
}

std::optional<NonHexByte> FindFirstNonHexByte(std::span<const uint8_t> file) {
    NonHexByte at;
    for (; at.offset < file.size(); ++at.offset) {
        const uint8_t byte = file[at.offset];
        if (isLineEnd(byte)) {
            // CR LF is one line end; a CR or LF alone is one too.
            if (byte == 0x0A || at.offset + 1 == file.size() || file[at.offset + 1] != 0x0A) {
                ++at.line;
                at.column = 1;
            }
            continue;
        }
        if (!isHexDigit(byte)) {
            at.value = byte;
            return at;
        }
        ++at.column;
    }
    return std::nullopt;
}

std::string DataFileWarning(std::span<const uint8_t> file) {
    if (const std::optional<NonHexByte> bad = FindFirstNonHexByte(file))
        return "byte " + describe(bad->value) + " at line " + std::to_string(bad->line) + ", column " +
               std::to_string(bad->column) + " (offset " + std::to_string(bad->offset) +
               ") is not a hexadecimal digit; the printer will likely refuse the data file";
    std::size_t digits = 0;
    for (uint8_t byte : file) digits += isLineEnd(byte) ? 0 : 1;
    if (digits % 2 != 0)
        return "the file holds an odd number of hexadecimal digits (" + std::to_string(digits) +
               "); the printer stores " + std::to_string(digits - 1) + " of them and the last one is lost";
    return {};
}

}  // namespace printer
