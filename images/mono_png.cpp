#include "images/mono_png.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstring>
#include <string>

#include "images/picture_file.h"

namespace images {
namespace {

// Where libpng's output goes: a buffer sized beforehand to the largest file the picture can
// make, so that nothing is allocated while libpng runs and nothing escapes its C frames.
struct PngSink {
    std::uint8_t *bytes;
    std::size_t capacity;
    std::size_t used = 0;
    char message[128] = "";
};

void OnError(png_structp png, png_const_charp message) {
    auto *sink = static_cast<PngSink *>(png_get_error_ptr(png));
    std::strncpy(sink->message, message, sizeof sink->message - 1);
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void OnWrite(png_structp png, png_bytep data, std::size_t length) {
    auto *sink = static_cast<PngSink *>(png_get_io_ptr(png));
    if (length > sink->capacity - sink->used) png_error(png, "the PNG file outgrew its bound");
    std::memcpy(sink->bytes + sink->used, data, length);
    sink->used += length;
}

void OnFlush(png_structp) {}

// The largest file of a picture: the filtered rows as deflate's worst case, cut into IDAT
// chunks of libpng's 8 KiB with 12 bytes each, the signature, IHDR and IEND.
std::size_t PngBound(int width, int height) {
    const uLong filtered = (uLong(PackedRowBytes(width)) + 1) * uLong(height);
    const std::size_t deflated = compressBound(filtered);
    return 8 + 25 + 12 + deflated + (deflated / 8192 + 1) * 12;
}

// The libpng calls, apart from everything with a destructor: an error jumps back here.
bool WriteRows(int width, int height, const std::uint8_t *rows, PngSink &sink) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, OnError, OnWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &sink, OnWrite, OnFlush);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Filters do not pay on one-bit rows.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    // Our rows hold 1 for ink; the file holds 0 for black.
    png_set_invert_mono(png);
    const std::size_t rowBytes = PackedRowBytes(width);
    for (int y = 0; y < height; ++y) png_write_row(png, rows + std::size_t(y) * rowBytes);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

std::vector<std::uint8_t> Encode(int width, int height, std::span<const std::uint8_t> rows) {
    const std::size_t rowBytes = PackedRowBytes(width);
    if (width < 1 || height < 1 || rows.size() < rowBytes * std::size_t(height))
        throw ImageError("a " + std::to_string(width) + " x " + std::to_string(height) + " picture needs " +
                         std::to_string(rowBytes * std::size_t(height > 0 ? height : 0)) + " bytes, not " +
                         std::to_string(rows.size()));
    std::vector<std::uint8_t> file(PngBound(width, height));
    PngSink sink{file.data(), file.size()};
    if (!WriteRows(width, height, rows.data(), sink))
        throw ImageError(std::string("cannot encode the picture as PNG: ") + sink.message);
    file.resize(sink.used);
    return file;
}

}  // namespace

std::vector<std::uint8_t> EncodeMonoPng(const MonoImage &image) { return Encode(image.width, image.height, image.rows); }

void WriteMonoPng(const std::filesystem::path &file, int width, int height, std::span<const uint8_t> rows) {
    std::vector<std::uint8_t> bytes;
    try {
        bytes = Encode(width, height, rows);
    } catch (const ImageError &error) {
        throw ImageError("cannot write " + file.string() + ": " + error.what());
    }
    WritePictureFile(file, bytes);
}

void WriteMonoPng(const std::filesystem::path &file, const MonoImage &image) {
    WriteMonoPng(file, image.width, image.height, image.rows);
}

}  // namespace images
