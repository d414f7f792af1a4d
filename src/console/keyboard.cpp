// The keyboard: the key buffer, line entry and the end of the program.
#include <vector>

#include "console/internal/core.h"

namespace zarv {

using namespace core;

namespace {

// Longest entry ReadLine takes; more keys are refused.
constexpr std::size_t kLongestEntry = 255;

Text KeyText(const Key& key) {
  if (key.length == 0) return Text();
  if (key.length == 1) return Text(1, static_cast<char>(key.first));
  return Text{'\0', static_cast<char>(key.scan)};
}

bool IsExponentLetter(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

// Whether the keystroke `c` may follow `typed` in a number entry: a sign at the
// start, digits, one point, then an exponent letter after a digit with its own
// sign and digits.
bool ContinuesNumber(const Text& typed, char c) {
  bool digit = false;
  bool point = false;
  bool exponent = false;
  for (const char t : typed) {
    if (t >= '0' && t <= '9') digit = true;
    if (t == '.') point = true;
    if (IsExponentLetter(t)) exponent = true;
  }
  const char last = typed.empty() ? '\0' : typed.back();
  if (c >= '0' && c <= '9') return true;
  if (c == '+' || c == '-') {
    return typed.empty() || IsExponentLetter(last);
  }
  if (c == '.') return !point && !exponent;
  if (IsExponentLetter(c)) return digit && !exponent;
  return false;
}

bool Accepts(Entry kind, const Text& typed, char c) {
  switch (kind) {
    case Entry::Line:
      return true;
    case Entry::Item: {
      if (c != ',') return true;
      std::size_t quotes = 0;
      for (const char t : typed) quotes += t == '"' ? 1 : 0;
      return quotes % 2 == 1;  // a comma inside a quoted part
    }
    case Entry::Number:
      return ContinuesNumber(typed, c);
  }
  return false;
}

// Where one echoed byte went and where the cursor stood before it, so that
// Backspace can take it back also across a wrapped or scrolled line.
struct Echo {
  int row, column;  // the glyph's cell
  int cursorRow, cursorColumn;
  bool held;
  long scrolls;
};

void EchoByte(char c, std::vector<Echo>& echoes) {
  const State& s = S();
  Echo echo{0, 0, s.screen.cursorRow, s.screen.cursorColumn, s.held, s.scrolls};
  PutGlyph(static_cast<std::uint8_t>(c));
  echo.row = s.screen.cursorRow;
  echo.column = s.held ? kColumns : s.screen.cursorColumn - 1;
  echo.cursorRow -= static_cast<int>(s.scrolls - echo.scrolls);  // a scroll moved it up
  echo.scrolls = s.scrolls;
  echoes.push_back(echo);
}

void UnechoByte(std::vector<Echo>& echoes) {
  State& s = S();
  const Echo echo = echoes.back();
  echoes.pop_back();
  const auto shift = static_cast<int>(s.scrolls - echo.scrolls);
  const int row = echo.row - shift;
  if (row < s.top) return;  // scrolled out of the window
  s.screen.cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(echo.column - 1)] =
      Blank();
  const int cursorRow = echo.cursorRow - shift;
  if (cursorRow >= s.top) {
    s.screen.cursorRow = cursorRow;
    s.screen.cursorColumn = echo.cursorColumn;
    s.held = echo.held;
  } else {
    s.screen.cursorRow = row;
    s.screen.cursorColumn = echo.column;
    s.held = false;
  }
  s.dirty = true;
}

// Waits for the next keystroke without running any handler.
Key NextKeystroke() {
  State& s = S();
  Key key;
  for (;;) {
    Pump();
    if (s.stop) Exit();
    if (TakeKey(key)) return key;
    Front().Wait(kNever, true);  // only input can give it a key
  }
}

}  // namespace

Text PollKey() {
  State& s = S();
  Pump();
  if (s.stop) Exit();
  Key key;
  if (!TakeKey(key) && !HandlerReady()) {
    // Nothing to hand back and nothing to run. The first empty poll only looks
    // for input: the game's pass after it may show something new, such as the
    // clock. A poll after an empty one sleeps until a key may have come, the
    // tick falls due or a clock read since the last poll changes, so a polling
    // loop never spins a core and never shows a stale clock.
    const double sleep = s.pollFoundNothing ? WaitBound(s.clockChanges - Front().Monotonic()) : 0.0;
    Front().Wait(sleep, true);
    Pump();
    if (s.stop) Exit();
    TakeKey(key);
  }
  Text text = KeyText(key);
  s.pollFoundNothing = text.empty();
  s.clockChanges = kNever;
  PollEvents();
  return text;
}

Text ReadLine(Entry kind) {
  Text typed;
  std::vector<Echo> echoes;
  for (;;) {
    const Key key = NextKeystroke();
    if (key.length != 1) continue;  // extended keys do nothing here
    const char c = static_cast<char>(key.first);
    if (c == '\r') break;
    if (c == '\b') {
      if (!typed.empty()) {
        typed.pop_back();
        UnechoByte(echoes);
      }
      continue;
    }
    if (typed.size() < kLongestEntry && Accepts(kind, typed, c)) {
      typed.push_back(c);
      EchoByte(c, echoes);
    }
  }
  NewLine();
  S().pollFoundNothing = false;  // the game has a line to act on
  PollEvents();
  return typed;
}

float ReadNumber() { return TextToNumber(ReadLine(Entry::Number)); }

void EndProgram() {
  State& s = S();
  PlaceCursor(kRows, 1);
  PutText("Press any key to continue");
  for (KeyEvent& event : s.keyEvents) event.pending = 0;
  s.keyEventPending = false;
  for (;;) {
    Pump();
    Key key;
    // Any key ends it, also one that a key event would take.
    if (s.stop || TakeKey(key) || s.keyEventPending) break;
    Front().Wait(kNever, true);
  }
  Exit();
}

}  // namespace zarv
