/*
 * Loads a shared library from an absolute path with dlopen, binding every symbol at once and
 * keeping them local, and closes it when the object is destroyed.
 */
#include "platform/plugin_library.h"

#include <dlfcn.h>

namespace platform {

PluginLibrary::PluginLibrary(const std::filesystem::path &path) : path_(path) {
    if (!path.is_absolute()) throw PluginError("not an absolute path: " + path.string());
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char *reason = dlerror();
        throw PluginError(reason ? reason : ("cannot load " + path.string()));
    }
}

PluginLibrary::~PluginLibrary() {
    if (handle_) dlclose(handle_);
}

void *PluginLibrary::find(const char *name) const {
    // Clears any earlier dlerror so that a later dlerror reports only this lookup.
    dlerror();
    return dlsym(handle_, name);
}

}  // namespace platform
