#define GL_GLEXT_PROTOTYPES
#include "frontends/window/window.h"

#include <GL/freeglut.h>
#include <GL/gl.h>
#include <X11/Xlib.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

#include "console/frontend.h"
#include "console/host_clock.h"
#include "frontends/common/boxes.h"
#include "frontends/common/spawn.h"
#include "frontends/window/keys.h"
#include "frontends/window/render.h"
#include "frontends/window/sound.h"

namespace zarv {

namespace {

constexpr int kTimerMilliseconds = 16;
constexpr const char* kNoTerminalNotice =
    "No terminal emulator found: install xterm or set TERMINAL to open a shell.";

bool BlinkVisible() {
  return static_cast<long long>(std::floor(SteadySeconds() / kBlinkPhaseSeconds)) % 2 == 0;
}

// What the game thread and the main thread share; every member under `mutex`.
struct Shared {
  std::mutex mutex;
  std::condition_variable wake;  // a key came, the window closed or the game ended
  std::deque<Text> keys;
  bool closed = false;
  bool gameOver = false;
  Screen screen;
  bool changed = true;
  std::optional<Screen> box;  // the error box, drawn over the screen
  Text notice;                // a message on row 25 until the next key
  Text title = "ZARV32";
  bool titleChanged = false;
};

Shared* gShared = nullptr;
const Font* gFont = nullptr;

class WindowFrontEnd final : public FrontEnd {
 public:
  explicit WindowFrontEnd(Shared& shared) : shared_(shared) {}

  LocalTime Now() override { return LocalNow(); }

  double Monotonic() override { return SteadySeconds(); }

  std::optional<Input> NextInput() override {
    std::lock_guard lock(shared_.mutex);
    if (shared_.closed) return Input{Input::Kind::Stop, {}};
    if (shared_.keys.empty()) return std::nullopt;
    Input input{Input::Kind::Key, std::move(shared_.keys.front())};
    shared_.keys.pop_front();
    return input;
  }

  void Wait(double seconds, bool) override {
    std::unique_lock lock(shared_.mutex);
    shared_.wake.wait_for(lock, std::chrono::duration<double>(seconds),
                          [&] { return shared_.closed || !shared_.keys.empty(); });
  }

  void Show(const Screen& screen) override {
    std::lock_guard lock(shared_.mutex);
    if (screen.cells == shared_.screen.cells && screen.cursorRow == shared_.screen.cursorRow &&
        screen.cursorColumn == shared_.screen.cursorColumn &&
        screen.cursorVisible == shared_.screen.cursorVisible) {
      return;  // repainted in place with the same text: nothing to draw
    }
    shared_.screen = screen;
    shared_.changed = true;
  }

  void SetTitle(const Text& title) override {
    std::lock_guard lock(shared_.mutex);
    shared_.title = title;
    shared_.titleChanged = true;
  }

  bool AskToContinue(int code, const Text& message, const Text& step) override {
    std::unique_lock lock(shared_.mutex);
    Screen boxed = shared_.screen;
    DrawErrorBox(boxed, code, message, step);
    shared_.box = boxed;
    shared_.changed = true;
    for (;;) {
      shared_.wake.wait(lock, [&] { return shared_.closed || !shared_.keys.empty(); });
      if (shared_.closed) break;
      const Text key = std::move(shared_.keys.front());
      shared_.keys.pop_front();
      if (const std::optional<bool> answer = ErrorBoxAnswer(key)) {
        shared_.box.reset();
        shared_.changed = true;
        return *answer;
      }
    }
    shared_.box.reset();
    return false;
  }

  void Tone() override { PlayAlertTone(); }

  void Shell() override {
    const std::optional<std::string> emulator = FindTerminalEmulator();
    const std::string shell = UserShell();
    const pid_t child = emulator ? Spawn(*emulator, {*emulator, "-e", shell}) : -1;
    if (child < 0) {
      std::lock_guard lock(shared_.mutex);
      shared_.notice = kNoTerminalNotice;
      shared_.changed = true;
      return;
    }
    // The window goes on drawing; a close stops the wait (the shell stays).
    for (;;) {
      int status = 0;
      const pid_t done = waitpid(child, &status, WNOHANG);
      if (done == child || (done < 0 && errno != EINTR)) return;
      std::unique_lock lock(shared_.mutex);
      if (shared_.wake.wait_for(lock, std::chrono::milliseconds(100),
                                [&] { return shared_.closed; })) {
        return;
      }
    }
  }

 private:
  Shared& shared_;
};

// ---- Main thread: GLUT callbacks ----------------------------------------------

struct View {
  Screen screen;  // as drawn last, boxes included
  Frame frame;
  bool blinkVisible = true;
  bool blinking = false;  // the screen holds blinking text
};
View gView;

void DrawWindow() {
  bool changed = false;
  {
    std::lock_guard lock(gShared->mutex);
    changed = gShared->changed;
    if (changed) {
      gView.screen = gShared->box ? *gShared->box : gShared->screen;
      if (!gShared->notice.empty() && !gShared->box) DrawNotice(gView.screen, gShared->notice);
      gShared->changed = false;
    }
  }
  const int width = glutGet(GLUT_WINDOW_WIDTH);
  const int height = glutGet(GLUT_WINDOW_HEIGHT);
  const bool blinkVisible = BlinkVisible();
  if (changed || width != gView.frame.width || height != gView.frame.height) {
    RenderFrame(gView.screen, *gFont, blinkVisible, width, height, gView.frame);
    gView.blinking = HasBlinkingText(gView.screen);
  } else if (blinkVisible != gView.blinkVisible) {
    RenderBlinkPhase(gView.screen, *gFont, blinkVisible, gView.frame);
  }
  gView.blinkVisible = blinkVisible;

  glViewport(0, 0, width, height);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Rows come top first: start at the top edge and step down.
  glWindowPos2i(0, gView.frame.height);
  glPixelZoom(1.0f, -1.0f);
  glDrawPixels(gView.frame.width, gView.frame.height, GL_RGB, GL_UNSIGNED_BYTE,
               gView.frame.rgb.data());
  glutSwapBuffers();
}

void Reshape(int, int) { glutPostRedisplay(); }

// Redisplays posted from the game thread would wait for an event, so the main
// thread looks at the shared state on a timer instead.
void Timer(int) {
  bool redraw = false;
  {
    std::lock_guard lock(gShared->mutex);
    if (gShared->gameOver) {
      glutLeaveMainLoop();
      return;
    }
    if (gShared->titleChanged) {
      glutSetWindowTitle(gShared->title.c_str());
      gShared->titleChanged = false;
    }
    redraw = gShared->changed;
  }
  if (redraw || (gView.blinking && BlinkVisible() != gView.blinkVisible)) glutPostRedisplay();
  glutTimerFunc(kTimerMilliseconds, Timer, 0);
}

void PushKey(std::optional<Text> key) {
  if (!key) return;
  std::lock_guard lock(gShared->mutex);
  gShared->keys.push_back(std::move(*key));
  if (!gShared->notice.empty()) {
    gShared->notice.clear();
    gShared->changed = true;
  }
  gShared->wake.notify_all();
}

void Keyboard(unsigned char key, int, int) { PushKey(CharacterKeyBytes(key)); }
void Special(int key, int, int) { PushKey(SpecialKeyBytes(key)); }

void Close() {
  std::lock_guard lock(gShared->mutex);
  gShared->closed = true;
  gShared->wake.notify_all();
}

}  // namespace

bool DisplayAvailable() {
  ::Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  XCloseDisplay(display);
  return true;
}

int RunWindow(void (*game)(), const Font& font) {
  Shared shared;
  gShared = &shared;
  gFont = &font;

  // Mesa's software renderer starts a thread per core; one screen of text
  // needs none, and idle blinking stays cheaper without them.
  setenv("LP_NUM_THREADS", "0", 0);

  int argc = 1;
  char name[] = "ZARV32";
  char* argv[] = {name, nullptr};
  glutInit(&argc, argv);
  glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_GLUTMAINLOOP_RETURNS);
  glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
  const int naturalWidth = kColumns * font.width;
  const int naturalHeight = kRows * font.height;
  const int scale = glutGet(GLUT_SCREEN_WIDTH) >= naturalWidth * 2 + 100 &&
                            glutGet(GLUT_SCREEN_HEIGHT) >= naturalHeight * 2 + 100
                        ? 2
                        : 1;
  glutInitWindowSize(naturalWidth * scale, naturalHeight * scale);
  glutCreateWindow(shared.title.c_str());
  glutDisplayFunc(DrawWindow);
  glutReshapeFunc(Reshape);
  glutKeyboardFunc(Keyboard);
  glutSpecialFunc(Special);
  glutCloseFunc(Close);
  glutTimerFunc(kTimerMilliseconds, Timer, 0);

  WindowFrontEnd frontEnd(shared);
  std::thread gameThread([&] {
    RunGame(frontEnd, game);
    std::lock_guard lock(shared.mutex);
    shared.gameOver = true;
    shared.wake.notify_all();
  });

  glutMainLoop();

  // The window is gone or the game ended: the game thread stops at its next
  // check. One stuck outside the console does not keep the process alive.
  std::unique_lock lock(shared.mutex);
  shared.closed = true;
  shared.wake.notify_all();
  if (!shared.wake.wait_for(lock, std::chrono::seconds(3), [&] { return shared.gameOver; })) {
    std::_Exit(0);
  }
  lock.unlock();
  gameThread.join();
  return 0;
}

}  // namespace zarv
