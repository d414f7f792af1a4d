// The desktop window front end: freeglut and OpenGL on the main thread, the
// game on a thread of its own.
#pragma once

#include <functional>

#include "frontends/common/font.h"

namespace zarv {

// True when an X display opens. freeglut ends the process when it cannot
// open one, so this is asked first.
bool DisplayAvailable();
// Opens the window and runs `game` until it ends the program or the window is
// closed or destroyed (status 0); a lost X connection ends the process with a
// message and status 1. Returns the exit status.
int RunWindow(const std::function<void()>& game, const Font& font);

}  // namespace zarv
