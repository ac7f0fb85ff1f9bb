/*
 * Turns a printer reply into wide text, and writes file records and format lists into the caller's
 * fixed buffers, each cut to fit.
 */
#include "modules/common/module_support.h"

#include <cstring>

#include "platform/text_codec.h"

namespace kdx {

WString ReplyText(const char *reply) {
    if (!reply) return {};
    return platform::FromAnsi(std::string_view(reply, strnlen(reply, KDX_REPLY_CAPACITY)));
}

void FillRecord(FileRecord &record, WView memory, WView name, WView type, WView size) {
    SetField(record.memory, memory);
    SetField(record.name, name);
    SetField(record.type, type);
    SetField(record.size, size);
}

void WriteFormats(char16_t *formats, int32_t *count, WView list, int32_t number) {
    if (formats) {
        // Keeps room for the NUL: a list as long as the capacity or longer is cut to capacity
        // minus one characters.
        size_t length = list.size() < KDX_FORMATS_CAPACITY ? list.size() : KDX_FORMATS_CAPACITY - 1;
        std::memcpy(formats, list.data(), length * sizeof(char16_t));
        formats[length] = u'\0';
    }
    if (count) *count = number;
}

}  // namespace kdx
