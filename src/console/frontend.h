// What a front end (window, terminal, headless script) supplies to the console.
//
// The console core owns the screen model, the key buffer, the events and the
// generator, and runs on the game thread. A front end only moves input in,
// shows the screen and offers the platform's services. Every method is called
// on the game thread; a front end that draws elsewhere copies what it needs.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "console/console.h"
#include "console/screen.h"

namespace zarv {

struct LocalTime {
  int year = 2000;
  int month = 1;              // 1..12
  int day = 1;                // 1..31
  double secondsOfDay = 0.0;  // 0 <= s < 86400
};

struct Input {
  enum class Kind { Key, Stop };
  Kind kind = Kind::Key;
  Text key;  // one byte, or byte 0 and a scan code
};

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;

  // The player's local date and time of day.
  virtual LocalTime Now() = 0;
  // Seconds from an arbitrary start that never go back; the tick counts on it.
  virtual double Monotonic() = 0;
  // The next input that arrived, without waiting; none when nothing waits.
  // Called only while the key buffer has room: keys that do not fit stay
  // queued in the front end, in order, and none is dropped.
  virtual std::optional<Input> NextInput() = 0;
  // Whether a stop waits, asked while the key buffer is full (the stop may
  // stand behind keys that NextInput would give first).
  virtual bool StopRequested() { return false; }
  // Sleeps until input may be waiting or `seconds` passed; an infinite
  // `seconds` waits for input (or a stop) alone. `keyWanted` tells
  // that the game waits for a key with an empty buffer (a script feeds its
  // next key only then); without it, keys the front end holds already do not
  // end the wait, since the game may have no room for them.
  virtual void Wait(double seconds, bool keyWanted) = 0;
  // The screen changed since the last call; shown within one frame.
  virtual void Show(const Screen& screen) = 0;
  virtual void SetTitle(const Text& title) = 0;
  // The run-time error box; true for "Yes" (go on), false for "No".
  virtual bool AskToContinue(int code, const Text& message, const Text& step) = 0;
  // 783.99 Hz for 0.2 s, then 0.25 s of silence; returns when done.
  virtual void Tone() = 0;
  // The command interpreter; returns when the player leaves it.
  virtual void Shell() = 0;
};

// Thrown on the game thread to end it (EndProgram, a stop request, "No" in the
// error box). Only RunGame catches it; game code never catches anything.
struct ProgramExit {};

// Runs `game` on the calling thread with `frontEnd` as the platform, until the
// game ends the program. The console's own state starts anew.
void RunGame(FrontEnd& frontEnd, const std::function<void()>& game);

}  // namespace zarv
