// Feeds arbitrary printer replies to a module's two reply parsers. The reply is copied into a
// buffer of exactly its size plus the NUL and the records into exactly 100, so AddressSanitizer
// reports any read or write past them; counts outside 0..100 abort.
//
// Printers that hold hundreds of objects answer with tens of kilobytes, far longer than the
// inputs libFuzzer makes: a stretch byte with its top bit set repeats the middle of the input
// (between two cut points) until the reply reaches a length of up to the reply capacity, so
// the parsers also meet long listings with their markers far behind the first kilobyte.
// Input: memory byte, kind byte, stretch byte [, two cut bytes], the reply.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz/fuzz_input.h"
#include "kdx/module_abi.h"

namespace {

std::string replyOf(FuzzInput &input) {
    // The stretch byte: the top bit asks for a long reply, the other seven give its length in
    // 127ths of the capacity; two more bytes give the cut points in 255ths of the text.
    const uint8_t stretch = input.byte();
    if (!(stretch & 0x80)) return std::string(reinterpret_cast<const char *>(input.rest()), input.restSize());
    const uint8_t from = input.byte();
    const uint8_t to = input.byte();
    const std::string text(reinterpret_cast<const char *>(input.rest()), input.restSize());
    const std::size_t first = text.size() * std::min(from, to) / 255;
    const std::size_t last = text.size() * std::max(from, to) / 255;
    const std::size_t length = std::size_t(KDX_REPLY_CAPACITY) * (stretch & 0x7F) / 127;
    const std::string middle = text.substr(first, last - first);
    std::string reply = text.substr(0, first);
    while (!middle.empty() && reply.size() + middle.size() + (text.size() - last) <= length) reply += middle;
    reply += text.substr(last);
    return reply.substr(0, KDX_REPLY_CAPACITY);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzInput input(data, size);
    const uint8_t memory = static_cast<uint8_t>(input.byte() % 3);
    const uint8_t kind = static_cast<uint8_t>(input.byte() % 4);
    const std::string text = replyOf(input);
    // Exactly the reply and its NUL, on the heap, so a read past them is reported.
    auto reply = std::make_unique<char[]>(text.size() + 1);
    std::memcpy(reply.get(), text.data(), text.size());
    reply[text.size()] = '\0';

    int64_t freeBytes = -7;
    if (!GetModuleMemLen(memory, reply.get(), &freeBytes) && freeBytes != -7) std::abort();

    auto records = std::make_unique<FileRecord[]>(KDX_RECORD_CAPACITY);
    int32_t count = -7;
    const bool listed = GetFileQueryResult(memory, kind, reply.get(), records.get(), &count);
    if (listed && (count < 0 || count > KDX_RECORD_CAPACITY)) std::abort();
    for (int32_t i = 0; listed && i < count; ++i) {
        const FileRecord &record = records[i];
        if (record.memory[7] != 0 || record.name[259] != 0 || record.type[31] != 0 || record.size[23] != 0)
            std::abort();
    }
    return 0;
}
