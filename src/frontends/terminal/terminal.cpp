#include "frontends/terminal/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <exception>
#include <string>
#include <thread>

#include "console/frontend.h"
#include "console/host_clock.h"
#include "frontends/common/boxes.h"
#include "frontends/common/spawn.h"
#include "frontends/terminal/keys.h"
#include "frontends/terminal/render.h"

namespace zarv {

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr double kToneSeconds = 0.45;

// ---- Entering and restoring the terminal -------------------------------------
// The restore runs from signal handlers too, so it uses only write and
// tcsetattr on state prepared beforehand.

termios gSaved{};
std::atomic<bool> gActive{false};
std::atomic<bool> gShellRunning{false};

void WriteAll(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(STDOUT_FILENO, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

void WriteAll(const std::string& text) { WriteAll(text.data(), text.size()); }

void RestoreTerminal() {
  if (!gActive.exchange(false)) return;
  static constexpr char kLeave[] = "\x1b[0m\x1b[?25h\x1b[?1049l";
  WriteAll(kLeave, sizeof kLeave - 1);
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &gSaved);
}

void EnterTerminal() {
  termios raw = gSaved;
  raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_cflag |= CS8;
  // No signal keys: Ctrl+C and the like are the game's keys.
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw);
  gActive = true;
  WriteAll(std::string("\x1b[?1049h\x1b[0m\x1b[2J"));
}

void OnCrash(int number) {
  RestoreTerminal();
  raise(number);  // SA_RESETHAND made the default action current
}

void InstallCrashHandlers() {
  struct sigaction action {};
  action.sa_handler = OnCrash;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (int number : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(number, &action, nullptr);
  std::atexit(RestoreTerminal);
  std::set_terminate([] {
    RestoreTerminal();
    std::abort();
  });
}

// Signals the main thread waits for; blocked in every thread.
sigset_t WaitedSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGWINCH, SIGUSR1}) sigaddset(&set, number);
  return set;
}

struct Size {
  int columns = 0, rows = 0;
  bool Enough() const { return columns >= kColumns && rows >= kRows; }
};

Size TerminalSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return {kColumns, kRows};
  return {size.ws_col, size.ws_row};
}

std::string TooSmallText(Size size) {
  return "ZARV32 needs a terminal of at least 80 x 25 characters; this one is " +
         std::to_string(size.columns) + " x " + std::to_string(size.rows) + ".";
}

// Ends the process the way signal `number` would, the terminal restored first.
[[noreturn]] void DieOf(int number) {
  RestoreTerminal();
  std::signal(number, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, number);
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  raise(number);
  _exit(128 + number);
}

// ---- The front end (game thread) ---------------------------------------------

class TerminalFrontEnd final : public FrontEnd {
 public:
  explicit TerminalFrontEnd(int wakeFd) : wakeFd_(wakeFd), size_(TerminalSize()) {}

  LocalTime Now() override { return LocalNow(); }
  double Monotonic() override { return SteadySeconds(); }

  std::optional<Input> NextInput() override {
    ReadInput(0);
    if (std::optional<Text> key = decoder_.Next(SteadySeconds())) {
      return Input{Input::Kind::Key, std::move(*key)};
    }
    return std::nullopt;
  }

  void Wait(double seconds, bool) override {
    Flush();
    if (const std::optional<double> deadline = decoder_.Deadline()) {
      seconds = std::min(seconds, std::max(0.0, *deadline - SteadySeconds()));
    }
    ReadInput(static_cast<int>(std::ceil(seconds * 1000.0)));
  }

  void Show(const Screen& screen) override {
    latest_ = screen;
    pending_ = true;
    if (SteadySeconds() - lastFlush_ >= kFrameSeconds) Flush();
  }

  // A terminal's title belongs to the player's session; it stays as it is.
  void SetTitle(const Text&) override {}

  bool AskToContinue(int code, const Text& message, const Text& step) override {
    Flush();
    Screen boxed = latest_;
    DrawErrorBox(boxed, code, message, step);
    Draw(boxed);
    for (;;) {
      while (std::optional<Text> key = decoder_.Next(SteadySeconds())) {
        if (const std::optional<bool> answer = ErrorBoxAnswer(*key)) {
          Draw(latest_);
          return *answer;
        }
      }
      const std::optional<double> deadline = decoder_.Deadline();
      ReadInput(deadline ? static_cast<int>(std::ceil(KeyDecoder::kEscTimeout * 1000.0)) : -1);
    }
  }

  void Tone() override {
    Flush();
    WriteAll(std::string("\a"));
    std::this_thread::sleep_for(std::chrono::duration<double>(kToneSeconds));
  }

  void Shell() override {
    Flush();
    RestoreTerminal();
    gShellRunning = true;
    const std::string shell = UserShell();
    const pid_t child = Spawn(shell, {shell});
    if (child > 0) {
      int status = 0;
      while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
    }
    // A job-control shell may have kept the terminal's foreground group.
    std::signal(SIGTTOU, SIG_IGN);
    tcsetpgrp(STDIN_FILENO, getpgrp());
    std::signal(SIGTTOU, SIG_DFL);
    gShellRunning = false;
    EnterTerminal();
    redrawAll_ = true;
    pending_ = true;
    Flush();
  }

 private:
  // Polls the keyboard and the wake pipe for up to `milliseconds` (-1: no
  // limit) and takes in what came.
  void ReadInput(int milliseconds) {
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    if (poll(fds, 2, milliseconds) <= 0) return;
    if (fds[1].revents & POLLIN) {
      char drain[64];
      while (read(wakeFd_, drain, sizeof drain) > 0) {
      }
      Resized();
    }
    if (fds[0].revents & POLLIN) {
      char bytes[256];
      const ssize_t got = read(STDIN_FILENO, bytes, sizeof bytes);
      if (got > 0) decoder_.Feed({bytes, static_cast<std::size_t>(got)}, SteadySeconds());
    }
  }

  void Resized() {
    size_ = TerminalSize();
    WriteAll(std::string("\x1b[0m\x1b[2J"));
    redrawAll_ = true;
    pending_ = true;
    Flush();
  }

  void Flush() {
    if (!pending_) return;
    lastFlush_ = SteadySeconds();
    pending_ = false;
    Draw(latest_);
  }

  void Draw(const Screen& screen) {
    if (!size_.Enough()) {
      if (!redrawAll_) WriteAll(std::string("\x1b[0m\x1b[2J"));
      WriteAll("\x1b[H" + TooSmallText(size_));
      redrawAll_ = true;
      return;
    }
    WriteAll(RenderTerminal(redrawAll_ ? nullptr : &shown_, screen));
    shown_ = screen;
    redrawAll_ = false;
  }

  int wakeFd_;
  Size size_;
  KeyDecoder decoder_;
  Screen latest_;
  Screen shown_;
  bool pending_ = true;
  bool redrawAll_ = true;
  double lastFlush_ = 0;
};

}  // namespace

bool TerminalAvailable() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

int RunTerminal(void (*game)()) {
  const sigset_t waited = WaitedSignals();
  pthread_sigmask(SIG_BLOCK, &waited, nullptr);

  // Too small: say so and wait for the player to enlarge it or leave.
  for (Size size = TerminalSize(); !size.Enough(); size = TerminalSize()) {
    std::printf("%s Enlarge it to play, or press Ctrl+C to leave.\n", TooSmallText(size).c_str());
    std::fflush(stdout);
    int number = 0;
    do {
      sigwait(&waited, &number);
    } while (number == SIGUSR1);
    if (number != SIGWINCH) return 1;
  }

  if (tcgetattr(STDIN_FILENO, &gSaved) != 0) {
    std::fprintf(stderr, "ZARV32: cannot set up the terminal\n");
    return 2;
  }
  int wake[2];
  if (pipe(wake) != 0) return 2;
  for (int fd : wake) fcntl(fd, F_SETFL, O_NONBLOCK);

  InstallCrashHandlers();
  EnterTerminal();

  TerminalFrontEnd frontEnd(wake[0]);
  std::thread gameThread([&] {
    RunGame(frontEnd, game);
    kill(getpid(), SIGUSR1);  // tells the main thread the game is over
  });

  for (;;) {
    int number = 0;
    if (sigwait(&waited, &number) != 0) continue;
    if (number == SIGUSR1) break;
    if (number == SIGWINCH) {
      const char note = 'w';
      [[maybe_unused]] const ssize_t ignored = write(wake[1], &note, 1);
      continue;
    }
    // Keyboard signals while the shell runs are the shell's business.
    if ((number == SIGINT || number == SIGQUIT) && gShellRunning) continue;
    DieOf(number);
  }
  gameThread.join();
  RestoreTerminal();
  return 0;
}

}  // namespace zarv
