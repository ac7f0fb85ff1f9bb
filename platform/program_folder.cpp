/*
 * Finds the program folder: a non-empty KDX_APP_DIR made absolute, otherwise the resolved parent
 * folder of /proc/self/exe, otherwise the current working directory when that link cannot be read.
 */
#include "platform/program_folder.h"

#include <cstdlib>

namespace platform {

std::filesystem::path ProgramFolder() {
    if (const char *override = std::getenv("KDX_APP_DIR"); override && *override)
        return std::filesystem::absolute(override);
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return std::filesystem::current_path();
    return std::filesystem::weakly_canonical(exe).parent_path();
}

}  // namespace platform
