// The console's own state and the internal steps its operations share.
// Not for game code: the game sees console.h only.
#pragma once

#ifndef ZARV_CONSOLE_BUILD
#error "console/internal is private to the console library"
#endif

#include <array>
#include <cstdint>
#include <limits>

#include "console/console.h"
#include "console/frontend.h"
#include "console/screen.h"

namespace zarv {

namespace core {

inline constexpr int kKeyBufferSize = 15;
inline constexpr int kKeyEvents = 10;  // key numbers 1..10: F1..F10
inline constexpr double kNever = std::numeric_limits<double>::infinity();

// One keystroke: one byte, or byte 0 and a scan code.
struct Key {
  std::uint8_t length = 0;
  std::uint8_t first = 0;
  std::uint8_t scan = 0;
};

struct KeyEvent {
  Handler handler = nullptr;
  bool on = false;
  int pending = 0;  // presses not yet run: each press runs the handler once
  bool running = false;
};

struct State {
  Screen screen;
  std::uint8_t foreground = 7;
  std::uint8_t background = 0;
  int top = 1;  // text window
  int bottom = 25;
  bool held = false;  // the cursor waits at column 80 for the next output
  long scrolls = 0;   // window scrolls so far, to follow echoed bytes upwards
  bool dirty = true;  // the front end has not seen the latest screen

  std::array<Key, kKeyBufferSize> keys{};
  int keyHead = 0;
  int keyCount = 0;

  std::array<KeyEvent, kKeyEvents + 1> keyEvents{};  // index 0 unused
  bool keyEventPending = false;
  int keyEventHolds = 0;

  Handler timerHandler = nullptr;
  double timerPeriod = 0.0;
  bool timerOn = false;
  bool timerDue = false;
  bool timerRunning = false;
  double timerNext = 0.0;  // Monotonic() when the next tick falls due

  std::uint32_t generator = 0x50000;

  int errorCode = 0;
  const char* errorStep = "";

  bool stop = false;
  int pollsSincePump = 0;

  // A poll sleeps only when the one before found nothing too, and then no
  // longer than until a clock reading taken between them would change: the
  // game's pass after an empty poll may show what it read.
  bool pollFoundNothing = false;
  double clockChanges = kNever;  // Monotonic() when that reading changes

  FrontEnd* frontEnd = nullptr;
};

State& S();
FrontEnd& Front();

// Moves pending input into the key buffer or the key events, notes a due tick
// and shows a changed screen. Runs no handler.
void Pump();
// Shows the screen when it changed.
void ShowIfDirty();
// Seconds until the tick falls due, or `cap` when it is off; never below 1 ms.
double WaitBound(double cap);
// The game read a clock whose reading changes in `seconds`.
void NoteClockRead(double seconds);
// Whether the event check would run a handler or show an error now.
bool HandlerReady();
[[noreturn]] void Exit();

// The float as a whole number within lo..hi (half to even), or false.
bool ToInt(float value, int lo, int hi, int& out);

// Screen steps without the event check.
void PutText(const Text& text);  // bytes 13 and 9 act; the rest are glyphs
void PutGlyph(std::uint8_t glyph);
// Ends the line; after a held cursor it has ended already, so one new line,
// not two.
void NewLine();
// The cursor to (row, column), not held.
void PlaceCursor(int row, int column);
Cell Blank();  // a blank in the current colours

bool TakeKey(Key& key);

}  // namespace core

}  // namespace zarv
