// Small pictures for the image layer's tests, written as text so that a table shows them:
// MonoFromText("#.#", ".#.") is a 3 x 2 picture, "#" ink; GreyRow({0, 128, 255}) one row.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "images/mono_image.h"
#include "images/pixel_image.h"

namespace picture_fixtures {

inline images::MonoImage MonoFromText(std::initializer_list<std::string> lines) {
    const int height = static_cast<int>(lines.size());
    const int width = height > 0 ? static_cast<int>(lines.begin()->size()) : 0;
    images::MonoImage image = images::MonoImage::blank(width, height);
    int y = 0;
    for (const std::string &line : lines) {
        for (int x = 0; x < width; ++x)
            if (line.at(std::size_t(x)) == '#') image.setInk(x, y);
        ++y;
    }
    return image;
}

inline std::vector<std::string> MonoToText(const images::MonoImage &image) {
    std::vector<std::string> lines;
    for (int y = 0; y < image.height; ++y) {
        std::string line;
        for (int x = 0; x < image.width; ++x) line += image.ink(x, y) ? '#' : '.';
        lines.push_back(line);
    }
    return lines;
}

inline images::PixelImage Grey(int width, int height, std::initializer_list<int> samples) {
    images::PixelImage image = images::PixelImage::filled(width, height, images::PixelFormat::Grey, 0);
    std::size_t i = 0;
    for (const int sample : samples) image.pixels.at(i++) = static_cast<std::uint8_t>(sample);
    return image;
}

inline images::PixelImage GreyRow(std::initializer_list<int> samples) {
    return Grey(static_cast<int>(samples.size()), 1, samples);
}

// A picture of random ink, the bits past the width 0 as the packed-row rule wants them.
inline images::MonoImage RandomMono(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    images::MonoImage image = images::MonoImage::blank(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (random() & 1) image.setInk(x, y);
    return image;
}

}  // namespace picture_fixtures
