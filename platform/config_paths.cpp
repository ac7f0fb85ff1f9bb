/*
 * Resolves the per-user configuration paths from the environment. When HOME is unusable it falls
 * back to the password database, then to the temp folder. None of the functions create anything on
 * disk.
 */
#include "platform/config_paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace platform {
namespace {

std::filesystem::path homeFolder() {
    // A relative HOME is ignored, just as a relative XDG_CONFIG_HOME is.
    if (const char *home = std::getenv("HOME"); home && *home == '/') return home;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when it gives no size hint; 16384 bytes are used then.
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    passwd entry {};
    passwd *found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && *found->pw_dir)
        return found->pw_dir;
    // With no home folder at all, the settings end up under <temp>/.config.
    return std::filesystem::temp_directory_path();
}

}  // namespace

std::filesystem::path UserConfigFolder() {
    // The base-directory convention ignores relative values.
    if (const char *config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/') return config;
    return homeFolder() / ".config";
}

std::filesystem::path ProgramConfigFolder(std::string_view program) {
    return UserConfigFolder() / std::string(program);
}

std::filesystem::path ConfigFile(std::string_view program) {
    return ProgramConfigFolder(program) / "Config.ini";
}

}  // namespace platform
