/*
 * Moves pictures into and out of PNG through libpng. Reading uses the simplified png_image calls,
 * getting grey and alpha bytes per dot and keeping the dark, mostly opaque ones. Writing drives
 * the low-level write calls in writeRows, which collects output in a WriteState through
 * appendBytes and receives errors through keepError, a long jump back to its setjmp.
 * writeFileWhole then puts bytes on disk by writing a sibling .part file and renaming it over the
 * target.
 */
#include "tools/printer-emulator/png_codec.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "tools/printer-emulator/graphic_decoding.h"
#include "tools/printer-emulator/graphic_reading.h"

namespace emulator {
namespace {

// libpng reports errors by long jump; these callbacks keep the message for the exception
// thrown once control is back in C++ code.
struct WriteState {
    // The encoded PNG, appended piece by piece as libpng produces it.
    std::string bytes;
    // The last libpng error message, cut to fit this buffer; empty while no error has been kept.
    char error[200] = {};
};

void appendBytes(png_structp png, png_bytep data, png_size_t size) {
    // The io pointer is the WriteState handed to png_set_write_fn.
    auto *state = static_cast<WriteState *>(png_get_io_ptr(png));
    state->bytes.append(reinterpret_cast<const char *>(data), size);
}

void noFlush(png_structp) {}

[[noreturn]] void keepError(png_structp png, png_const_charp message) {
    auto *state = static_cast<WriteState *>(png_get_error_ptr(png));
    std::snprintf(state->error, sizeof state->error, "%s", message);
    // Control returns to the setjmp in writeRows, which then frees libpng's structs and returns
    // false.
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// Only plain data lives in this frame, as the long jump skips destructors.
bool writeRows(WriteState &state, png_bytepp rows, uint32_t width, uint32_t height, png_uint_32 dotsPerMetre) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, keepError, ignoreWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // The jump point is set before any libpng call that can fail; when the info struct cannot be
    // made, only the write struct is freed.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_set_write_fn(png, &state, appendBytes, noFlush);
    png_set_IHDR(png, info, width, height, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Both axes get the same resolution.
    png_set_pHYs(png, info, dotsPerMetre, dotsPerMetre, PNG_RESOLUTION_METER);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

Picture pngPicture(std::string_view file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size()))
        throw GraphicError(std::string("the PNG file cannot be read: ") + image.message);
    Picture picture;
    try {
        // sizedPicture may throw for sizes the printer refuses; the png_image holds libpng's state
        // and is freed before rethrowing.
        picture = sizedPicture(image.width, image.height);
    } catch (...) {
        png_image_free(&image);
        throw;
    }
    image.format = PNG_FORMAT_GA;  // grey and alpha, one byte each
    std::vector<uint8_t> dots(PNG_IMAGE_SIZE(image));
    // A row stride of 0 asks for tightly packed rows, matching the index computed below.
    if (!png_image_finish_read(&image, nullptr, dots.data(), 0, nullptr)) {
        const std::string reason = image.message;
        png_image_free(&image);
        throw GraphicError("the PNG file cannot be read: " + reason);
    }
    for (uint32_t y = 0; y < picture.height(); ++y)
        for (uint32_t x = 0; x < picture.width(); ++x) {
            const size_t at = (size_t(y) * picture.width() + x) * 2;
            // A dot is inked when alpha is at least 128 and its grey, given as all three channels,
            // counts as dark; transparent dots stay blank whatever their grey.
            if (dots[at + 1] >= 128 && isDark({dots[at], dots[at], dots[at]})) picture.set(x, y);
        }
    return picture;
}

std::string encodePng(const Picture &picture, unsigned dotsPerInch) {
    // Grey 0 is black: the ink bits are written inverted.
    std::vector<uint8_t> rows(picture.rows().size());
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<uint8_t>(~picture.rows()[i]);
    std::vector<png_bytep> rowPointers(picture.height());
    // Each libpng row starts at a multiple of the picture's stride in the inverted copy.
    for (uint32_t y = 0; y < picture.height(); ++y) rowPointers[y] = rows.data() + size_t(y) * picture.stride();
    WriteState state;
    // Rounded to the nearest whole number: 203 dots per inch gives 7992.1, written as 7992.
    const auto dotsPerMetre = static_cast<png_uint_32>(dotsPerInch / 0.0254 + 0.5);
    // An empty picture is refused before libpng is called; with no kept message the error says
    // only that libpng failed.
    if (picture.empty() || !writeRows(state, rowPointers.data(), picture.width(), picture.height(), dotsPerMetre))
        throw EmulatorError(std::string("cannot encode the label as PNG: ") +
                            (state.error[0] ? state.error : "libpng failed"));
    return std::move(state.bytes);
}

void writeFileWhole(const std::filesystem::path &file, const std::string &bytes) {
    const std::filesystem::path part = file.string() + ".part";
    {
        // The temporary file sits beside the target, so the rename below stays within one
        // directory.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        if (out) out.write(bytes.data(), std::streamsize(bytes.size()));
        if (!out) {
            const std::string reason = std::strerror(errno);
            std::error_code ignored;
            // The partial temporary file is removed, ignoring any error from that, so the write
            // failure is what gets reported.
            std::filesystem::remove(part, ignored);
            throw EmulatorError("cannot write " + file.string() + ": " + reason);
        }
    }
    std::error_code error;
    // The rename replaces any existing file of that name.
    std::filesystem::rename(part, file, error);
    if (error) {
        std::filesystem::remove(part, error);
        throw EmulatorError("cannot write " + file.string() + ": " + error.message());
    }
}

}  // namespace emulator
