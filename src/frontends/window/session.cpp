#include "frontends/window/session.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "console/host_clock.h"
#include "frontends/common/boxes.h"
#include "frontends/common/spawn.h"

namespace zarv {
namespace {

constexpr const char* kNoTerminalNotice =
    "No terminal emulator found: install xterm or set TERMINAL to open a shell.";

long long BlinkPhase(double now) {
  return static_cast<long long>(std::floor(now / kBlinkPhaseSeconds));
}

}  // namespace

WindowSession::WindowSession(Hooks hooks)
    : hooks_(std::move(hooks)), link_(std::make_shared<Link>()) {
  link_->session = this;
}

WindowSession::~WindowSession() {
  std::lock_guard lock(link_->mutex);
  link_->session = nullptr;
}

void WindowSession::ChangedLocked() {
  if (awake_) return;
  awake_ = true;
  if (hooks_.wake) hooks_.wake();
}

void WindowSession::Key(std::optional<Text> key) {
  if (!key) return;
  std::lock_guard lock(mutex_);
  keys_.push_back(std::move(*key));
  if (!notice_.empty()) {
    notice_.clear();
    pictureChanged_ = true;
    ChangedLocked();
  }
  arrived_.notify_all();
}

void WindowSession::Close() {
  std::lock_guard lock(mutex_);
  closed_ = true;
  arrived_.notify_all();
}

void WindowSession::GameOver() {
  std::lock_guard lock(mutex_);
  over_ = true;
  ChangedLocked();
  arrived_.notify_all();
}

bool WindowSession::Over() {
  std::lock_guard lock(mutex_);
  return over_;
}

bool WindowSession::AwaitOver(double seconds) {
  std::unique_lock lock(mutex_);
  return arrived_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return over_; });
}

std::optional<Text> WindowSession::TakeTitle() {
  std::lock_guard lock(mutex_);
  awake_ = false;
  std::optional<Text> title = std::move(title_);
  title_.reset();
  return title;
}

bool WindowSession::TakePicture(Screen& picture) {
  std::lock_guard lock(mutex_);
  awake_ = false;
  if (!pictureChanged_) return false;
  pictureChanged_ = false;
  picture = box_ ? *box_ : screen_;
  if (!notice_.empty() && !box_) DrawNotice(picture, notice_);
  return true;
}

LocalTime WindowSession::Now() { return LocalNow(); }

double WindowSession::Monotonic() { return SteadySeconds(); }

std::optional<Input> WindowSession::NextInput() {
  std::lock_guard lock(mutex_);
  if (closed_) return Input{Input::Kind::Stop, {}};
  if (keys_.empty()) return std::nullopt;
  Input input{Input::Kind::Key, std::move(keys_.front())};
  keys_.pop_front();
  return input;
}

bool WindowSession::StopRequested() {
  std::lock_guard lock(mutex_);
  return closed_;
}

void WindowSession::Wait(double seconds, bool keyWanted) {
  std::unique_lock lock(mutex_);
  // Keys queued already wake only a key wait: the game may have no room for
  // them, and waking for them would spin.
  const std::size_t held = keyWanted ? 0 : keys_.size();
  const auto ready = [&] { return closed_ || keys_.size() > held; };
  if (std::isinf(seconds)) {
    arrived_.wait(lock, ready);
  } else {
    arrived_.wait_for(lock, std::chrono::duration<double>(seconds), ready);
  }
}

void WindowSession::Show(const Screen& screen) {
  std::lock_guard lock(mutex_);
  if (screen.cells == screen_.cells && screen.cursorRow == screen_.cursorRow &&
      screen.cursorColumn == screen_.cursorColumn &&
      screen.cursorVisible == screen_.cursorVisible) {
    return;  // repainted in place with the same text: nothing to draw
  }
  screen_ = screen;
  pictureChanged_ = true;
  ChangedLocked();
}

void WindowSession::SetTitle(const Text& title) {
  std::lock_guard lock(mutex_);
  title_ = title;
  ChangedLocked();
}

bool WindowSession::AskToContinue(int code, const Text& message, const Text& step) {
  std::unique_lock lock(mutex_);
  // Only a key typed while the box shows answers it, not one typed ahead.
  keys_.clear();
  box_ = screen_;
  DrawErrorBox(*box_, code, message, step);
  pictureChanged_ = true;
  ChangedLocked();
  std::optional<bool> answer;
  while (!answer) {
    arrived_.wait(lock, [&] { return closed_ || !keys_.empty(); });
    if (closed_) break;
    answer = ErrorBoxAnswer(keys_.front());
    keys_.pop_front();
  }
  box_.reset();
  pictureChanged_ = true;
  ChangedLocked();
  return answer.value_or(false);
}

void WindowSession::Tone() {
  if (hooks_.tone) hooks_.tone();
}

void WindowSession::Shell() {
  const std::optional<std::string> emulator = FindTerminalEmulator();
  const std::string shell = UserShell();
  const pid_t child = emulator ? Spawn(*emulator, {*emulator, "-e", shell}) : -1;
  if (child < 0) {
    std::lock_guard lock(mutex_);
    notice_ = kNoTerminalNotice;
    pictureChanged_ = true;
    ChangedLocked();
    return;
  }
  // The window goes on drawing while the shell runs; a close ends the wait
  // and leaves the shell to the player, and its waiter may then outlive us.
  {
    std::lock_guard lock(mutex_);
    shellDone_ = false;
  }
  std::thread([link = link_, child] {
    WaitForChild(child);
    std::lock_guard linked(link->mutex);
    if (link->session != nullptr) link->session->ShellEnded();
  }).detach();
  std::unique_lock lock(mutex_);
  arrived_.wait(lock, [&] { return closed_ || shellDone_; });
}

void WindowSession::ShellEnded() {
  std::lock_guard lock(mutex_);
  shellDone_ = true;
  arrived_.notify_all();
}

WindowView::Redraw WindowView::Update(WindowSession& session, int width, int height, double now) {
  const bool changed = session.TakePicture(picture_);
  const bool visible = BlinkPhase(now) % 2 == 0;
  if (changed || !drawn_ || width != frame_.width || height != frame_.height) {
    RenderFrame(picture_, font_, visible, width, height, frame_);
    blinking_ = Blinks(picture_);
    blinkVisible_ = visible;
    drawn_ = true;
    blinkAreas_ = BlinkingCells(width, height);
    return Redraw::kFull;
  }
  if (blinking_ && visible != blinkVisible_) {
    RenderBlinkPhase(picture_, font_, visible, frame_);
    blinkVisible_ = visible;
    return Redraw::kBlink;
  }
  return Redraw::kNone;
}

std::vector<Layout> WindowView::BlinkingCells(int width, int height) const {
  const Layout screen = FitScreen(width, height, font_);
  // Cells from (top, left) to (bottom, right), counted from 0 and ends
  // excluded, in window pixels, widened by one each way. Shrunk, a cell's
  // right and bottom edges fall inside window pixels it shares with its
  // neighbours, which its blink redraws too; at the left and top the extra
  // pixel is not needed, and costs next to nothing.
  const auto area = [&](int left, int right, int top, int bottom) {
    const auto edge = [](int cells, int count, int size, int offset, int limit, int widen) {
      return std::clamp(offset + cells * size / count + widen, 0, limit);
    };
    Layout pixels;
    pixels.x = edge(left, kColumns, screen.width, screen.x, width, -1);
    pixels.y = edge(top, kRows, screen.height, screen.y, height, -1);
    pixels.width = edge(right, kColumns, screen.width, screen.x, width, 1) - pixels.x;
    pixels.height = edge(bottom, kRows, screen.height, screen.y, height, 1) - pixels.y;
    return pixels;
  };
  int left = kColumns, right = 0, top = kRows, bottom = 0;
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      if (picture_.At(row, column).foreground < 16) continue;
      left = std::min(left, column - 1);
      right = std::max(right, column);
      top = std::min(top, row - 1);
      bottom = std::max(bottom, row);
    }
  }
  // The cursor is mostly far from the blinking text (the prompt below the
  // map): an area of its own keeps the two small. It goes first: Xlib queues
  // a small image and sends it with the large one in one write, where the
  // other order fills the socket and waits for the X server to drain it.
  std::vector<Layout> areas;
  const int row = picture_.cursorRow, column = picture_.cursorColumn;
  const bool inside = column > left && column <= right && row > top && row <= bottom;
  if (picture_.cursorVisible && !inside) areas.push_back(area(column - 1, column, row - 1, row));
  if (right > 0) areas.push_back(area(left, right, top, bottom));
  return areas;
}

std::optional<double> WindowView::NextFlip(double now) const {
  if (!blinking_) return std::nullopt;
  return static_cast<double>(BlinkPhase(now) + 1) * kBlinkPhaseSeconds;
}

}  // namespace zarv
