/*
 * Runs the graphic preparation as a chain of timed steps, each step's result feeding the next:
 * read the file, decode it to grey, turn, resample, binarise, encode the one-bit BMP, then
 * compress. Timed stores each step's steady-clock duration in that step's own field of GraphicRun.
 * The compress step's time also includes loading the plug-in and reading the BMP back. The ink
 * count is taken after all timing.
 */
#include "bench/graphic_pipeline.h"

#include <bit>
#include <stdexcept>

#include "images/image_reader.h"
#include "images/mono_bmp.h"
#include "images/picture_file.h"
#include "modules/host/compression_library.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

// Runs a step and adds its time to `spent`.
template <typename Step>
auto Timed(GraphicRun::Seconds &spent, Step step) {
    // Measures with steady_clock, which never goes backwards, and stores the elapsed time in spent
    // before handing back the step's result.
    const Clock::time_point start = Clock::now();
    auto result = step();
    spent = Clock::now() - start;
    return result;
}

long CountInk(const images::MonoImage &image) {
    long dots = 0;
    // Counts set bits byte by byte; for example, a byte of 0xF0 adds 4.
    for (const std::uint8_t byte : image.rows) dots += std::popcount(byte);
    return dots;
}

}  // namespace

GraphicRun RunGraphicPipeline(const GraphicJob &job) {
    GraphicRun run;
    // The reader is made once, outside every timed step.
    const std::unique_ptr<images::ImageReader> reader = images::MakeImageMagickReader();
    const std::vector<std::uint8_t> file = Timed(run.read, [&] { return images::ReadPictureFile(job.picture); });
    // Left non-const so it can be moved into the rotation; it is not used afterwards.
    images::PixelImage grey = Timed(run.decode, [&] {
        return images::DecodePicture(*reader, file, images::FormatFromExtension(job.picture), images::PixelFormat::Grey);
    });
    const images::PixelImage turned =
        Timed(run.rotate, [&] { return images::RotateClockwise(std::move(grey), job.turns); });
    const images::PixelImage scaled =
        Timed(run.scale, [&] { return images::ResampleNearest(turned, job.width, job.height); });
    const images::MonoImage mono = Timed(run.binarise, [&] { return images::Binarise(scaled, job.method, job.level); });
    run.bmp = Timed(run.encode, [&] { return images::EncodeMonoBmp(mono); });
    run.compressed = Timed(run.compress, [&] {
        // As the payload preparation does: the plug-in loaded for this graphic, the BMP's rows
        // read back top first with black as 1, compressed.
        const platform::Result<kdx::CompressionLibrary> plugin = kdx::LoadCompression(job.appFolder);
        if (!plugin) throw std::runtime_error(plugin.cause());
        const images::MonoImage rows = images::ReadMonoBmp(run.bmp);
        platform::Result<std::vector<std::uint8_t>> text = plugin->compressGrf(rows.rows, int(rows.rowBytes()));
        if (!text) throw std::runtime_error(text.cause());
        return *std::move(text);
    });
    run.inkDots = CountInk(mono);
    return run;
}

}  // namespace bench
