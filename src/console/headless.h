// The headless front end: keys from a script, a virtual clock, and a screen
// that tests read as text. Used by tests and for replays.
//
//   HeadlessFrontEnd fe;
//   fe.SetTime(12 * 3600.0, 2026, 12, 14);   // the player's clock
//   fe.Type("B\r").Key(kScanF1).Pass(25.0).Type("Q");
//   RunGame(fe, &SomeGame);                  // returns when the script is used up
//   EXPECT_EQ(fe.Row(25), "...");
//   EXPECT_TRUE(fe.Errors().empty());
//
// The script is played in order. A key item is delivered when the game waits
// for a key with an empty buffer; a Pass item lets that much virtual time go by
// first (the player idles); Close closes the window. Time moves only while the
// game waits: each wait advances the clock by one step (1/18.2 s, or less when
// the wait is shorter), so ticks and timed pauses happen without real waiting.
// When the script is used up and the game wants a key, the window closes and
// the run ends cleanly.
//
// Screen text: each row is 80 bytes; glyph 0 reads as a blank, every other
// byte (32..126 and the code page 437 symbols alike) as itself, so a test
// writes "\x0F" for glyph 15.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "console/frontend.h"
#include "console/screen.h"

namespace zarv {

// Scan codes of extended keys for Key().
inline constexpr int kScanF1 = 59;

class HeadlessFrontEnd final : public FrontEnd {
 public:
  // One run-time error box as shown.
  struct ErrorBox {
    int code = 0;
    Text message;
    Text step;
  };

  // ---- Script -------------------------------------------------------------
  // Each byte one keystroke, each delivered at a key wait of its own.
  HeadlessFrontEnd& Type(const Text& keys);
  // All bytes at once at the next key wait: type-ahead beyond the buffer's room.
  HeadlessFrontEnd& TypeAhead(const Text& keys);
  // An extended key: byte 0 and `scanCode`.
  HeadlessFrontEnd& Key(int scanCode);
  // The player idles `seconds` before the next item.
  HeadlessFrontEnd& Pass(double seconds);
  // The window is closed.
  HeadlessFrontEnd& Close();
  // The answers to the next error boxes, in order; after them "Yes".
  HeadlessFrontEnd& Answer(bool yes);

  // ---- Clock --------------------------------------------------------------
  // Sets the local date and time of day (default 01-01-2000, 12:00:00).
  void SetTime(double secondsOfDay, int year = 2000, int month = 1, int day = 1);
  // The clock's advance per wait (default 1/18.2 s).
  void SetStep(double seconds) { step_ = seconds; }
  // Virtual seconds since the run started.
  double Elapsed() const { return elapsed_; }

  // ---- What the game did --------------------------------------------------
  const Screen& LastScreen() const { return screen_; }
  std::vector<std::string> Lines() const;  // 25 rows
  std::string Row(int row) const;          // 1..25
  const Cell& At(int row, int column) const { return screen_.At(row, column); }
  const std::vector<ErrorBox>& Errors() const { return errors_; }
  int Tones() const { return tones_; }
  int Shells() const { return shells_; }
  const Text& Title() const { return title_; }
  // Whether the script has been used up.
  bool ScriptDone() const { return script_.empty(); }

  // ---- FrontEnd -------------------------------------------------------------
  LocalTime Now() override;
  double Monotonic() override { return elapsed_; }
  std::optional<Input> NextInput() override;
  bool StopRequested() override;
  void Wait(double seconds, bool keyWanted) override;
  void Show(const Screen& screen) override { screen_ = screen; }
  void SetTitle(const Text& title) override { title_ = title; }
  bool AskToContinue(int code, const Text& message, const Text& step) override;
  void Tone() override { ++tones_; }
  void Shell() override { ++shells_; }

 private:
  struct Item {
    enum class Kind { Keys, Pass, Close } kind = Kind::Keys;
    std::vector<Text> keys;
    double seconds = 0.0;
  };

  void Advance(double seconds);

  std::deque<Item> script_;
  std::deque<Input> pending_;
  std::deque<bool> answers_;
  LocalTime start_{2000, 1, 1, 12 * 3600.0};
  double elapsed_ = 0.0;
  double step_ = 1.0 / 18.2;
  Screen screen_;
  std::vector<ErrorBox> errors_;
  int tones_ = 0;
  int shells_ = 0;
  Text title_;
};

// Passes every call on to another front end. A test or a tool derives from it
// and overrides only the calls it watches or changes.
class RelayFrontEnd : public FrontEnd {
 public:
  explicit RelayFrontEnd(FrontEnd& inner) : inner_(inner) {}

  LocalTime Now() override { return inner_.Now(); }
  double Monotonic() override { return inner_.Monotonic(); }
  std::optional<Input> NextInput() override { return inner_.NextInput(); }
  bool StopRequested() override { return inner_.StopRequested(); }
  void Wait(double seconds, bool keyWanted) override { inner_.Wait(seconds, keyWanted); }
  void Show(const Screen& screen) override { inner_.Show(screen); }
  void SetTitle(const Text& title) override { inner_.SetTitle(title); }
  bool AskToContinue(int code, const Text& message, const Text& step) override {
    return inner_.AskToContinue(code, message, step);
  }
  void Tone() override { inner_.Tone(); }
  void Shell() override { inner_.Shell(); }

 private:
  FrontEnd& inner_;
};

// The console's screen as it stands now (also outside RunGame).
const Screen& CurrentScreen();
// Row `row` (1..25) of `screen` as 80 bytes of text (see above).
std::string ScreenLine(const Screen& screen, int row);

}  // namespace zarv
