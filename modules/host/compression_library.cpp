/*
 * Binds the compression plug-in and wraps its two procedures. LoadCompression is the only way to
 * build a CompressionLibrary, through the private constructor, and it fails unless both symbols
 * resolve. Each wrapper sizes the output to the procedure's bound, clamped to INT32_MAX. It passes
 * that size in as the capacity and gets back the bytes written, and Finish trims the buffer or
 * turns the code into a message.
 */
#include "modules/host/compression_library.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace kdx {
namespace {

// The room for a bound, within the 32-bit capacity the procedures take.
std::int32_t Room(std::int64_t bound) { return static_cast<std::int32_t>(std::min<std::int64_t>(bound, INT32_MAX)); }

// On success it shrinks the buffer to the length written. NO_ROOM can only follow a bound clamped
// to INT32_MAX, hence the 2 GiB wording; any other code is quoted as is.
platform::Result<std::vector<std::uint8_t>> Finish(int result, std::vector<std::uint8_t> out, std::int32_t length,
                                                   const char *what) {
    if (result == KDX_COMPRESS_OK) {
        out.resize(static_cast<std::size_t>(length));
        return out;
    }
    const std::string cause = result == KDX_COMPRESS_NO_ROOM ? "its output would not fit in 2 GiB"
                                                             : "it refuses the input (code " + std::to_string(result) + ")";
    return platform::Failure{std::string("the compression plug-in cannot ") + what + ": " + cause};
}

}  // namespace

// The plug-in sits in the program folder itself, not in the DLL subfolder of the language modules.
std::filesystem::path CompressionLibrary::fileFor(const std::filesystem::path &programFolder) {
    return programFolder / "Datacompress.so";
}

platform::Result<std::vector<std::uint8_t>> CompressionLibrary::compressGrf(std::span<const std::uint8_t> rows,
                                                                            int rowBytes) const {
    // The procedures take an int32 length, so anything larger is refused before the call.
    if (rows.size() > INT32_MAX)
        return platform::Failure{"the graphic's rows hold more than 2 GiB and cannot be compressed"};
    const auto length = static_cast<std::int32_t>(rows.size());
    // If the bound passes INT32_MAX, the smaller room makes GRFDataCompress measure its text first
    // and return NO_ROOM when it will not fit. A rowBytes that does not divide the length comes
    // back as BAD_INPUT.
    std::int32_t room = Room(KDX_GRF_COMPRESS_BOUND(length));
    std::vector<std::uint8_t> out(static_cast<std::size_t>(room));
    const int result = grfDataCompress_(rows.data(), length, rowBytes, out.data(), &room);
    return Finish(result, std::move(out), room, "compress the graphic's rows");
}

platform::Result<std::vector<std::uint8_t>> CompressionLibrary::encodeBase64Crc16(
    std::span<const std::uint8_t> bytes) const {
    if (bytes.size() > INT32_MAX) return platform::Failure{"the graphic file holds more than 2 GiB and cannot be encoded"};
    const auto length = static_cast<std::int32_t>(bytes.size());
    std::int32_t room = Room(KDX_BASE64_CRC16_BOUND(length));
    std::vector<std::uint8_t> out(static_cast<std::size_t>(room));
    const int result = base64DataEncodeCrc16_(bytes.data(), length, out.data(), &room);
    return Finish(result, std::move(out), room, "encode the graphic file as Base64");
}

platform::Result<CompressionLibrary> LoadCompression(const std::filesystem::path &programFolder) {
    const std::filesystem::path file = CompressionLibrary::fileFor(programFolder);
    CompressionLibrary library;
    try {
        // Only PluginError is turned into a Failure; other exceptions propagate.
        library.library_ = std::make_unique<platform::PluginLibrary>(file);
    } catch (const platform::PluginError &error) {
        return platform::Failure{"cannot load the compression plug-in " + file.string() + ": " + error.what()};
    }
    library.grfDataCompress_ = library.library_->procedure<GRFDataCompressFn>("GRFDataCompress");
    library.base64DataEncodeCrc16_ = library.library_->procedure<Base64DataEncodeCRC16Fn>("Base64DataEncodeCRC16");
    // Reports the first procedure that failed to resolve.
    for (const auto &[bound, name] : {std::pair{library.grfDataCompress_ != nullptr, "GRFDataCompress"},
                                      std::pair{library.base64DataEncodeCrc16_ != nullptr, "Base64DataEncodeCRC16"}})
        if (!bound) return platform::Failure{"the compression plug-in " + file.string() + " lacks the procedure " + name};
    return library;
}

}  // namespace kdx
