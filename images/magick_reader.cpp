// The image reader on ImageMagick 6 (Magick++). Only this file includes the library.
#include <Magick++.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "images/binarisation.h"
#include "images/image_error.h"
#include "images/image_reader.h"

namespace images {
namespace {

// The library's coder for each format: our own name of the format, but for three. Naming it
// explicitly means no other coder ever sees the bytes, whatever they resemble.
const char *CoderName(ImageFormat format) {
    switch (format) {
        case ImageFormat::Jp2: return "JP2";
        case ImageFormat::Jpc: return "J2K";
        case ImageFormat::Ras: return "SUN";
        case ImageFormat::Unknown: throw UnsupportedImageError("the file holds no picture of a kind this program reads");
        default: return FormatName(format);
    }
}

// The library is set up once per process; its resource limits are the process's too.
void PrepareLibrary(const PictureLimits &limits) {
    static std::once_flag once;
    std::call_once(once, [] { Magick::InitializeMagick(nullptr); });
    Magick::ResourceLimits::width(limits.maxSide);
    Magick::ResourceLimits::height(limits.maxSide);
    Magick::ResourceLimits::area(limits.maxBytes / kDecoderBytesPerPixel);
}

// The library's reason without its decorations: "program: reason `file' @ source/location".
std::string Reason(const Magick::Exception &error) {
    std::string text = error.what();
    if (const std::size_t colon = text.find(": "); colon != std::string::npos) text.erase(0, colon + 2);
    if (const std::size_t end = text.find(" `"); end != std::string::npos) text.erase(end);
    if (const std::size_t end = text.find(" @ "); end != std::string::npos) text.erase(end);
    return text;
}

// Runs a library call, turning its exceptions into ours. Warnings (an unknown chunk, a
// premature end the coder made good) leave a usable picture and are not failures.
template <typename Call>
void Guarded(ImageFormat format, Call call) {
    try {
        call();
    } catch (const Magick::Warning &) {
    } catch (const Magick::ErrorResourceLimit &error) {
        throw ImageTooLargeError(std::string("the ") + FormatName(format) +
                                 " picture is larger than the image library may decode: " + Reason(error));
    } catch (const Magick::Exception &error) {
        throw DamagedImageError(std::string("the ") + FormatName(format) + " file cannot be read: " + Reason(error));
    }
}

// Reads the first frame only, with the coder named.
Magick::Image ReadFirstFrame(std::span<const std::uint8_t> file, ImageFormat format, bool headerOnly) {
    Magick::Image image;
    Guarded(format, [&] {
        const Magick::Blob blob(file.data(), file.size());
        image.quiet(true);
        image.subImage(0);
        image.subRange(1);
        image.magick(CoderName(format));
        if (headerOnly) image.ping(blob);
        else image.read(blob);
    });
    return image;
}

// 8-bit composition onto white: c × a + 255 × (255 - a), over 255, rounded.
std::uint8_t OnWhite(std::uint8_t sample, std::uint8_t alpha) {
    return static_cast<std::uint8_t>((sample * alpha + 255 * (255 - alpha) + 127) / 255);
}

// Converts one strip of exported samples (3 or 4 a pixel) into the picture's rows.
void ConvertStrip(const std::uint8_t *from, bool withAlpha, std::size_t pixels, PixelFormat format,
                  std::uint8_t *to) {
    const std::size_t step = withAlpha ? 4 : 3;
    for (std::size_t i = 0; i < pixels; ++i, from += step) {
        std::uint8_t r = from[0], g = from[1], b = from[2];
        if (withAlpha) {
            r = OnWhite(r, from[3]);
            g = OnWhite(g, from[3]);
            b = OnWhite(b, from[3]);
        }
        if (format == PixelFormat::Grey) {
            *to++ = GreyOf(r, g, b);
        } else {
            to[0] = r;
            to[1] = g;
            to[2] = b;
            to += 3;
        }
    }
}

PixelImage Export(Magick::Image &image, ImageFormat format, PixelFormat pixels) {
    // CMYK, YCbCr, linear and other spaces become the screen's RGB before their samples are taken.
    const MagickCore::ColorspaceType space = image.colorSpace();
    const bool grey = space == MagickCore::GRAYColorspace;
    if (!grey && space != MagickCore::sRGBColorspace)
        Guarded(format, [&] { image.colorSpace(MagickCore::sRGBColorspace); });
    const bool withAlpha = image.matte();
    const int width = static_cast<int>(image.columns());
    const int height = static_cast<int>(image.rows());
    PixelImage picture = PixelImage::filled(width, height, pixels, 0);
    // Fast ways that take the samples straight into the picture: an opaque grey picture's red is
    // its grey, and an opaque RGB picture's samples are the result.
    if (!withAlpha && (pixels == PixelFormat::Rgb || grey)) {
        const char *map = pixels == PixelFormat::Rgb ? "RGB" : "R";
        Guarded(format, [&] { image.write(0, 0, width, height, map, MagickCore::CharPixel, picture.pixels.data()); });
        return picture;
    }
    // Otherwise strips of about 256 KiB go through our own conversion, so no second full-size
    // buffer is made.
    const std::size_t step = withAlpha ? 4 : 3;
    const int stripRows = std::max(1, static_cast<int>((std::size_t{256} << 10) / (std::size_t(width) * step)));
    std::vector<std::uint8_t> strip(std::size_t(width) * step * std::size_t(std::min(stripRows, height)));
    for (int y = 0; y < height; y += stripRows) {
        const int rows = std::min(stripRows, height - y);
        Guarded(format, [&] {
            image.write(0, y, width, rows, withAlpha ? "RGBA" : "RGB", MagickCore::CharPixel, strip.data());
        });
        ConvertStrip(strip.data(), withAlpha, std::size_t(width) * std::size_t(rows), pixels, picture.row(y));
    }
    return picture;
}

// One-bit PCX files hold a palette index a dot, 1 for white. Some versions of the library read
// that bit the other way round; which way this one reads is asked once, with a file of our own.
bool IsOneBitPcx(std::span<const std::uint8_t> file) { return file.size() > 65 && file[3] == 1 && file[65] == 1; }

bool LibraryInvertsOneBitPcx() {
    static const bool inverts = [] {
        // A 1 x 1 PCX whose one dot is white (1) and whose line byte is all white.
        std::vector<std::uint8_t> pcx(128, 0);
        pcx[0] = 0x0A;
        pcx[1] = 5;
        pcx[2] = 1;
        pcx[3] = 1;
        pcx[19] = pcx[20] = pcx[21] = 0xFF;
        pcx[65] = 1;
        pcx[66] = 2;
        pcx[68] = 1;
        pcx.insert(pcx.end(), {0xC2, 0xFF});
        Magick::Image image = ReadFirstFrame(pcx, ImageFormat::Pcx, false);
        std::uint8_t red = 0;
        Guarded(ImageFormat::Pcx, [&] { image.write(0, 0, 1, 1, "R", MagickCore::CharPixel, &red); });
        return red < 128;
    }();
    return inverts;
}

class MagickReader : public ImageReader {
public:
    explicit MagickReader(const PictureLimits &limits) { PrepareLibrary(limits); }

    PictureSize ping(std::span<const std::uint8_t> file, ImageFormat format) const override {
        const Magick::Image image = ReadFirstFrame(file, format, true);
        return {image.columns(), image.rows()};
    }

    PixelImage decode(std::span<const std::uint8_t> file, ImageFormat format, PixelFormat pixels) const override {
        Magick::Image image = ReadFirstFrame(file, format, false);
        if (image.columns() == 0 || image.rows() == 0)
            throw DamagedImageError(std::string("the ") + FormatName(format) + " file holds no picture");
        PixelImage picture = Export(image, format, pixels);
        if (format == ImageFormat::Pcx && IsOneBitPcx(file) && LibraryInvertsOneBitPcx())
            for (std::uint8_t &sample : picture.pixels) sample = static_cast<std::uint8_t>(255 - sample);
        return picture;
    }
};

}  // namespace

std::unique_ptr<ImageReader> MakeImageMagickReader(const PictureLimits &limits) {
    return std::make_unique<MagickReader>(limits);
}

}  // namespace images
