// Whether the desktop program can open a window at all. Qt ends the process with a core dump
// when it cannot reach a display; the program asks first and says so instead.
#pragma once

#include <string>

namespace glyphmill {

// Why no window can be shown (no display named, or the X display refuses the connection);
// empty when Qt can be started. Platforms other than X11 and Wayland (offscreen, vnc) always
// can.
std::string DisplayProblem();

}  // namespace glyphmill
