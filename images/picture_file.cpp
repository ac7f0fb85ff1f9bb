/*
 * Reads picture files whole into memory and writes them through an atomic save, adding the file
 * name to each error. LoadPicture reads outside its try block, because ReadPictureFile already
 * names the file. Only decoding is wrapped, and RethrowNamed re-raises its errors as the same kind
 * with the name in front.
 */
#include "images/picture_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "images/image_error.h"
#include "platform/atomic_file.h"

namespace images {
namespace {

std::string Named(const std::filesystem::path &file, const std::string &cause) {
    return "cannot read " + file.string() + ": " + cause;
}

// Rethrows an error of the pictures layer as the same kind, naming the file.
[[noreturn]] void RethrowNamed(const std::filesystem::path &file) {
    // Must be called from inside a handler: the bare throw re-raises the exception being handled,
    // so the handlers below, tried top to bottom, can pick out its kind.
    try {
        throw;
    } catch (const ImageTooLargeError &error) {
        throw ImageTooLargeError(Named(file, error.what()));
    } catch (const UnsupportedImageError &error) {
        throw UnsupportedImageError(Named(file, error.what()));
    } catch (const DamagedImageError &error) {
        throw DamagedImageError(Named(file, error.what()));
    } catch (const ImageError &error) {
        throw ImageError(Named(file, error.what()));
    }
}

}  // namespace

std::vector<std::uint8_t> ReadPictureFile(const std::filesystem::path &file, std::uint64_t maxBytes) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        throw ImageError(Named(file, error ? error.message() : "it is not a file"));
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) throw ImageError(Named(file, error.message()));
    if (size == 0) throw ImageError(Named(file, "the file is empty"));
    // Checked before the buffer is allocated, so a file larger than maxBytes never gets one. The
    // default of 256 << 20 is reported as 256 MiB.
    if (size > maxBytes)
        throw ImageTooLargeError(Named(file, "the file holds " + std::to_string(size) + " bytes; picture files of at most " +
                                                 std::to_string(maxBytes >> 20) + " MiB are read"));
    std::ifstream stream(file, std::ios::binary);
    std::vector<std::uint8_t> bytes(size);
    // A short read, such as a file that shrank after its size was taken, fails the gcount test.
    // errno may be unset, so EIO is used then.
    if (!stream || !stream.read(reinterpret_cast<char *>(bytes.data()), std::streamsize(size)) ||
        std::uint64_t(stream.gcount()) != size)
        throw ImageError(Named(file, std::strerror(errno ? errno : EIO)));
    return bytes;
}

PixelImage LoadPicture(const ImageReader &reader, const std::filesystem::path &file, PixelFormat pixels,
                       const PictureLimits &limits) {
    const std::vector<std::uint8_t> bytes = ReadPictureFile(file);
    try {
        return DecodePicture(reader, bytes, FormatFromExtension(file), pixels, limits);
    } catch (const ImageError &) {
        RethrowNamed(file);
    }
}

void WritePictureFile(const std::filesystem::path &file, std::span<const std::uint8_t> bytes) {
    try {
        platform::SaveFileAtomically(file, bytes);
    } catch (const platform::SaveError &error) {
        throw ImageError(error.what());
    }
}

}  // namespace images
