// GRFDataCompress: raw one-bit rows as the compressed hexadecimal text of the KDXZ family.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "modules/compression/datacompress.h"

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr std::size_t kLongestRun = 400;
constexpr std::size_t kTwenties = 20;

// Counts the text without writing it.
struct Measure {
    std::size_t used = 0;
    void put(char) { ++used; }
};

// Writes the text into room that the measure or the bound has shown to be enough.
struct Write {
    std::uint8_t *out;
    std::size_t used = 0;
    void put(char c) { out[used++] = static_cast<std::uint8_t>(c); }
};

// The digit at position i of a row: two a byte, high nibble first.
int DigitAt(const std::uint8_t *row, std::size_t i) { return (i % 2 == 0 ? row[i / 2] >> 4 : row[i / 2]) & 0x0F; }

// `count` times the digit: a count of letters before it from three on, where that is shorter;
// runs over 400 in parts of 400.
template <typename Sink>
void PutRun(Sink &sink, int digit, std::size_t count) {
    while (count > 0) {
        const std::size_t part = count < kLongestRun ? count : kLongestRun;
        if (part < 3) {
            for (std::size_t i = 0; i < part; ++i) sink.put(kHexDigits[digit]);
        } else {
            if (part / kTwenties > 0) sink.put(static_cast<char>('g' + part / kTwenties - 1));
            if (part % kTwenties > 0) sink.put(static_cast<char>('G' + part % kTwenties - 1));
            sink.put(kHexDigits[digit]);
        }
        count -= part;
    }
}

template <typename Sink>
void PutRow(Sink &sink, const std::uint8_t *row, std::size_t rowBytes) {
    // The digits up to the last byte that is not 0; "," fills the rest from that byte boundary.
    std::size_t used = rowBytes;
    while (used > 0 && row[used - 1] == 0) --used;
    const std::size_t digits = 2 * used;
    for (std::size_t i = 0; i < digits;) {
        const int digit = DigitAt(row, i);
        std::size_t run = 1;
        while (i + run < digits && DigitAt(row, i + run) == digit) ++run;
        PutRun(sink, digit, run);
        i += run;
    }
    if (used < rowBytes) sink.put(',');
}

template <typename Sink>
void PutRows(Sink &sink, const std::uint8_t *rows, std::size_t length, std::size_t rowBytes) {
    for (std::size_t at = 0; at < length; at += rowBytes) {
        if (at > 0 && std::memcmp(rows + at, rows + at - rowBytes, rowBytes) == 0) sink.put(':');
        else PutRow(sink, rows + at, rowBytes);
    }
}

}  // namespace

extern "C" int GRFDataCompress(const uint8_t *rows, int32_t length, int32_t rowBytes, uint8_t *out,
                               int32_t *capacity) {
    if ((!rows && length > 0) || !out || !capacity || length < 0 || rowBytes <= 0 || *capacity < 0 || length % rowBytes != 0)
        return KDX_COMPRESS_BAD_INPUT;
    const auto bytes = static_cast<std::size_t>(length), stride = static_cast<std::size_t>(rowBytes);
    // The text never passes two digits a byte; only a smaller room needs measuring first.
    if (KDX_GRF_COMPRESS_BOUND(length) > *capacity) {
        Measure measure;
        PutRows(measure, rows, bytes, stride);
        if (measure.used > static_cast<std::size_t>(*capacity)) return KDX_COMPRESS_NO_ROOM;
    }
    Write write{out};
    PutRows(write, rows, bytes, stride);
    *capacity = static_cast<int32_t>(write.used);
    return KDX_COMPRESS_OK;
}
