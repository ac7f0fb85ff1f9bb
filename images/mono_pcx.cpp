#include "images/mono_pcx.h"

#include <string>

#include "images/image_error.h"

namespace images {
namespace {

constexpr std::size_t kHeaderBytes = 128;
constexpr int kLargestSide = 65536;
// A run-length byte: the two top bits set, the count (1 to 63) in the rest.
constexpr std::uint8_t kRunMark = 0xC0;
constexpr int kLongestRun = 63;

void Put16(std::vector<std::uint8_t> &file, std::size_t at, unsigned value) {
    file[at] = static_cast<std::uint8_t>(value);
    file[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// One row: runs of equal bytes as a count byte and the value; a single byte as itself unless
// its top two bits are set, which would read as a count.
void EncodeRow(const std::uint8_t *row, std::size_t length, std::vector<std::uint8_t> &file) {
    for (std::size_t at = 0; at < length;) {
        const std::uint8_t value = row[at];
        std::size_t run = 1;
        while (at + run < length && row[at + run] == value && run < kLongestRun) ++run;
        if (run > 1 || (value & kRunMark) == kRunMark) file.push_back(static_cast<std::uint8_t>(kRunMark | run));
        file.push_back(value);
        at += run;
    }
}

}  // namespace

std::vector<std::uint8_t> EncodeMonoPcx(const MonoImage &image) {
    if (image.width < 1 || image.height < 1 || image.rows.size() < image.rowBytes() * std::size_t(image.height))
        throw ImageError("an empty picture cannot be written as PCX");
    if (image.width > kLargestSide || image.height > kLargestSide)
        throw ImageTooLargeError("a PCX file holds at most 65536 x 65536 pixels, not " + std::to_string(image.width) +
                                 " x " + std::to_string(image.height));
    std::vector<std::uint8_t> file(kHeaderBytes, 0);
    file[0] = 0x0A;  // PCX
    file[1] = 5;     // version 5
    file[2] = 1;     // run-length encoding
    file[3] = 1;     // bits a pixel
    Put16(file, 8, unsigned(image.width - 1));
    Put16(file, 10, unsigned(image.height - 1));
    Put16(file, 12, 72);  // dots per inch, across and down
    Put16(file, 14, 72);
    file[16 + 3] = file[16 + 4] = file[16 + 5] = 0xFF;  // palette entry 1 white; entry 0 stays black
    file[65] = 1;  // planes
    const std::size_t lineBytes = MonoPcxRowBytes(image.width);
    Put16(file, 66, unsigned(lineBytes));
    Put16(file, 68, 1);  // palette information: colour or black and white

    const std::size_t rowBytes = image.rowBytes();
    const unsigned spareBits = unsigned(rowBytes * 8 - std::size_t(image.width));
    std::vector<std::uint8_t> line(lineBytes, 0xFF);
    file.reserve(kHeaderBytes + lineBytes * std::size_t(image.height) / 4);
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t *ink = image.row(y);
        for (std::size_t i = 0; i < rowBytes; ++i) line[i] = static_cast<std::uint8_t>(~ink[i]);
        line[rowBytes - 1] |= static_cast<std::uint8_t>((1u << spareBits) - 1);
        EncodeRow(line.data(), lineBytes, file);
    }
    return file;
}

}  // namespace images
