/*
 * Turns a downloaded graphic's data into its picture before storing it, so data that does not
 * decode is rejected with the decoder's reason and never stored.
 */
#include "tools/printer-emulator/graphic_decoding.h"
#include "tools/printer-emulator/language.h"

namespace emulator {

bool storeGraphic(Device &device, Memory memory, StoredObject graphic, uint64_t rowBytes) {
    try {
        graphic.picture = graphicPicture(graphic.format, graphic.data, rowBytes);
    } catch (const EmulatorError &error) {
        device.reject(graphic.name, error.what());
        return false;
    }
    return device.store(memory, std::move(graphic));
}

}  // namespace emulator
