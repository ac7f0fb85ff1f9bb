/*
 * Turns and scales PixelImages that hold one sample a pixel (Grey) or three. RotateClockwise
 * allocates a target with swapped sides for a quarter turn and fills it through a tiled
 * quarter-turn copy or a reversed half-turn copy. ResampleNearest checks the requested size
 * against the limits before allocating. It then works out one source index for each target column
 * and row, and copies a previous row again when two target rows share a source row.
 */
#include "images/image_geometry.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "images/image_error.h"

namespace images {
namespace {

// Tiles of 64 × 64 pixels keep both the rows read and the rows written in the cache.
constexpr int kTile = 64;

// A quarter turn: the target is H × W. Clockwise, target (x, y) is source (y, H - 1 - x);
// the other way, source (W - 1 - y, x).
template <int Channels>
void TurnQuarter(const PixelImage &from, PixelImage &to, bool clockwise) {
    const int sourceWidth = from.width, sourceHeight = from.height;
    // Tiles are walked over the target. Within a tile, each column reads its own source row, so a
    // tile touches at most 64 source rows.
    for (int tileY = 0; tileY < to.height; tileY += kTile) {
        const int endY = std::min(tileY + kTile, to.height);
        for (int tileX = 0; tileX < to.width; tileX += kTile) {
            const int endX = std::min(tileX + kTile, to.width);
            for (int y = tileY; y < endY; ++y) {
                std::uint8_t *out = to.row(y) + std::size_t(tileX) * Channels;
                for (int x = tileX; x < endX; ++x, out += Channels) {
                    // Example, a 4 × 3 source turned clockwise: target (0, 0) takes column 0 of
                    // source row 2, the bottom-left pixel.
                    const std::uint8_t *in = clockwise ? from.row(sourceHeight - 1 - x) + std::size_t(y) * Channels
                                                       : from.row(x) + std::size_t(sourceWidth - 1 - y) * Channels;
                    for (int c = 0; c < Channels; ++c) out[c] = in[c];
                }
            }
        }
    }
}

template <int Channels>
void TurnHalf(const PixelImage &from, PixelImage &to) {
    for (int y = 0; y < to.height; ++y) {
        // Target (x, y) is source (W - 1 - x, H - 1 - y): each row starts at the last pixel of the
        // mirrored source row and walks backwards.
        const std::uint8_t *in = from.row(from.height - 1 - y) + std::size_t(from.width - 1) * Channels;
        std::uint8_t *out = to.row(y);
        for (int x = 0; x < to.width; ++x, in -= Channels, out += Channels)
            for (int c = 0; c < Channels; ++c) out[c] = in[c];
    }
}

// floor((2i + 1) × source / 2 × target) for every target index i.
std::vector<std::size_t> CentreSamples(int target, int source) {
    std::vector<std::size_t> at(static_cast<std::size_t>(target));
    for (std::size_t i = 0; i < at.size(); ++i)
        at[i] = (2 * i + 1) * static_cast<std::size_t>(source) / (2 * static_cast<std::size_t>(target));
    return at;
}

template <int Channels>
void SampleRow(const std::uint8_t *in, const std::vector<std::size_t> &columns, std::uint8_t *out) {
    for (const std::size_t column : columns) {
        const std::uint8_t *pixel = in + column * Channels;
        for (int c = 0; c < Channels; ++c) *out++ = pixel[c];
    }
}

}  // namespace

QuarterTurns TurnsFromDegrees(int degrees) {
    switch (degrees) {
        case 0: return QuarterTurns::None;
        case 90: return QuarterTurns::One;
        case 180: return QuarterTurns::Two;
        case 270: return QuarterTurns::Three;
        default: break;
    }
    // Any other value, including -90 or 360, is refused rather than reduced.
    throw ImageError("a picture turns by 0, 90, 180 or 270 degrees, not by " + std::to_string(degrees));
}

PixelImage RotateClockwise(PixelImage picture, QuarterTurns turns) {
    // With no turn or an empty picture, the argument comes back unchanged, moved out of the
    // parameter.
    if (turns == QuarterTurns::None || picture.empty()) return picture;
    // One and Three both take the quarter-turn copy with swapped sides, Three turning the other
    // way.
    const bool quarter = turns != QuarterTurns::Two;
    PixelImage turned = PixelImage::filled(quarter ? picture.height : picture.width,
                                           quarter ? picture.width : picture.height, picture.format, 0);
    // Any format other than Grey is copied as three samples a pixel.
    const bool grey = picture.format == PixelFormat::Grey;
    if (!quarter) {
        if (grey) TurnHalf<1>(picture, turned);
        else TurnHalf<3>(picture, turned);
    } else {
        const bool clockwise = turns == QuarterTurns::One;
        if (grey) TurnQuarter<1>(picture, turned, clockwise);
        else TurnQuarter<3>(picture, turned, clockwise);
    }
    return turned;
}

PixelImage ResampleNearest(const PixelImage &picture, int width, int height, const PictureLimits &limits) {
    // The order matters: a size below 1 is refused first, then the limits are checked before
    // anything is allocated. An empty source is refused last, since it has no row to sample.
    if (width < 1 || height < 1)
        throw ImageError("a picture cannot be scaled to " + std::to_string(width) + " x " + std::to_string(height) +
                         " pixels: both sides need at least 1");
    CheckPictureSize(std::uint64_t(width), std::uint64_t(height), picture.channels(), limits);
    if (picture.empty()) throw ImageError("an empty picture cannot be scaled");
    PixelImage scaled = PixelImage::filled(width, height, picture.format, 0);
    const std::vector<std::size_t> columns = CentreSamples(width, picture.width);
    const std::vector<std::size_t> rows = CentreSamples(height, picture.height);
    for (int y = 0; y < height; ++y) {
        // Enlarged pictures repeat rows: the row above is the same sample of the same source row.
        if (y > 0 && rows[std::size_t(y)] == rows[std::size_t(y) - 1]) {
            std::memcpy(scaled.row(y), scaled.row(y - 1), scaled.rowBytes());
            continue;
        }
        const std::uint8_t *in = picture.row(static_cast<int>(rows[std::size_t(y)]));
        if (picture.format == PixelFormat::Grey) SampleRow<1>(in, columns, scaled.row(y));
        else SampleRow<3>(in, columns, scaled.row(y));
    }
    return scaled;
}

}  // namespace images
