#include "images/mono_png.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace images {

void WriteMonoPng(const std::filesystem::path &file, int width, int height, std::span<const uint8_t> rows) {
    const std::size_t rowBytes = (static_cast<std::size_t>(width) + 7) / 8;
    if (width < 1 || height < 1 || rows.size() < rowBytes * static_cast<std::size_t>(height))
        throw ImageError("cannot write " + file.string() + ": a " + std::to_string(width) + " x " +
                         std::to_string(height) + " picture needs " + std::to_string(rowBytes * height) + " bytes");
    // libpng's simplified interface reports failures in the image record instead of jumping
    // out of our code; it takes one byte a dot.
    std::vector<uint8_t> grey(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xFF);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (rows[std::size_t(y) * rowBytes + std::size_t(x) / 8] & (0x80 >> (x % 8)))
                grey[std::size_t(y) * std::size_t(width) + std::size_t(x)] = 0;

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_GRAY;
    const std::filesystem::path temporary = file.string() + ".part";
    if (!png_image_write_to_file(&image, temporary.c_str(), 0, grey.data(), width, nullptr)) {
        const std::string reason = image.message;
        png_image_free(&image);
        std::remove(temporary.c_str());
        throw ImageError("cannot write " + file.string() + ": " + reason);
    }
    if (std::rename(temporary.c_str(), file.c_str()) != 0) {
        const std::string reason = std::strerror(errno);
        std::remove(temporary.c_str());
        throw ImageError("cannot write " + file.string() + ": " + reason);
    }
}

}  // namespace images
