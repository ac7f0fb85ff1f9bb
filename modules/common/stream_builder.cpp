/*
 * Accumulates converted text and raw bytes in one vector. The ANSI code page is read once at
 * construction and used by every text() call on that builder. commit() is the only path to a
 * caller's buffer.
 */
#include "modules/common/stream_builder.h"

#include <cstring>

#include "platform/text_codec.h"

namespace kdx {

StreamBuilder::StreamBuilder() : codePage_(platform::AnsiCodePage()) {}

StreamBuilder &StreamBuilder::text(WView text) {
    std::string converted = platform::ToAnsi(text, codePage_);
    bytes_.insert(bytes_.end(), converted.begin(), converted.end());
    return *this;
}

StreamBuilder &StreamBuilder::utf8(WView text) {
    std::string converted = platform::ToUtf8(text);
    bytes_.insert(bytes_.end(), converted.begin(), converted.end());
    return *this;
}

StreamBuilder &StreamBuilder::bytes(const uint8_t *data, size_t size) {
    if (data && size) bytes_.insert(bytes_.end(), data, data + size);
    return *this;
}

StreamBuilder &StreamBuilder::byte(uint8_t value) {
    bytes_.push_back(value);
    return *this;
}

bool StreamBuilder::commit(uint8_t *out, int32_t *length, int64_t room) const {
    if (!out || !length) return false;
    // Both checks come before any copy, so a refused commit leaves out and length untouched; an
    // empty stream commits with length 0.
    if (room < 0 || static_cast<int64_t>(bytes_.size()) > room) return false;
    if (!bytes_.empty()) std::memcpy(out, bytes_.data(), bytes_.size());
    *length = static_cast<int32_t>(bytes_.size());
    return true;
}

size_t AnsiLength(WView text) { return platform::ToAnsi(text).size(); }

}  // namespace kdx
