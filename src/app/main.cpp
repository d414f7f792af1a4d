// ZARV32: the game in a desktop window when a display is there, else in the
// terminal it was started from.
#include <cstdio>
#include <utility>

#include "frontends/common/font.h"
#include "frontends/terminal/terminal.h"
#include "frontends/window/window.h"
#include "game/procedures.h"

int main() {
  if (zarv::DisplayConnection display = zarv::DisplayConnection::Open()) {
    std::string error;
    const std::optional<zarv::Font> font = zarv::LoadFont(zarv::kFontPath, error);
    if (!font) {
      std::fprintf(stderr, "ZARV32: %s\nThe window's font comes with the Debian package %s.\n",
                   error.c_str(), zarv::kFontPackage);
      return 1;
    }
    std::string failure;
    const int status = zarv::RunWindow(std::move(display), &PLAYGAME, *font, failure);
    if (status != zarv::kNoWindow) return status;
    // The display answered, then refused the window (a busy X server has done
    // so, and one with no OpenGL does): the terminal, if there is one.
    if (!zarv::TerminalAvailable()) {
      std::fprintf(stderr, "ZARV32: %s, and there is no terminal to play in\n", failure.c_str());
      return 1;
    }
  }
  if (zarv::TerminalAvailable()) return zarv::RunTerminal(&PLAYGAME);
  std::fprintf(stderr, "ZARV32: no X display to open a window on and no terminal to play in\n");
  return 2;
}
