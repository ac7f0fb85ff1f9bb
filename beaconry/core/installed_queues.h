// The print queues Beaconry watches, and what one snapshot of the spooler tells about them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "link/spooler/queue_snapshot.h"
#include "printer/language_profile.h"

namespace beaconry {

// A queue is watched when its make-and-model contains "MXR-" and not "ZANO" (case matters).
bool IsWatchedDriver(std::string_view makeAndModel);

// The command language a make-and-model names: the first of "KDXZ", "KDXE", "KDXT", "KDXC" it
// contains, else KDXA.
const printer::LanguageProfile &LanguageOfDriver(std::string_view makeAndModel);

// One queue of a snapshot with the identity of the device behind it (see
// communication::DeviceIdentityOfUri; empty when the device is none the library can reach).
struct SpoolerQueue {
    std::string name;
    std::string makeAndModel;
    std::string device;
};

// Every queue of the spooler at one moment (not only the watched ones: a watched printer
// shares its port with any other queue on the same device).
std::vector<SpoolerQueue> DescribeQueues(const std::vector<printer_link::QueueInfo> &queues);

}  // namespace beaconry
