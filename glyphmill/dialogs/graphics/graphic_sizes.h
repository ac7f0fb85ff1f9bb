// The size rules of the graphic wizard: a graphic's sides in dots or in percent of the turned
// picture's, the conversions between them and the ratio lock. Every quotient is rounded as
// round(x) = x + 0.5 cut to a whole number, of the exact quotient, computed in 64-bit
// integers, so no value a field can hold overflows and 23 dots of 40 are 58 %.
#pragma once

#include <cstdint>
#include <string>

namespace glyphmill {

// A graphic has 1 to 9999 dots a side.
inline constexpr int64_t kMaxGraphicSide = 9999;
inline bool IsGraphicSide(int64_t dots) { return dots >= 1 && dots <= kMaxGraphicSide; }

// The units of the size page's lists, in their order.
enum class SizeUnit { Dots = 0, Percent = 1 };

// round(dots / side × 100).
int64_t PercentOf(int64_t dots, int64_t side);
// round(percent × side / 100).
int64_t DotsOf(int64_t percent, int64_t side);
// A field's value in dots on a side of `side` dots.
int64_t FieldDots(int64_t value, SizeUnit unit, int64_t side);

// A field's value when its unit changes, on a side of `side` dots. To percent: a result of 0,
// or a dot value above 9999, becomes 100. To dots: a result of 0 or above 9999 becomes the
// side itself.
int64_t ToPercentField(int64_t dots, int64_t side);
int64_t ToDotsField(int64_t percent, int64_t side);

// The other field under the ratio lock, from a value v of the field on side `from` for the
// field on side `to`: in dots round(v / from × to), in percent v; at least 1 either way.
int64_t LockedField(int64_t v, SizeUnit unit, int64_t from, int64_t to);

// A field's number: its digits as a value, 0 when it is empty.
int64_t FieldValue(const std::u16string &field);
// A number as a field shows it, "%d".
std::u16string FieldText(int64_t value);

}  // namespace glyphmill
