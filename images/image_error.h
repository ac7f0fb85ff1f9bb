// Why a picture cannot be read, prepared or written, in words a user can act on. Every failure
// of the pictures layer is an ImageError; the subclasses let a caller tell the kinds apart.
#pragma once

#include <stdexcept>

namespace images {

class ImageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file is of a kind this program does not read (an enhanced metafile, a text file, ...).
class UnsupportedImageError : public ImageError {
public:
    using ImageError::ImageError;
};

// The picture is larger than the program prepares; refused before its pixels are allocated.
class ImageTooLargeError : public ImageError {
public:
    using ImageError::ImageError;
};

// The file claims a known format but its content is broken or inconsistent.
class DamagedImageError : public ImageError {
public:
    using ImageError::ImageError;
};

}  // namespace images
