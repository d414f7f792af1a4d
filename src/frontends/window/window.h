// The desktop window front end: freeglut and OpenGL on the main thread, the
// game on a thread of its own.
#pragma once

#include <functional>
#include <string>

#include "frontends/common/font.h"

namespace zarv {

// True when an X display opens; asked first, so that no window is tried
// without one.
bool DisplayAvailable();
// What RunWindow returns when the display, having answered DisplayAvailable,
// refused freeglut's connection or the window: the process is as it was
// before, free to play in the terminal.
inline constexpr int kNoWindow = -1;
// Opens the window and runs `game` until it ends the program or the window is
// closed or destroyed (status 0); a lost X connection ends the process with a
// message and status 1. Returns the exit status, or kNoWindow with `failure`
// saying, in a few words, what the display refused.
int RunWindow(const std::function<void()>& game, const Font& font, std::string& failure);

}  // namespace zarv
