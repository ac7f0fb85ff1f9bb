/*
 * Stores a picture as rows of packed bits, one per dot with the leftmost dot in a byte's top bit,
 * and lets dots be set, cleared and counted.
 */
#include <bit>

#include "tools/printer-emulator/printer_emulator.h"

namespace emulator {

Picture::Picture(uint32_t width, uint32_t height) : width_(width), height_(height) {
    if (width > 65535 || height > 65535 || uint64_t(width) * height > kLargestDots)
        throw EmulatorError("a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                            " dots is larger than this printer draws");
    rows_.assign(size_t(stride()) * height, 0);
}

void Picture::set(uint32_t x, uint32_t y, bool ink) {
    // Dots outside the picture are ignored, so padding bits at the end of each row stay clear and
    // add nothing to inkCount.
    if (x >= width_ || y >= height_) return;
    // Rows are stride() bytes apart, so dot (10, 2) lives in byte 2 * stride() + 1 under mask
    // 0x20.
    uint8_t &byte = rows_[size_t(y) * stride() + x / 8];
    const auto bit = static_cast<uint8_t>(0x80u >> (x % 8));
    byte = ink ? static_cast<uint8_t>(byte | bit) : static_cast<uint8_t>(byte & ~bit);
}

uint64_t Picture::inkCount() const {
    uint64_t count = 0;
    for (uint8_t byte : rows_) count += static_cast<uint64_t>(std::popcount(byte));
    return count;
}

}  // namespace emulator
