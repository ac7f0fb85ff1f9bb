// The host's binding of the compression plug-in <app>/Datacompress.so: loaded for one payload
// preparation and released with this object, its two procedures bound by name and called
// with buffers sized to their bounds.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "modules/compression/datacompress.h"
#include "platform/plugin_library.h"
#include "platform/result.h"

namespace kdx {

class CompressionLibrary {
public:
    static std::filesystem::path fileFor(const std::filesystem::path &programFolder);

    // Raw one-bit rows (rowBytes each, a 1 bit black) as the compressed hexadecimal text.
    platform::Result<std::vector<std::uint8_t>> compressGrf(std::span<const std::uint8_t> rows, int rowBytes) const;
    // Bytes as Base64 text with ":" and its CRC-16.
    platform::Result<std::vector<std::uint8_t>> encodeBase64Crc16(std::span<const std::uint8_t> bytes) const;

    // The bound procedures themselves, for callers that size their own buffers.
    GRFDataCompressFn grfDataCompress() const { return grfDataCompress_; }
    Base64DataEncodeCRC16Fn base64DataEncodeCrc16() const { return base64DataEncodeCrc16_; }

private:
    friend platform::Result<CompressionLibrary> LoadCompression(const std::filesystem::path &programFolder);
    CompressionLibrary() = default;

    std::unique_ptr<platform::PluginLibrary> library_;
    GRFDataCompressFn grfDataCompress_ = nullptr;
    Base64DataEncodeCRC16Fn base64DataEncodeCrc16_ = nullptr;
};

// Loads Datacompress.so from the program folder and binds both procedures; a failure names the
// file and the loader's reason, or the procedure that is missing.
platform::Result<CompressionLibrary> LoadCompression(const std::filesystem::path &programFolder);

}  // namespace kdx
