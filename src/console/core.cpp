// The console core: its state, the event check, run-time errors, program
// services and the game thread's run.
#include "console/internal/core.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "console/headless.h"
#include "console/host_clock.h"

namespace zarv {

namespace core {
namespace {

// Serves console operations called outside RunGame (unit tests of pure
// helpers): the real clock, no input, nothing shown.
class NoFrontEnd final : public FrontEnd {
 public:
  LocalTime Now() override { return LocalNow(); }
  double Monotonic() override { return SteadySeconds(); }
  std::optional<Input> NextInput() override { return std::nullopt; }
  void Wait(double seconds, bool) override {
    if (std::isinf(seconds)) return;  // no input will ever come
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  }
  void Show(const Screen&) override {}
  void SetTitle(const Text&) override {}
  bool AskToContinue(int, const Text&, const Text&) override { return true; }
  void Tone() override {}
  void Shell() override {}
};

NoFrontEnd gNoFrontEnd;
State gState;

// Pumping input costs a virtual call and maybe a lock in the front end, so the
// event check does it only every so many operations; every wait pumps at once.
constexpr int kPollsPerPump = 64;

const char* ErrorMessage(int code) {
  switch (code) {
    case 5:
      return "Illegal function call";
    case 6:
      return "Overflow";
    case 9:
      return "Subscript out of range";
    default:
      return "Unprintable error";
  }
}

// Marks a handler as running for as long as it runs, also when it unwinds.
class Running {
 public:
  explicit Running(bool& flag) : flag_(flag) { flag_ = true; }
  ~Running() { flag_ = false; }
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;

 private:
  bool& flag_;
};

// A tick can fall due: switched on, bound, not due already. Without a handler
// nothing is due, or a key wait would never sleep.
bool TimerLive() {
  const State& s = S();
  return s.timerOn && !s.timerDue && s.timerHandler != nullptr && s.timerPeriod > 0.0;
}

void AcceptKey(const Text& text) {
  State& s = S();
  if (text.empty()) return;
  Key key;
  if (text.size() >= 2 && text[0] == '\0') {
    key = Key{2, 0, static_cast<std::uint8_t>(text[1])};
    // F1..F10 carry the scan codes 59..68.
    const int number = key.scan - 58;
    if (number >= 1 && number <= kKeyEvents) {
      KeyEvent& event = s.keyEvents[static_cast<std::size_t>(number)];
      if (event.on && event.handler != nullptr) {
        ++event.pending;
        s.keyEventPending = true;
        return;
      }
    }
  } else {
    key = Key{1, static_cast<std::uint8_t>(text[0]), 0};
  }
  if (s.keyCount == kKeyBufferSize) return;  // Pump asks for keys only while there is room
  s.keys[static_cast<std::size_t>((s.keyHead + s.keyCount) % kKeyBufferSize)] = key;
  ++s.keyCount;
}

void ShowError() {
  State& s = S();
  const int code = s.errorCode;
  const char* step = s.errorStep;
  s.errorCode = 0;
  ShowIfDirty();
  if (!Front().AskToContinue(code, ErrorMessage(code), step)) Exit();
}

void RunKeyEvents() {
  State& s = S();
  s.keyEventPending = false;
  for (std::size_t k = 1; k <= kKeyEvents; ++k) {
    KeyEvent& event = s.keyEvents[k];
    if (event.pending == 0) continue;
    if (event.running) {
      s.keyEventPending = true;  // runs once the handler has returned
      continue;
    }
    // One run per press: presses still counted bring the check back.
    if (--event.pending > 0) s.keyEventPending = true;
    if (!event.on || event.handler == nullptr) continue;
    Running running(event.running);
    event.handler();
  }
}

void RunTimer() {
  State& s = S();
  s.timerDue = false;
  if (s.timerHandler == nullptr) return;
  Running running(s.timerRunning);
  s.timerHandler();
}

}  // namespace

State& S() { return gState; }

FrontEnd& Front() { return gState.frontEnd != nullptr ? *gState.frontEnd : gNoFrontEnd; }

void ShowIfDirty() {
  if (!gState.dirty) return;
  gState.dirty = false;
  Front().Show(gState.screen);
}

void Pump() {
  State& s = S();
  s.pollsSincePump = 0;
  FrontEnd& front = Front();
  // Keys beyond the buffer's room wait in the front end for their turn.
  while (s.keyCount < kKeyBufferSize) {
    std::optional<Input> input = front.NextInput();
    if (!input) break;
    if (input->kind == Input::Kind::Stop) {
      s.stop = true;
      break;
    }
    AcceptKey(input->key);
  }
  if (s.keyCount == kKeyBufferSize && front.StopRequested()) s.stop = true;
  if (TimerLive()) {
    const double now = front.Monotonic();
    if (now >= s.timerNext) {
      s.timerDue = true;
      s.timerNext += s.timerPeriod;
      if (s.timerNext <= now) s.timerNext = now + s.timerPeriod;
    }
  }
  ShowIfDirty();
}

double WaitBound(double cap) {
  State& s = S();
  double bound = cap;
  if (TimerLive()) {
    const double left = s.timerNext - Front().Monotonic();
    if (left < bound) bound = left;
  }
  return bound < 0.001 ? 0.001 : bound;
}

void NoteClockRead(double seconds) {
  State& s = S();
  const double changes = Front().Monotonic() + seconds;
  if (changes < s.clockChanges) s.clockChanges = changes;
}

bool HandlerReady() {
  const State& s = S();
  if (s.errorCode != 0 || (s.timerDue && !s.timerRunning)) return true;
  if (!s.keyEventPending || s.keyEventHolds > 0) return false;
  for (const KeyEvent& event : s.keyEvents) {
    if (event.pending > 0 && !event.running) return true;
  }
  return false;
}

void Exit() { throw ProgramExit{}; }

bool ToInt(float value, int lo, int hi, int& out) {
  if (!std::isfinite(value)) return false;
  const float rounded = std::nearbyint(value);
  if (rounded < static_cast<float>(lo) || rounded > static_cast<float>(hi)) return false;
  out = static_cast<int>(rounded);
  return true;
}

bool TakeKey(Key& key) {
  State& s = S();
  if (s.keyCount == 0) return false;
  key = s.keys[static_cast<std::size_t>(s.keyHead)];
  s.keyHead = (s.keyHead + 1) % kKeyBufferSize;
  --s.keyCount;
  return true;
}

}  // namespace core

using namespace core;

void PollEvents() {
  State& s = S();
  if (++s.pollsSincePump >= kPollsPerPump) Pump();
  if (s.stop) Exit();
  if (s.errorCode != 0) ShowError();
  if (s.keyEventPending && s.keyEventHolds == 0) RunKeyEvents();
  if (s.timerDue && !s.timerRunning) RunTimer();
}

void HoldKeyEvents() {
  ++S().keyEventHolds;
  PollEvents();
}

void ReleaseKeyEvents() {
  State& s = S();
  if (s.keyEventHolds > 0) --s.keyEventHolds;
  PollEvents();
}

void RaiseError(int code, const char* step) {
  State& s = S();
  if (s.errorCode != 0) return;  // the first error of a step is the one reported
  s.errorCode = code;
  s.errorStep = step;
}

void SetTimerHandler(float periodSeconds, Handler handler) {
  State& s = S();
  if (!(periodSeconds > 0.0f && periodSeconds <= 86400.0f)) {
    RaiseError(5, "SetTimerHandler");
  } else {
    s.timerHandler = handler;
    s.timerPeriod = static_cast<double>(periodSeconds);
    s.timerDue = false;
    if (s.timerOn) s.timerNext = Front().Monotonic() + s.timerPeriod;
  }
  PollEvents();
}

void EnableTimerEvent() {
  State& s = S();
  if (!s.timerOn) {
    s.timerOn = true;
    s.timerDue = false;
    s.timerNext = Front().Monotonic() + s.timerPeriod;
  }
  PollEvents();
}

void DisableTimerEvent() {
  State& s = S();
  s.timerOn = false;
  s.timerDue = false;
  PollEvents();
}

void SetKeyHandler(int key, Handler handler) {
  if (key < 1 || key > kKeyEvents) {
    RaiseError(5, "SetKeyHandler");
  } else {
    S().keyEvents[static_cast<std::size_t>(key)].handler = handler;
  }
  PollEvents();
}

void EnableKeyEvent(int key) {
  if (key < 1 || key > kKeyEvents) {
    RaiseError(5, "EnableKeyEvent");
  } else {
    S().keyEvents[static_cast<std::size_t>(key)].on = true;
  }
  PollEvents();
}

void OpenShell() {
  ShowIfDirty();
  Front().Shell();
  PollEvents();
}

void AlertTone() {
  ShowIfDirty();
  Front().Tone();
  PollEvents();
}

void IdleWait(float seconds) {
  if (seconds > 0.0f) {  // NaN waits not at all
    ShowIfDirty();
    Front().Wait(WaitBound(static_cast<double>(seconds)), false);
    Pump();
  }
  PollEvents();
}

void RunGame(FrontEnd& frontEnd, const std::function<void()>& game) {
  gState = State{};
  gState.frontEnd = &frontEnd;
  try {
    frontEnd.Show(gState.screen);
    gState.dirty = false;
    game();
    // An error raised by the last step still gets its box.
    if (gState.errorCode != 0) ShowError();
  } catch (const ProgramExit&) {
  }
  ShowIfDirty();
  // Handlers and the tick belong to this run; only its screen stays readable.
  const Screen last = gState.screen;
  gState = State{};
  gState.screen = last;
}

const Screen& CurrentScreen() { return gState.screen; }

}  // namespace zarv
