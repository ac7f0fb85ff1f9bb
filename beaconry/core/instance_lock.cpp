#include "beaconry/core/instance_lock.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

namespace beaconry {
namespace {

std::filesystem::path lockFile() { return platform::ProcessLock::folder() / (std::string(InstanceLock::kName) + ".lock"); }

}  // namespace

InstanceLock::InstanceLock(std::string_view holder) : lock_(std::string(kName)) {
    if (owns()) {
        describe(holder);
        return;
    }
    std::ifstream in(lockFile());
    std::getline(in, other_);
}

void InstanceLock::describe(std::string_view holder) {
    if (!owns()) return;
    // Only the holder writes; the file itself is never removed (the lock is on it).
    std::ofstream out(lockFile(), std::ios::trunc);
    out << "Beaconry " << holder << " (process " << ::getpid() << ")\n";
}

}  // namespace beaconry
