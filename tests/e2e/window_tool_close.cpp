// Apart from window_tool.cpp: Xlib's names clash with the console's.
#include <X11/Xlib.h>

#include <cstdio>

// Sends the window a WM_PROTOCOLS client message carrying WM_DELETE_WINDOW, the request a close
// button makes. Returns 2 when no display opens, otherwise 0.
int CloseWindow(unsigned long window) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "window_tool: cannot open the display\n");
    return 2;
  }
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XCloseDisplay(display);
  return 0;
}
