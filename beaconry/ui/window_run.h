// The window's start: `beaconry [PARAMETERS]` with a display.
#pragma once

namespace beaconry {

// Runs the window until it closes; the exit code (0, 1 another Beaconry runs, 2 bad usage).
int RunWindow(int argc, char *argv[]);

}  // namespace beaconry
