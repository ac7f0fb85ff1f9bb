// One Beaconry per user, window or headless: two monitors would ask every printer twice and
// take turns on every local port. The lock is the named mutex "DMBeaconry" (a lock file in the
// user's runtime folder); its holder writes who it is into the file, so that a second start
// can say which monitor runs.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/process_lock.h"

namespace beaconry {

class InstanceLock {
public:
    // Takes the lock at once; `holder` describes this monitor ("headless, metrics on
    // 127.0.0.1:9464") and is written for a second start to read.
    explicit InstanceLock(std::string_view holder);
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    bool owns() const { return lock_.owns(); }
    // Another monitor holds it (otherwise a lock not owned could not be made at all: a runtime
    // folder that cannot be written).
    bool heldElsewhere() const { return lock_.heldElsewhere(); }
    // Who holds the lock, as its holder described itself with its process number; empty when
    // this process owns it or nothing was written.
    const std::string &otherHolder() const { return other_; }
    // Describes this monitor again (after the metrics address is known).
    void describe(std::string_view holder);

    static constexpr std::string_view kName = "DMBeaconry";

private:
    platform::ProcessLock lock_;
    std::string other_;
};

}  // namespace beaconry
