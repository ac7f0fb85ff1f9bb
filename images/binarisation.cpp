#include "images/binarisation.h"

#include <array>
#include <utility>
#include <vector>

namespace images {
namespace {

// The grey picture itself, or a grey copy of an RGB one kept in `storage`.
const PixelImage &AsGrey(const PixelImage &picture, PixelImage &storage) {
    if (picture.format == PixelFormat::Grey) return picture;
    storage = ToGrey(picture);
    return storage;
}

}  // namespace

PixelImage ToGrey(PixelImage picture) {
    if (picture.format == PixelFormat::Grey) return picture;
    const std::size_t count = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
    std::uint8_t *samples = picture.pixels.data();
    // In place: pixel i's grey lands at i, at or before the samples still to be read.
    for (std::size_t i = 0; i < count; ++i) samples[i] = GreyOf(samples[3 * i], samples[3 * i + 1], samples[3 * i + 2]);
    picture.pixels.resize(count);
    picture.pixels.shrink_to_fit();
    picture.format = PixelFormat::Grey;
    return picture;
}

MonoImage Threshold(const PixelImage &picture, std::uint8_t level) {
    PixelImage storage;
    const PixelImage &grey = AsGrey(picture, storage);
    MonoImage mono = MonoImage::blank(grey.width, grey.height);
    for (int y = 0; y < grey.height; ++y) {
        const std::uint8_t *from = grey.row(y);
        std::uint8_t *to = mono.row(y);
        for (int x = 0; x < grey.width; x += 8) {
            const int end = std::min(grey.width - x, 8);
            unsigned byte = 0;
            for (int bit = 0; bit < end; ++bit) byte |= unsigned(from[x + bit] <= level) << (7 - bit);
            to[x / 8] = static_cast<std::uint8_t>(byte);
        }
    }
    return mono;
}

std::uint8_t OtsuLevel(const PixelImage &picture) {
    PixelImage storage;
    const PixelImage &grey = AsGrey(picture, storage);
    std::array<std::uint64_t, 256> histogram{};
    for (const std::uint8_t sample : grey.pixels) ++histogram[sample];
    std::uint64_t total = 0, totalSum = 0;
    for (int g = 0; g < 256; ++g) {
        total += histogram[g];
        totalSum += histogram[g] * std::uint64_t(g);
    }
    // Levels whose classes hold the same pixels give bit-identical variances, so of a plateau
    // the strict comparison keeps the lowest level.
    int best = -1;
    double bestVariance = 0;
    std::uint64_t below = 0, belowSum = 0;
    for (int level = 0; level < 255; ++level) {
        below += histogram[level];
        belowSum += histogram[level] * std::uint64_t(level);
        const std::uint64_t above = total - below;
        if (below == 0 || above == 0) continue;
        // n0 n1 (mean0 - mean1)^2, the between-class variance times the pixel count squared.
        const double mean0 = double(belowSum) / double(below);
        const double mean1 = double(totalSum - belowSum) / double(above);
        const double variance = double(below) * double(above) * (mean0 - mean1) * (mean0 - mean1);
        if (best < 0 || variance > bestVariance) {
            best = level;
            bestVariance = variance;
        }
    }
    return static_cast<std::uint8_t>(best < 0 ? 127 : best);
}

MonoImage DitherFloydSteinberg(const PixelImage &picture) {
    PixelImage storage;
    const PixelImage &grey = AsGrey(picture, storage);
    MonoImage mono = MonoImage::blank(grey.width, grey.height);
    // Errors in sixteenths, column x at index x + 1, so the neighbours of both edges have a slot.
    std::vector<int> current(std::size_t(grey.width) + 2, 0), next(std::size_t(grey.width) + 2, 0);
    for (int y = 0; y < grey.height; ++y) {
        const std::uint8_t *from = grey.row(y);
        std::uint8_t *to = mono.row(y);
        std::fill(next.begin(), next.end(), 0);
        for (int x = 0; x < grey.width; ++x) {
            const int value = from[x] + ((current[std::size_t(x) + 1] + 8) >> 4);
            const bool white = value >= 128;
            const int error = value - (white ? 255 : 0);
            current[std::size_t(x) + 2] += 7 * error;
            next[std::size_t(x)] += 3 * error;
            next[std::size_t(x) + 1] += 5 * error;
            next[std::size_t(x) + 2] += error;
            if (!white) to[x / 8] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
        }
        std::swap(current, next);
    }
    return mono;
}

MonoImage Binarise(const PixelImage &picture, BinarisationMethod method, std::uint8_t level) {
    switch (method) {
        case BinarisationMethod::OptimalThreshold: {
            PixelImage storage;
            const PixelImage &grey = AsGrey(picture, storage);
            return Threshold(grey, OtsuLevel(grey));
        }
        case BinarisationMethod::FixedThreshold: return Threshold(picture, level);
        case BinarisationMethod::Dithering: break;
    }
    return DitherFloydSteinberg(picture);
}

}  // namespace images
