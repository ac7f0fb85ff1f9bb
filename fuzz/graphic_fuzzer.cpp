// The printer emulator's graphic decoders: GRF text and rows, Base64 text with its CRC, BMP,
// PCX and PNG files. Any bytes give a picture within its stated size or a GraphicError.
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "tools/printer-emulator/graphic_decoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzInput input(data, size);
    const uint8_t which = input.byte();
    const uint64_t rowBytes = input.byte();
    const uint64_t totalBytes = input.u16();
    const std::string_view bytes(reinterpret_cast<const char *>(input.rest()), input.restSize());
    try {
        emulator::Picture picture;
        switch (which % 6) {
            case 0:
                picture = emulator::grfTextPicture(bytes, totalBytes, rowBytes);
                if (uint64_t(picture.stride()) * picture.height() != totalBytes) __builtin_trap();
                break;
            case 1: picture = emulator::grfPicture(bytes, rowBytes); break;
            case 2: emulator::decodeBase64WithCrc(bytes); break;
            case 3: picture = emulator::bmpPicture(bytes); break;
            case 4: picture = emulator::pcxPicture(bytes); break;
            default: picture = emulator::pngPicture(bytes); break;
        }
        if (picture.inkCount() > uint64_t(picture.width()) * picture.height()) __builtin_trap();
    } catch (const emulator::GraphicError &) {
    }
    return 0;
}
