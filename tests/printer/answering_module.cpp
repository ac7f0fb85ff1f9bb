// A language module for tests that answers the graphic procedures as its environment tells it,
// so the host's reading of a module's answers can be tried with answers no real module gives.
// Built twice: DLL/ANSWER.so with the graphic procedures, DLL/SILENT.so without them.
//  - KDX_ANSWER_FORMATS: the format list GetExportImgForm writes, unit for unit and without a
//    terminating 0 when it fills the buffer's KDX_FORMATS_CAPACITY units ("BMP;" by default);
//    KDX_ANSWER_COUNT: the count it reports (1 by default).
//  - KDX_ANSWER_GRAPHIC: "refuse" (GetGraphicData returns false), "no-bound"
//    (GetGraphicDataLength reports 0), "past-bound" (GetGraphicData reports one byte more than
//    the bound), anything else: the stream is "G", the name's low bytes, ",", the format's low
//    bytes, ",", the selector digit, ",", imageBytes, ",", rowBytes, ",", then the payload.
#include <cstdlib>
#include <cstring>
#include <string>

#include "kdx/module_abi.h"

#ifdef KDX_ANSWER_GRAPHICS
namespace {

std::string Env(const char *name, const char *otherwise) {
    const char *value = std::getenv(name);
    return value ? value : otherwise;
}

std::string Narrow(const char16_t *text) {
    std::string out;
    for (; text && *text; ++text) out.push_back(char(*text));
    return out;
}

}  // namespace
#endif

extern "C" {

__attribute__((visibility("default"))) void GetCmdUIProp(CmdUIProp *prop) { *prop = CmdUIProp{1, 2, 1, 2, 0, 8}; }

#ifdef KDX_ANSWER_GRAPHICS
__attribute__((visibility("default"))) void GetExportImgForm(char16_t *formats, int32_t *count) {
    const std::string list = Env("KDX_ANSWER_FORMATS", "BMP;");
    const std::size_t capacity = KDX_FORMATS_CAPACITY;
    const std::size_t units = list.size() < capacity ? list.size() : capacity;
    for (std::size_t i = 0; i < units; ++i) formats[i] = char16_t(list[i]);
    if (units < capacity) formats[units] = 0;
    *count = std::atoi(Env("KDX_ANSWER_COUNT", "1").c_str());
}

__attribute__((visibility("default"))) void GetGraphicDataLength(const char16_t *name, int32_t payloadSize,
                                                                 int32_t *length) {
    *length = Env("KDX_ANSWER_GRAPHIC", "") == "no-bound" ? 0 : int32_t(100 + Narrow(name).size()) + payloadSize;
}

__attribute__((visibility("default"))) bool GetGraphicData(const char16_t *name, const char16_t *format,
                                                           uint8_t memory, const uint8_t *payload,
                                                           int32_t payloadSize, int32_t imageBytes, int32_t rowBytes,
                                                           uint8_t *out, int32_t *length) {
    const std::string answer = Env("KDX_ANSWER_GRAPHIC", "");
    if (answer == "refuse" || !payload || payloadSize < 1) return false;
    const std::string header = "G" + Narrow(name) + "," + Narrow(format) + "," + std::to_string(memory) + "," +
                               std::to_string(imageBytes) + "," + std::to_string(rowBytes) + ",";
    std::memcpy(out, header.data(), header.size());
    std::memcpy(out + header.size(), payload, std::size_t(payloadSize));
    const int32_t written = int32_t(header.size()) + payloadSize;
    *length = answer == "past-bound" ? int32_t(100 + Narrow(name).size()) + payloadSize + 1 : written;
    return true;
}
#endif
}
