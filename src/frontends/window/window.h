// The desktop window front end: freeglut and OpenGL on the main thread, the
// game on a thread of its own.
#pragma once

#include <functional>
#include <string>

#include "frontends/common/font.h"

// Xlib's Display, which this header leaves out.
struct _XDisplay;

namespace zarv {

// A connection of the program's own to the X display, opened by its first look
// at the display and held while the window opens and runs: a server that
// resets when its last client leaves (Xvfb by default, an xinit session with
// the game alone) would otherwise reset between the look and freeglut's own
// connection, and refuse that.
class DisplayConnection {
 public:
  // The display DISPLAY names; an empty connection when none answers.
  static DisplayConnection Open();
  DisplayConnection(DisplayConnection&& other) noexcept;
  DisplayConnection& operator=(DisplayConnection&&) = delete;
  ~DisplayConnection();
  explicit operator bool() const { return display_ != nullptr; }
  _XDisplay* Raw() const { return display_; }

 private:
  explicit DisplayConnection(_XDisplay* display) : display_(display) {}
  _XDisplay* display_;
};

// The size the window opens at on a screen of `screenWidth` x `screenHeight`
// pixels: the text screen doubled when that leaves 100 pixels each way for the
// desktop's panels and the window's frame, else at the font's own size.
struct WindowSize {
  int width = 0, height = 0;
  bool operator==(const WindowSize&) const = default;
};
WindowSize OpeningSize(int screenWidth, int screenHeight, const Font& font);

// What RunWindow returns when the display refused freeglut's connection or
// the window: the process is as it was before, free to play in the terminal.
inline constexpr int kNoWindow = -1;
// Opens the window on `connection`'s display and runs `game` until it ends the
// program or the window is closed or destroyed (status 0); a lost X
// connection ends the process with a message and status 1. `connection`
// watches the window and is closed when this returns. Returns the exit
// status, or kNoWindow with `failure` saying, in a few words, what the
// display refused.
int RunWindow(DisplayConnection connection, const std::function<void()>& game, const Font& font,
              std::string& failure);

}  // namespace zarv
