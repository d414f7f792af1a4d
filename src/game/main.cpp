// ZARV32: the game in a desktop window when a display is there, else in the
// terminal it was started from.
#include <cstdio>

#include "console/font.h"
#include "console/terminal.h"
#include "console/window.h"
#include "game/procedures.h"

int main() {
  if (DisplayAvailable()) {
    std::string error;
    const std::optional<Font> font = LoadFont(kFontPath, error);
    if (!font) {
      std::fprintf(stderr, "ZARV32: %s\nThe window's font comes with the Debian package %s.\n",
                   error.c_str(), kFontPackage);
      return 1;
    }
    return RunWindow(&PLAYGAME, *font);
  }
  if (TerminalAvailable()) return RunTerminal(&PLAYGAME);
  std::fprintf(stderr, "ZARV32: no X display to open a window on and no terminal to play in\n");
  return 2;
}
