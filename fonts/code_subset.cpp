/*
 * Builds a private run table holding only the characters a UTF-8 text uses. codePoints turns the
 * text into a set of code points. SubsetCodeRange walks the range in its order and erases each
 * match from the set, so each character is kept once, at its first code. Neighbouring characters
 * are merged into runs. CodeSubset owns the resulting values and describes them with
 * DescribeRunTable, so its range points into its own vector; the code points still left in the set
 * become the dropped count.
 */
#include "fonts/code_subset.h"

#include <unordered_set>

#include "fonts/character_walk.h"
#include "fonts/charset_error.h"
#include "fonts/code_range.h"

namespace fonts {
namespace {

// The code points of UTF-8 text; a malformed sequence is skipped a byte at a time.
std::unordered_set<char32_t> codePoints(std::string_view text) {
    std::unordered_set<char32_t> points;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Reads the sequence length from the lead byte: 0xxxxxxx gives 1, 110xxxxx 2, 1110xxxx 3,
        // 11110xxx 4; a continuation byte or any other lead gives 0.
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xE  ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        if (length == 0 || i + length > text.size()) {
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
        // C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
        char32_t point = length == 1 ? lead : lead & (0xFF >> (length + 1));
        bool valid = true;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = valid && (next & 0xC0) == 0x80;
            point = (point << 6) | (next & 0x3F);
        }
        // After a bad continuation byte only one byte is consumed, so the next byte is examined
        // again as a possible lead.
        i += valid ? length : 1;
        // Drops codes below 0x20 and 0x7F (DEL).
        if (valid && point >= 0x20 && point != 0x7F) points.insert(point);
    }
    return points;
}

}  // namespace

CodeSubset::CodeSubset(std::vector<uint16_t> values, CodeMode mode, int64_t dropped)
    : values_(std::move(values)), dropped_(dropped) {
    // values_ is declared before range_, so it is filled before the range points into its data;
    // copying is deleted because a copy's range would still point at the original's vector.
    range_ = DescribeRunTable(values_.data(), static_cast<int32_t>(values_.size() / RunWidth(mode)), mode);
}

std::unique_ptr<CodeSubset> SubsetCodeRange(const CodeRange &range, CodeMode mode, std::string_view text) {
    const int width = RunWidth(mode);
    std::unordered_set<char32_t> wanted = codePoints(text);
    // Taken before the walk because each match erases from the set; what remains afterwards is
    // passed on as the dropped count.
    const std::size_t asked = wanted.size();
    std::vector<uint16_t> values;
    ForEachCharacter(range, mode, [&](const Character &c) {
        // Each character once, the first code that has it; grid codes without one never match.
        if (c.unicode == 0 || wanted.erase(c.unicode) == 0) return;
        const std::size_t runs = values.size() / width;
        if (runs > 0) {
            uint16_t *last = &values[(runs - 1) * width];
            const uint16_t count = last[width - 1];
            // Extends the last run only when both code and Unicode continue it: an MBCS run {0x81,
            // 0x4E00, 2} grows to 3 for code 0x83 with Unicode 0x4E02.
            const bool follows = mode == CodeMode::Mbcs ? c.code == uint32_t(last[0] + count) &&
                                                              c.unicode == char32_t(last[1] + count)
                                                        : c.unicode == char32_t(last[0] + count);
            // The count is a uint16_t, so a run stops growing at 0xFFFF and the next character
            // opens a new run.
            if (follows && count < 0xFFFF) {
                ++last[width - 1];
                return;
            }
        }
        if (mode == CodeMode::Mbcs) values.insert(values.end(), {uint16_t(c.code), uint16_t(c.unicode), 1});
        else values.insert(values.end(), {uint16_t(c.unicode), 1});
    });
    // asked tells an empty or control-only text apart from a text none of whose characters is in
    // the set.
    if (values.empty())
        throw CharsetError(CharsetError::Cause::EmptyInterval,
                           asked == 0 ? "the text holds no characters"
                                      : "none of the text's characters is in the character set");
    return std::make_unique<CodeSubset>(std::move(values), mode, static_cast<int64_t>(wanted.size()));
}

}  // namespace fonts
