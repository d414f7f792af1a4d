// The window's shell: freeglut's window and callbacks on the main thread, a
// loop that sleeps until an X event, a wake-up from the game thread or the
// next blink flip, and the X connection's error handlers.
#define GL_GLEXT_PROTOTYPES
#include "frontends/window/window.h"

#include <GL/freeglut.h>
#include <GL/gl.h>
#include <GL/glx.h>
#include <GL/glxext.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <csetjmp>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "console/host_clock.h"
#include "frontends/common/timeout.h"
#include "frontends/window/keys.h"
#include "frontends/window/session.h"
#include "frontends/window/sound.h"

namespace zarv {
namespace {

// A frame at most this often while the game keeps changing the screen.
constexpr double kFrameSeconds = 1.0 / 60.0;

struct Shell {
  WindowSession* session = nullptr;
  WindowView* view = nullptr;
  int width = 0, height = 0;
  ::Display* display = nullptr;  // freeglut's connection, which OpenGL draws through
  ::Window window = 0;
  bool software = false;     // Mesa's software renderer draws the frames
  bool gone = false;         // the window was destroyed, by freeglut or another client
  bool opening = false;      // freeglut is opening the display and the window
  bool glutStarted = false;  // glutInit returned
};
Shell gShell;

// True when the current context is Mesa's and draws without a graphics
// processor; other drivers do not answer the question.
bool SoftwareRenderer(::Display* display) {
  const char* extensions = glXQueryExtensionsString(display, DefaultScreen(display));
  if (extensions == nullptr ||
      (" " + std::string(extensions) + " ").find(" GLX_MESA_query_renderer ") ==
          std::string::npos) {
    return false;
  }
  const auto query = reinterpret_cast<PFNGLXQUERYCURRENTRENDERERINTEGERMESAPROC>(
      glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXQueryCurrentRendererIntegerMESA")));
  unsigned accelerated = 1;
  return query != nullptr && query(GLX_RENDERER_ACCELERATED_MESA, &accelerated) && accelerated == 0;
}

void DrawFrame() {
  const Frame& frame = gShell.view->Pixels();
  glViewport(0, 0, frame.width, frame.height);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Rows come top first: start at the top edge and step down.
  glWindowPos2i(0, frame.height);
  glPixelZoom(1.0f, -1.0f);
  glDrawPixels(frame.width, frame.height, GL_RGB, GL_UNSIGNED_BYTE, frame.rgb.data());
  glutSwapBuffers();
}

// With Mesa's software renderer the X server is held from a check that the
// window is there until the swap, so that no other client can destroy it in
// between: asked for the size of a window that is gone, that renderer goes on
// with a size it never got and runs off its buffers. A window found gone is
// left alone and marked so. An accelerated driver checks that answer itself,
// and there a hold could stop every other client through a wait for the
// screen's refresh.
void Present() {
  if (!gShell.software) {
    DrawFrame();
    return;
  }
  XGrabServer(gShell.display);
  ::Window root;
  int x, y;
  unsigned width, height, border, depth;
  const bool there = XGetGeometry(gShell.display, gShell.window, &root, &x, &y, &width, &height,
                                  &border, &depth) != 0;
  if (there) DrawFrame();
  XUngrabServer(gShell.display);
  XFlush(gShell.display);
  if (!there) gShell.gone = true;
}

// Puts the blink areas of the frame straight into the window. Mesa's software
// path makes round trips to the X server on every swap, each a wake-up of its
// own, and holds the server while it draws; a blink flip changes a cell or
// two and needs none of that.
class Blitter {
 public:
  Blitter(::Display* display, ::Window window) : display_(display), window_(window) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) == 0) return;
    visual_ = attributes.visual;
    depth_ = attributes.depth;
    if (visual_->c_class != TrueColor || (depth_ != 24 && depth_ != 32)) return;
    gc_ = XCreateGC(display, window, 0, nullptr);
  }
  ~Blitter() {
    if (gc_ != nullptr) XFreeGC(display_, gc_);
  }
  Blitter(const Blitter&) = delete;
  Blitter& operator=(const Blitter&) = delete;

  // False when this visual needs the OpenGL path.
  bool Put(const Frame& frame, const std::vector<Layout>& areas) {
    if (gc_ == nullptr) return false;
    for (const Layout& area : areas)
      if (!PutArea(frame, area)) return false;
    XFlush(display_);
    return true;
  }

 private:
  bool PutArea(const Frame& frame, const Layout& area) {
    if (area.width <= 0 || area.height <= 0) return true;
    pixels_.resize(static_cast<std::size_t>(area.width * area.height));
    std::uint32_t* out = pixels_.data();
    for (int y = area.y; y < area.y + area.height; ++y) {
      for (int x = area.x; x < area.x + area.width; ++x) {
        const Rgb rgb = frame.At(x, y);
        *out++ = Channel(rgb.r, visual_->red_mask) | Channel(rgb.g, visual_->green_mask) |
                 Channel(rgb.b, visual_->blue_mask);
      }
    }
    XImage* image =
        XCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0,
                     reinterpret_cast<char*>(pixels_.data()), static_cast<unsigned>(area.width),
                     static_cast<unsigned>(area.height), 32, 0);
    if (image == nullptr) return false;
    XPutImage(display_, window_, gc_, image, 0, 0, area.x, area.y,
              static_cast<unsigned>(area.width), static_cast<unsigned>(area.height));
    image->data = nullptr;  // the pixels are ours
    XDestroyImage(image);
    return true;
  }

  // An 8-bit channel placed under its mask.
  static std::uint32_t Channel(std::uint8_t value, unsigned long mask) {
    int shift = 0;
    while (shift < 32 && ((mask >> shift) & 1) == 0) ++shift;
    return static_cast<std::uint32_t>((static_cast<unsigned long>(value) << shift) & mask);
  }

  ::Display* display_;
  ::Window window_;
  Visual* visual_ = nullptr;
  int depth_ = 0;
  GC gc_ = nullptr;
  std::vector<std::uint32_t> pixels_;
};

// Exposed or resized: the frame goes up whether or not it changed.
void Display() {
  gShell.view->Update(*gShell.session, gShell.width, gShell.height, SteadySeconds());
  Present();
}

void Reshape(int width, int height) {
  gShell.width = width;
  gShell.height = height;
  glutPostRedisplay();
}

void Keyboard(unsigned char key, int, int) { gShell.session->Key(CharacterKeyBytes(key)); }
void Special(int key, int, int) { gShell.session->Key(SpecialKeyBytes(key)); }
// freeglut destroys the window once this returns.
void Close() {
  gShell.session->Close();
  gShell.gone = true;
}

// The window destroyed under us leaves errors about it behind; they mean the
// window is gone, which the watch connection reports. Any other error is a
// fault and goes to the default handler.
// While freeglut opens the window, an error makes it fail in its own way,
// which OpenGlutWindow catches.
XErrorHandler gDefaultErrors = nullptr;
int OnXError(::Display* display, XErrorEvent* error) {
  if (gShell.opening || error->error_code == BadWindow || error->error_code == BadDrawable ||
      (gShell.window != 0 && error->resourceid == gShell.window)) {
    return 0;
  }
  return gDefaultErrors != nullptr ? gDefaultErrors(display, error) : 0;
}

// Our own connection while it is closed after the display refused the
// window: a server gone by then leaves the terminal to play in, so its loss
// ends nothing, and its exit handler lets the close go on.
::Display* gClosing = nullptr;
void CloseGoesOn(::Display*, void*) {}

int OnXConnectionLost(::Display* display) {
  if (display == gClosing) return 0;
  std::fprintf(stderr, "ZARV32: lost the connection to the X display\n");
  std::fflush(stderr);
  std::_Exit(1);
}

// freeglut reports a failed open to its error function and, should that
// return, goes on with no display; without one it prints and exits. Ours
// leaves by this jump back into OpenGlutWindow, over freeglut's C frames
// only, so the caller can fall back to the terminal.
sigjmp_buf gOpenFailed;
[[noreturn]] void OnOpenError(const char*, va_list) { siglongjmp(gOpenFailed, 1); }
// The caller says what failed, in one line: freeglut's own text stays out.
void OnOpenWarning(const char*, va_list) {}

// glutInit and the window, sized by a whole multiple of the screen that fits.
// False, with `failure` set, when freeglut could not open them. No object
// with a destructor lives in this frame, which the jump skips.
bool OpenGlutWindow(const Font& font, const char*& failure) {
  static int argc = 1;
  static char name[] = "ZARV32";
  static char* argv[] = {name, nullptr};
  gShell.opening = true;
  glutInitErrorFunc(OnOpenError);
  glutInitWarningFunc(OnOpenWarning);
  if (sigsetjmp(gOpenFailed, 0) != 0) {
    failure = gShell.glutStarted ? "the X display refused an OpenGL window"
                                 : "the X display could not be opened for OpenGL";
    // glutInit left an exit handler that would close its half-made window at
    // the end of the terminal's game; close it now, while errors are ignored.
    if (gShell.glutStarted && sigsetjmp(gOpenFailed, 0) == 0) glutExit();
    gShell.glutStarted = false;
    glutInitErrorFunc(nullptr);
    glutInitWarningFunc(nullptr);
    gShell.opening = false;
    return false;
  }
  glutInit(&argc, argv);
  gShell.glutStarted = true;
  glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
  glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
  const WindowSize size =
      OpeningSize(glutGet(GLUT_SCREEN_WIDTH), glutGet(GLUT_SCREEN_HEIGHT), font);
  gShell.width = size.width;
  gShell.height = size.height;
  glutInitWindowSize(gShell.width, gShell.height);
  glutCreateWindow("ZARV32");
  // From here on a freeglut error is freeglut's to report, as before.
  glutInitErrorFunc(nullptr);
  glutInitWarningFunc(nullptr);
  gShell.opening = false;
  return true;
}

}  // namespace

WindowSize OpeningSize(int screenWidth, int screenHeight, const Font& font) {
  constexpr int kMargin = 100;
  const int width = kColumns * font.width, height = kRows * font.height;
  const bool doubled = screenWidth >= width * 2 + kMargin && screenHeight >= height * 2 + kMargin;
  return doubled ? WindowSize{width * 2, height * 2} : WindowSize{width, height};
}

DisplayConnection DisplayConnection::Open() { return DisplayConnection(XOpenDisplay(nullptr)); }

DisplayConnection::DisplayConnection(DisplayConnection&& other) noexcept
    : display_(other.display_) {
  other.display_ = nullptr;
}

DisplayConnection::~DisplayConnection() {
  if (display_ != nullptr) XCloseDisplay(display_);
}

int RunWindow(DisplayConnection connection, const std::function<void()>& game, const Font& font,
              std::string& failure) {
  // Mesa's software renderer starts a thread per core; one screen of text
  // needs none, and idle blinking stays cheaper without them.
  setenv("LP_NUM_THREADS", "0", 0);
  // Before freeglut connects: a connection lost while it opens the window
  // ends the process in one line, not in Xlib's words.
  gDefaultErrors = XSetErrorHandler(OnXError);
  XSetIOErrorHandler(OnXConnectionLost);
  const char* refused = nullptr;
  if (!OpenGlutWindow(font, refused)) {
    failure = refused;
    gClosing = connection.Raw();
    XSetIOErrorExitHandler(gClosing, CloseGoesOn, nullptr);
    { DisplayConnection closing(std::move(connection)); }
    gClosing = nullptr;
    return kNoWindow;
  }

  int wake[2];
  if (pipe2(wake, O_NONBLOCK | O_CLOEXEC) != 0) return 2;
  WindowSession session({[fd = wake[1]] {
                           const char note = 'w';
                           [[maybe_unused]] const ssize_t ignored = write(fd, &note, 1);
                         },
                         PlayAlertTone});
  WindowView view(font);
  gShell.session = &session;
  gShell.view = &view;

  glutDisplayFunc(Display);
  glutReshapeFunc(Reshape);
  glutKeyboardFunc(Keyboard);
  glutSpecialFunc(Special);
  glutCloseFunc(Close);

  ::Display* display = glXGetCurrentDisplay();
  gShell.display = display;
  gShell.window = glXGetCurrentDrawable();
  gShell.software = SoftwareRenderer(display);
  // Desktops name and group windows by their class.
  char resName[] = "zarv32";
  char resClass[] = "ZARV32";
  XClassHint hint{resName, resClass};
  XSetClassHint(display, gShell.window, &hint);
  // Tools find the window by the process that owns it, not by a title any
  // other window may share.
  const long pid = getpid();
  XChangeProperty(display, gShell.window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL,
                  32, PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
  // Our own connection watches the window, so that its destruction is seen
  // whoever caused it, also when freeglut takes the event first.
  ::Display* watch = connection.Raw();
  XSelectInput(watch, gShell.window, StructureNotifyMask);
  // Destroyed before the watch began: no event will tell.
  XWindowAttributes attributes;
  gShell.gone = XGetWindowAttributes(watch, gShell.window, &attributes) == 0;

  Blitter blitter(display, gShell.window);

  std::thread gameThread([&] {
    RunGame(session, game);
    session.GameOver();
  });

  double lastFrame = 0.0;
  while (!gShell.gone && !session.Over()) {
    // Sleep until an X event, a wake-up, the next frame or the next flip.
    double now = SteadySeconds();
    int timeout = -1;
    if (const std::optional<double> flip = view.NextFlip(now))
      timeout = PollMilliseconds(*flip - now);
    if (XPending(display) == 0 && XPending(watch) == 0) {
      pollfd fds[3] = {{ConnectionNumber(display), POLLIN, 0},
                       {wake[0], POLLIN, 0},
                       {ConnectionNumber(watch), POLLIN, 0}};
      poll(fds, 3, timeout);
    }
    char drain[64];
    while (read(wake[0], drain, sizeof drain) > 0) {
    }
    while (XPending(watch) > 0) {
      XEvent event;
      XNextEvent(watch, &event);
      if (event.type == DestroyNotify && event.xdestroywindow.window == gShell.window) {
        gShell.gone = true;
      }
    }
    if (gShell.gone) {
      // A killed connection destroys the window too: that one is reported
      // as lost by the round trip.
      XSync(display, False);
      break;
    }
    glutMainLoopEvent();  // keys, resizes, exposures, a close request
    if (gShell.gone) break;
    if (std::optional<Text> title = session.TakeTitle()) glutSetWindowTitle(title->c_str());
    now = SteadySeconds();
    if (now - lastFrame < kFrameSeconds) {
      // Too soon after the last frame: the next one after a short sleep.
      std::this_thread::sleep_for(std::chrono::duration<double>(kFrameSeconds - (now - lastFrame)));
      now = SteadySeconds();
    }
    switch (view.Update(session, gShell.width, gShell.height, now)) {
      case WindowView::Redraw::kNone:
        break;
      case WindowView::Redraw::kBlink:
        if (!blitter.Put(view.Pixels(), view.BlinkAreas())) Present();
        break;
      case WindowView::Redraw::kFull:
        Present();
        lastFrame = now;
        break;
    }
  }

  // The window is gone or the game ended: the game thread stops at its next
  // check, within a second; one stuck outside the console does not keep the
  // process alive.
  session.Close();
  if (!session.AwaitOver(1.0) || gShell.gone) {
    // Nothing of the window may be touched any more.
    std::fflush(nullptr);
    std::_Exit(0);
  }
  gameThread.join();
  glutDestroyWindow(glutGetWindow());
  return 0;
}

}  // namespace zarv
