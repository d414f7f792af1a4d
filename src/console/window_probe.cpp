// Kept apart from the window: Xlib's names (Font, Screen) clash with the
// console's, so this file does not include window.h.
#include <X11/Xlib.h>

bool DisplayAvailable();

bool DisplayAvailable() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  XCloseDisplay(display);
  return true;
}
