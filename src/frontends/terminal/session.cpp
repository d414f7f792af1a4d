#include "frontends/terminal/session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <thread>

#include "console/host_clock.h"
#include "frontends/common/boxes.h"
#include "frontends/common/cp437.h"
#include "frontends/common/spawn.h"
#include "frontends/common/timeout.h"
#include "frontends/terminal/render.h"

namespace zarv {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr double kToneSeconds = 0.45;

// The alternate screen and the title stack: taken on entry, given back on
// leaving. Terminals without a title stack ignore its sequences.
constexpr char kTake[] = "\x1b[22;0t\x1b[?1049h";
constexpr char kGiveBack[] = "\x1b[0m\x1b[?25h\x1b[?1049l\x1b[23;0t";
constexpr char kClear[] = "\x1b[0m\x1b[2J";

void WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

termios RawMode(termios mode) {
  mode.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON);
  mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  mode.c_cflag |= CS8;
  // No signal keys: Ctrl+C, Ctrl+Z and the like are the game's keys.
  mode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  return mode;
}

std::string TitleSequence(const Text& title) {
  std::string out = "\x1b]2;";
  for (const char c : title) AppendUtf8(out, Cp437ToUnicode(static_cast<std::uint8_t>(c)));
  return out + "\x07";
}

}  // namespace

std::string TooSmallNotice(TerminalSize size) {
  const Text text = "The game needs a terminal of at least 80 x 25 characters; this one is " +
                    std::to_string(size.columns) + " x " + std::to_string(size.rows) +
                    ". Enlarge it to go on, or press Ctrl+C to leave.";
  const int columns = std::max(size.columns, 1);
  const int rows = std::max(size.rows, 1);
  const int width = columns > 20 ? columns - 2 : columns;
  std::vector<Text> lines = WrapWords(text, static_cast<std::size_t>(width));
  if (lines.size() > static_cast<std::size_t>(rows)) lines.resize(static_cast<std::size_t>(rows));
  std::string out = std::string(kClear) + "\x1b[?25l";
  const int top = (rows - static_cast<int>(lines.size())) / 2 + 1;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int column = (columns - static_cast<int>(lines[i].size())) / 2 + 1;
    out += "\x1b[" + std::to_string(top + static_cast<int>(i)) + ';' + std::to_string(column) +
           'H' + lines[i];
  }
  return out;
}

TerminalSession::TerminalSession(Ports ports) : ports_(std::move(ports)) {
  if (pipe2(wake_, O_NONBLOCK | O_CLOEXEC) != 0) wake_[0] = wake_[1] = -1;
  if (ports_.size) size_ = ports_.size();
  haveSaved_ = isatty(ports_.input) && tcgetattr(ports_.input, &saved_) == 0;
}

TerminalSession::~TerminalSession() {
  Leave();
  for (const int fd : wake_)
    if (fd >= 0) close(fd);
}

void TerminalSession::Write(const std::string& bytes) {
  WriteAll(ports_.output, bytes.data(), bytes.size());
}

void TerminalSession::Enter() {
  std::lock_guard lock(mutex_);
  EnterLocked();
}

void TerminalSession::Leave() {
  std::lock_guard lock(mutex_);
  LeaveLocked();
}

void TerminalSession::LeaveFromSignal() {
  if (!taken_.exchange(false)) return;
  WriteAll(ports_.output, kGiveBack, sizeof kGiveBack - 1);
  if (haveSaved_) tcsetattr(ports_.input, TCSAFLUSH, &saved_);
}

void TerminalSession::EnterLocked() {
  if (haveSaved_) {
    const termios raw = RawMode(saved_);
    tcsetattr(ports_.input, TCSAFLUSH, &raw);
  }
  // Taken already (a continue without our own stop): the shell may have reset
  // the mode and the screen, but the title stays pushed once.
  std::string out = taken_.exchange(true) ? "\x1b[?1049h" : kTake;
  if (!title_.empty()) out += TitleSequence(title_);
  Write(out);
  redrawAll_ = true;
  noticeUp_ = false;
  DrawLocked();
}

void TerminalSession::LeaveLocked() {
  if (!taken_.exchange(false)) return;
  Write(kGiveBack);
  if (haveSaved_) tcsetattr(ports_.input, TCSAFLUSH, &saved_);
}

void TerminalSession::DrawLocked() {
  pending_ = false;
  lastFlush_ = SteadySeconds();
  if (!taken_ || suspended_) {
    redrawAll_ = true;  // drawn in full once the terminal is ours again
    return;
  }
  if (!size_.Enough()) {
    if (!noticeUp_) Write(TooSmallNotice(size_));
    noticeUp_ = true;  // it stands until the size changes
    redrawAll_ = true;
    return;
  }
  Screen next = latest_;
  if (box_) DrawErrorBox(next, box_->code, box_->message, box_->step);
  std::string out = RenderTerminal(redrawAll_ ? nullptr : &shown_, next);
  if (redrawAll_) out = kClear + out;
  Write(out);
  shown_ = next;
  redrawAll_ = false;
  noticeUp_ = false;
}

void TerminalSession::FlushLocked() {
  if (pending_) DrawLocked();
}

void TerminalSession::Resized() {
  std::lock_guard lock(mutex_);
  if (ports_.size) size_ = ports_.size();
  redrawAll_ = true;
  noticeUp_ = false;  // a notice for the old size is no longer right
  DrawLocked();
}

void TerminalSession::Suspend() {
  std::lock_guard lock(mutex_);
  if (handedOver_) return;
  suspended_ = true;
  LeaveLocked();
}

void TerminalSession::Resume() {
  std::lock_guard lock(mutex_);
  if (handedOver_) return;
  suspended_ = false;
  if (ports_.size) size_ = ports_.size();
  EnterLocked();
}

void TerminalSession::Stop() {
  stop_ = true;
  const char note = 's';
  [[maybe_unused]] const ssize_t ignored = write(wake_[1], &note, 1);
}

LocalTime TerminalSession::Now() { return LocalNow(); }

double TerminalSession::Monotonic() { return SteadySeconds(); }

void TerminalSession::ReadInput(int milliseconds) {
  pollfd fds[2] = {{ports_.input, POLLIN, 0}, {wake_[0], POLLIN, 0}};
  if (poll(fds, 2, milliseconds) <= 0) return;
  if (fds[1].revents & POLLIN) {
    char drain[64];
    while (read(wake_[0], drain, sizeof drain) > 0) {
    }
  }
  if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
    char bytes[256];
    const ssize_t got = read(ports_.input, bytes, sizeof bytes);
    if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) {
      stop_ = true;  // the terminal hung up
      return;
    }
    if (got < 0) return;
    bool tooSmall = false;
    {
      std::lock_guard lock(mutex_);
      tooSmall = !size_.Enough();
    }
    if (!tooSmall) {
      decoder_.Feed({bytes, static_cast<std::size_t>(got)}, SteadySeconds());
      return;
    }
    // Behind the notice keys do nothing, but one leaves the game.
    decoder_.Clear();
    for (ssize_t i = 0; i < got; ++i)
      if (bytes[i] == kLeaveKey) stop_ = true;
  }
}

std::optional<Input> TerminalSession::NextInput() {
  if (!stop_) ReadInput(0);
  if (stop_) return Input{Input::Kind::Stop, {}};
  if (std::optional<Text> key = decoder_.Next(SteadySeconds())) {
    return Input{Input::Kind::Key, std::move(*key)};
  }
  return std::nullopt;
}

void TerminalSession::Wait(double seconds, bool) {
  {
    std::lock_guard lock(mutex_);
    FlushLocked();
  }
  if (stop_) return;
  if (const std::optional<double> deadline = decoder_.Deadline()) {
    seconds = std::fmin(seconds, *deadline - SteadySeconds());
  }
  ReadInput(PollMilliseconds(seconds));
}

void TerminalSession::Show(const Screen& screen) {
  std::lock_guard lock(mutex_);
  latest_ = screen;
  pending_ = true;
  if (SteadySeconds() - lastFlush_ >= kFrameSeconds) DrawLocked();
}

void TerminalSession::SetTitle(const Text& title) {
  std::lock_guard lock(mutex_);
  title_ = title;
  if (taken_ && !suspended_) Write(TitleSequence(title_));
}

bool TerminalSession::AskToContinue(int code, const Text& message, const Text& step) {
  // Only a key typed while the box shows answers it, not one typed ahead.
  ReadInput(0);
  decoder_.Clear();
  {
    std::lock_guard lock(mutex_);
    box_ = Box{code, message, step};
    DrawLocked();
  }
  std::optional<bool> answer;
  while (!answer && !stop_) {
    while (std::optional<Text> key = decoder_.Next(SteadySeconds())) {
      answer = ErrorBoxAnswer(*key);
      if (answer) break;
    }
    if (answer || stop_) break;
    const std::optional<double> deadline = decoder_.Deadline();
    ReadInput(deadline ? PollMilliseconds(*deadline - SteadySeconds()) : -1);
  }
  std::lock_guard lock(mutex_);
  box_.reset();
  DrawLocked();
  return answer.value_or(false);
}

void TerminalSession::Tone() {
  {
    std::lock_guard lock(mutex_);
    FlushLocked();
    if (taken_ && !suspended_) Write("\a");
  }
  std::this_thread::sleep_for(std::chrono::duration<double>(kToneSeconds));
}

void TerminalSession::Shell() {
  {
    std::lock_guard lock(mutex_);
    FlushLocked();
    LeaveLocked();
    handedOver_ = true;
  }
  const std::string shell = UserShell();
  const pid_t child = Spawn(shell, {shell});
  if (child > 0) WaitForChild(child);
  // A job-control shell may have kept the terminal's foreground group.
  if (isatty(ports_.input)) {
    struct sigaction ignore {
    }, previous{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGTTOU, &ignore, &previous);
    tcsetpgrp(ports_.input, getpgrp());
    sigaction(SIGTTOU, &previous, nullptr);
  }
  std::lock_guard lock(mutex_);
  handedOver_ = false;
  if (!suspended_) EnterLocked();
}

}  // namespace zarv
