/*
 * Decides from make-and-model strings which spooler queues are watched and which command language
 * they speak, and pairs each queue with the identity of its device.
 */
#include "beaconry/core/installed_queues.h"

#include "link/communication/device_identity.h"

namespace beaconry {

bool IsWatchedDriver(std::string_view makeAndModel) {
    return makeAndModel.find("MXR-") != std::string_view::npos && makeAndModel.find("ZANO") == std::string_view::npos;
}

const printer::LanguageProfile &LanguageOfDriver(std::string_view makeAndModel) {
    // The names are tried in this order, so a make-and-model that contains both "KDXZ" and "KDXT"
    // gets KDXZ.
    for (std::string_view name : {"KDXZ", "KDXE", "KDXT", "KDXC"})
        if (makeAndModel.find(name) != std::string_view::npos) return *printer::FindLanguage(name);
    return *printer::FindLanguage("KDXA");
}

std::vector<SpoolerQueue> DescribeQueues(const std::vector<printer_link::QueueInfo> &queues) {
    std::vector<SpoolerQueue> described;
    described.reserve(queues.size());
    for (const printer_link::QueueInfo &queue : queues)
        described.push_back({queue.name, queue.makeAndModel, communication::DeviceIdentityOfUri(queue.deviceUri)});
    return described;
}

}  // namespace beaconry
