// Whether a desktop program can open a window at all. Qt ends the process with a core dump
// when it cannot reach a display; the programs ask first and say so instead. The check needs
// no Qt (target kdx_display_check), so a program can ask before it starts Qt at all.
#pragma once

#include <string>

namespace qtcommon {

// Why no window can be shown (no display named, or the X display refuses the connection);
// empty when Qt can be started. Platforms other than X11 and Wayland (offscreen, vnc) always
// can.
std::string DisplayProblem();

}  // namespace qtcommon
