/*
 * Turns a printer's status reply into one state text in the chosen UI language. The language's
 * profile picks both the query and the decoder, and DecodeStatus forwards to it. Text replies are
 * cut at their first zero byte and read as marks at fixed positions (KDXA, KDXZ) or as a two-digit
 * code found anywhere (KDXE). Binary replies are read as whole values of the first byte (KDXT) or
 * as bits of the first two bytes (KDXC). A reply too short to read yields nothing, so the caller
 * keeps the state it shows.
 */
#include "printer/status_decoding.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "printer/language_profile.h"

namespace printer {
namespace {

using Texts = std::array<std::string_view, 3>;  // Simplified Chinese, Traditional Chinese, English

constexpr Texts kNoError{"正常", "正常", "No Error"};

// The enum's value is the array index, so its order must match the three columns of every Texts.
std::string_view in(const Texts &texts, platform::UiLanguage column) { return texts[static_cast<size_t>(column)]; }

// Conditions that each hold on their own; their texts are joined in table order.
struct Flag {
    size_t position;  // character or byte of the reply
    unsigned mask;    // for bits; 0 when the character must equal the set mark
    Texts texts;
};

// `set` runs parallel to `flags`. With Paper Out and Printer Paused set, the text is "Paper Out /
// Printer Paused" and not ready; with nothing set, the text is the "No Error" text and ready.
PrinterState joined(std::span<const Flag> flags, const std::vector<bool> &set, platform::UiLanguage column) {
    std::string text;
    for (size_t i = 0; i < flags.size(); ++i)
        if (set[i]) text += (text.empty() ? "" : " / ") + std::string(in(flags[i].texts, column));
    if (text.empty()) return {std::string(in(kNoError, column)), true};
    return {text, false};
}

// Characters equal to `mark` at their positions.
PrinterState marks(std::span<const Flag> flags, std::string_view reply, char mark, platform::UiLanguage column) {
    std::vector<bool> set;
    // A position past the end of the reply counts as not set.
    for (const Flag &flag : flags) set.push_back(flag.position < reply.size() && reply[flag.position] == mark);
    return joined(flags, set, column);
}

// Position i of the reply is 'Y' when the condition holds: "NYNNNNNN" gives "Paper Out".
constexpr Flag kKdxa[] = {
    {0, 0, {"解释器忙", "解釋器忙", "Buffer Full"}},
    {1, 0, {"缺纸", "缺紙", "Paper Out"}},
    {2, 0, {"缺色带", "缺色帶", "Ribbon Out"}},
    {3, 0, {"批处理打印模式", "批處理列印模式", "Batching Mode"}},
    {4, 0, {"打印机忙", "列印機忙", "Printer Busy"}},
    {5, 0, {"打印机暂停中", "列印機暫停中", "Printer Paused"}},
    {6, 0, {"标签不存在", "標簽不存在", "Label Not Exist"}},
};

// Only five of the at least 82 characters are read, each set when it is '1'.
constexpr Flag kKdxz[] = {
    {5, 0, {"缺纸", "缺紙", "Paper Out"}},
    {7, 0, {"暂停", "暫停", "Paused"}},
    {18, 0, {"缓冲区满", "緩衝區滿", "Buffer Full"}},
    {43, 0, {"打印头抬起", "列印頭擡起", "Head Up"}},
    {53, 0, {"标签等待", "標簽等待", "Label Waitting"}},
};

// Bits of reply bytes 0 and 1: 0x02 then 0x80 gives "Out of paper / No ribbon detected".
constexpr Flag kKdxc[] = {
    {0, 0x10, {"打印机重启", "列印機重啓", "Printer reset"}},
    {0, 0x08, {"电量低", "電量低", "Low battery"}},
    {0, 0x04, {"上盖抬起", "上蓋擡起", "Latch open"}},
    {0, 0x02, {"缺纸", "缺紙", "Out of paper"}},
    {0, 0x01, {"打印机忙", "列印機忙", "Printer busy"}},
    {1, 0x80, {"缺碳带", "缺碳帶", "No ribbon detected"}},
    {1, 0x40, {"纸将尽", "紙將盡", "Paper supply is low"}},
    {1, 0x20, {"上一张标签未取走", "上一張標簽未取走", "Last label not removed yet"}},
    {1, 0x10, {"塞纸", "塞紙", "Paper jam"}},
};

struct Code {
    std::string_view code;
    Texts texts;
};

// The first code of the list found anywhere in the reply gives the text.
constexpr Code kKdxe[] = {
    {"00", kNoError},
    {"01", {"语法错误", "語法錯誤", "Syntax Error"}},
    {"02", {"对象超过标签边界", "對象超過標簽邊界", "Object Exceeded Label Border"}},
    {"03", {"条码数据长度错误", "條碼數據長度錯誤", "Barcode Data Length Error"}},
    {"04", {"内存不足", "内存不足", "Insufficient Memory to Store Data"}},
    {"05", {"内存配置错误", "内存配置錯誤", "Memory Configuration Error"}},
    {"06", {"RS-232介质错误", "RS-232介質錯誤", "RS-232 Interface Error"}},
    {"07", {"缺纸/缺碳带", "缺紙/缺碳帶", "Paper or Ribbon Empty"}},
    {"08", {"命名重复", "命名重復", "Duplicate Name: Form, Graphic or Soft Font"}},
    {"09", {"未找到指定的名称", "未找到指定的名稱", "Name Not Found: Form, Graphic or Soft Font"}},
    {"10", {"未处于数据输入模式", "未處於數據輸入模式", "Not in Data Entry Mode"}},
    {"11", {"打印头抬起", "列印頭擡起", "Printhead Up (Open)"}},
    {"12", {"暂停", "暫停", "Pause Mode or Paused in Peel Mode"}},
    {"50", {"打印机忙", "列印機忙", "Printer Busy - Processing Print Job"}},
    {"80", {"未定义", "未定義", "Undefined"}},
    {"81", {"切刀错误", "切刀錯誤", "Cutter Jammed or Not Installed"}},
    {"82", {"传感器错误", "傳感器錯誤", "AutoSense or Sensor Failure"}},
    {"83", {"非法中断", "非法中斷", "Illegal Interrupt occurred"}},
    {"84", {"塞纸", "塞紙", "Excessive Media Fedding"}},
};

// The value of the first byte gives the text; a value without an entry is "no error".
struct ByteValue {
    uint8_t value;
    Texts texts;
};

// Each listed value is matched whole, with combinations written out: 5 is paper out with the head
// open. An unlisted value such as 6 falls through to "no error".
constexpr ByteValue kKdxt[] = {
    {1, {"打印头抬起", "列印頭擡起", "Head opened"}},
    {2, {"塞纸", "塞紙", "Paper Jam"}},
    {3, {"塞纸 / 打印头抬起", "塞紙 / 列印頭擡起", "Paper Jam and head opened"}},
    {4, {"缺纸", "缺紙", "Out of paper"}},
    {5, {"缺纸 / 打印头抬起", "缺紙 / 列印頭擡起", "Out of paper and head opened"}},
    {8, {"缺碳带", "缺碳帶", "Out of ribbon"}},
    {9, {"缺碳带 / 打印头抬起", "缺碳帶 / 列印頭擡起", "Out of ribbon and head opened"}},
    {10, {"缺碳带 / 塞纸", "缺碳帶 / 塞紙", "Out of ribbon and paper jam"}},
    {11, {"缺碳带 / 塞纸 / 打印头抬起", "缺碳帶 / 塞紙 / 列印頭擡起", "Out of ribbon, paper jam and head opened"}},
    {12, {"缺碳带 / 缺纸", "缺碳帶 / 缺紙", "Out of ribbon and out of paper"}},
    {13, {"缺碳带 / 缺纸 / 打印头抬起", "缺碳帶 / 缺紙 / 列印頭擡起", "Out of ribbon, out of paper and head opened"}},
    {16, {"暂停", "暫停", "Pause"}},
    {32, {"正在打印", "正在列印", "Printing"}},
    {128, {"其他错误", "其他錯誤", "Other error"}},
};

// The reply as the text languages read it: up to its first zero byte.
std::string_view asText(std::string_view reply) { return reply.substr(0, reply.find('\0')); }

}  // namespace

std::string_view StatusQuery(std::string_view language, bool network) {
    const LanguageProfile *profile = FindLanguage(language);
    if (!profile) return {};
    // Local ports and network printers may need different queries, so the profile keeps one of
    // each.
    return network ? profile->status.network : profile->status.local;
}

std::optional<PrinterState> DecodeStatus(std::string_view language, std::string_view reply, platform::UiLanguage column) {
    const LanguageProfile *profile = FindLanguage(language);
    if (!profile) return std::nullopt;
    return profile->decodeStatus(reply, column);
}

std::optional<PrinterState> DecodeKdxaStatus(std::string_view reply, platform::UiLanguage column) {
    reply = asText(reply);
    // Measured after the cut at the zero byte, so trailing binary bytes do not make a reply long
    // enough.
    if (reply.size() < 8) return std::nullopt;
    return marks(kKdxa, reply, 'Y', column);
}

std::optional<PrinterState> DecodeKdxzStatus(std::string_view reply, platform::UiLanguage column) {
    reply = asText(reply);
    if (reply.size() < 82) return std::nullopt;
    return marks(kKdxz, reply, '1', column);
}

std::optional<PrinterState> DecodeKdxeStatus(std::string_view reply, platform::UiLanguage column) {
    reply = asText(reply);
    // Codes are tried in table order, not in the order they appear in the reply, so "00" is looked
    // for before any error code.
    if (reply.size() < 4) return std::nullopt;
    for (const Code &code : kKdxe)
        if (reply.find(code.code) != std::string_view::npos)
            return PrinterState{std::string(in(code.texts, column)), code.texts == kNoError};
    // An unknown code gives an empty text that is not ready, not nothing, so the shown state is
    // still replaced.
    return PrinterState{"", false};
}

std::optional<PrinterState> DecodeKdxtStatus(std::string_view reply, platform::UiLanguage column) {
    // Only the first byte is read; any further bytes are ignored.
    if (reply.empty()) return std::nullopt;
    for (const ByteValue &entry : kKdxt)
        if (entry.value == static_cast<uint8_t>(reply[0]))
            return PrinterState{std::string(in(entry.texts, column)), false};
    return PrinterState{std::string(in(kNoError, column)), true};
}

std::optional<PrinterState> DecodeKdxcStatus(std::string_view reply, platform::UiLanguage column) {
    // Not cut at a zero byte, because a zero is a valid bit pattern here. A one-byte reply leaves
    // every second-byte flag unset.
    if (reply.empty()) return std::nullopt;
    std::vector<bool> set;
    for (const Flag &flag : kKdxc)
        set.push_back(flag.position < reply.size() && (static_cast<uint8_t>(reply[flag.position]) & flag.mask));
    return joined(kKdxc, set, column);
}

}  // namespace printer
