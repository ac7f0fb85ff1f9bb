/*
 * Converts the wizard's size fields between dots and percent with integer round-half-up, and reads
 * and writes those fields as decimal digits.
 */
#include "glyphmill/dialogs/graphics/graphic_sizes.h"

#include <algorithm>

namespace glyphmill {
namespace {

// round(numerator / denominator) for a non-negative numerator and a positive denominator.
int64_t RoundedQuotient(int64_t numerator, int64_t denominator) {
    // Adding half the denominator before the floor division rounds halves up: 23 dots of 40 is
    // (4600 + 40) / 80 = 58. A denominator that is not positive gives 0 rather than a division.
    return denominator > 0 ? (2 * numerator + denominator) / (2 * denominator) : 0;
}

}  // namespace

int64_t PercentOf(int64_t dots, int64_t side) { return RoundedQuotient(dots * 100, side); }

int64_t DotsOf(int64_t percent, int64_t side) { return RoundedQuotient(percent * side, 100); }

int64_t FieldDots(int64_t value, SizeUnit unit, int64_t side) {
    return unit == SizeUnit::Percent ? DotsOf(value, side) : value;
}

int64_t ToPercentField(int64_t dots, int64_t side) {
    const int64_t percent = PercentOf(dots, side);
    // A percent that rounds to 0 falls back to 100, as does a dot value beyond the maximum. For
    // example, 1 dot of 300 gives (200 + 300) / 600 = 0.
    return percent == 0 || dots > kMaxGraphicSide ? 100 : percent;
}

int64_t ToDotsField(int64_t percent, int64_t side) {
    const int64_t dots = DotsOf(percent, side);
    // For example, 200 % of 6000 dots is 12000, so the field falls back to 6000.
    return dots == 0 || dots > kMaxGraphicSide ? side : dots;
}

int64_t LockedField(int64_t v, SizeUnit unit, int64_t from, int64_t to) {
    // In percent both sides keep the same value. In dots, 50 on a side of 200 gives (12000 + 200)
    // / 400 = 30 on a side of 120.
    const int64_t other = unit == SizeUnit::Percent ? v : RoundedQuotient(v * to, from);
    return std::max<int64_t>(1, other);
}

int64_t FieldValue(const std::u16string &field) {
    int64_t value = 0;
    for (const char16_t c : field) {
        // Any non-digit makes the whole field 0, the same as an empty one.
        if (c < u'0' || c > u'9') return 0;
        // Fields hold a handful of digits; a longer text saturates instead of wrapping.
        value = std::min<int64_t>(value * 10 + (c - u'0'), INT64_C(1) << 40);
    }
    return value;
}

std::u16string FieldText(int64_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

}  // namespace glyphmill
