/*
 * Decides from the environment whether Qt can reach a display. An explicit QT_QPA_PLATFORM is
 * taken at its word, with only its own variable checked. Without one, WAYLAND_DISPLAY is
 * preferred, and X11 is tried by actually connecting.
 */
#include "qtcommon/display_check.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <string_view>

namespace qtcommon {
namespace {

std::string_view variable(const char *name) {
    const char *value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

std::string x11Problem(std::string_view display) {
    // With a null name, xcb_connect reads DISPLAY itself; `display` only names it in the message.
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const bool failed = xcb_connection_has_error(connection) != 0;
    // Called even after a failed connect, because xcb returns a connection object either way.
    xcb_disconnect(connection);
    if (!failed) return {};
    return "cannot connect to the X display '" + std::string(display) + "'";
}

}  // namespace

std::string DisplayProblem() {
    const std::string_view platform = variable("QT_QPA_PLATFORM");
    const std::string_view x11 = variable("DISPLAY");
    const std::string_view wayland = variable("WAYLAND_DISPLAY");
    if (platform.starts_with("wayland"))
        return wayland.empty() ? "no display: QT_QPA_PLATFORM asks for Wayland and WAYLAND_DISPLAY is not set"
                               : std::string();
    if (platform.starts_with("xcb"))
        return x11.empty() ? "no display: QT_QPA_PLATFORM asks for X11 and DISPLAY is not set" : x11Problem(x11);
    // Any other named platform, such as offscreen, needs neither variable.
    if (!platform.empty()) return {};
    if (x11.empty() && wayland.empty()) return "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
    // A Wayland session also reaches Qt when its X server is gone.
    return wayland.empty() ? x11Problem(x11) : std::string();
}

}  // namespace qtcommon
