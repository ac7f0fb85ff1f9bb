// Every print queue of the spooler at one moment, asked with a time limit, telling a spooler
// that cannot be reached apart from one that has no queues.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "platform/result.h"

namespace printer_link {

struct QueueInfo {
    std::string name;          // the queue name (UTF-8)
    std::string makeAndModel;  // its driver: the PPD's NickName
    std::string deviceUri;     // where the spooler sends its jobs; empty when not told
};

// The queues of the scheduler that CUPS_SERVER or the client configuration names, in the order
// the scheduler lists them. Fails, naming the cause, when the scheduler cannot be reached or
// does not answer within `timeout`; an empty list is a scheduler without queues.
platform::Result<std::vector<QueueInfo>> SnapshotQueues(std::chrono::milliseconds timeout);

}  // namespace printer_link
