// The graphic download's whole preparation as the command-line front end runs it, through the
// same functions: read and decode the picture, turn it, scale it, make it black and white, write
// the BMP payload, read its rows back and compress them with the plug-in of the program folder.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "images/binarisation.h"
#include "images/image_geometry.h"

namespace bench {

struct GraphicJob {
    std::filesystem::path picture;
    std::filesystem::path appFolder;  // where Datacompress.so is
    images::QuarterTurns turns = images::QuarterTurns::One;
    int width = 0, height = 0;        // the scaled size
    images::BinarisationMethod method = images::BinarisationMethod::Dithering;
    std::uint8_t level = 128;         // for the fixed threshold
};

struct GraphicRun {
    using Seconds = std::chrono::duration<double>;
    Seconds read, decode, rotate, scale, binarise, encode, compress;
    std::vector<std::uint8_t> bmp;         // the one-bit BMP file
    std::vector<std::uint8_t> compressed;  // the compressed rows of the GRF payload
    long inkDots = 0;
};

// std::runtime_error or images::ImageError with the cause when a step fails.
GraphicRun RunGraphicPipeline(const GraphicJob &job);

}  // namespace bench
