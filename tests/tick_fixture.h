// Helpers for the tests of the tick, the help key, the timed pause and the
// orders screen: a game as the command loop finds it, the screens seen at key
// waits, and a way to line up the generator's draws.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/frontend.h"
#include "console/headless.h"
#include "display_check.h"
#include "game/procedures.h"
#include "game/state.h"
#include "game_fixture.h"

inline const char kHintLine[] = "Press ? <Enter> for command list, Press F1 for help";

// SetUpShip's ship on its main screen with the help key bound, as start-up
// leaves a game; the tick bound but not on.
inline void SetUpPlay() {
  SetUpShip();
  G.LEVEL = 1;
  SetTextWindow(21, 24);
  MAKEDISPLAY();
  SetKeyHandler(kKeyF1, &HELPKEYHANDLER);
  EnableKeyEvent(kKeyF1);
  SetTimerHandler(20, &TICKHANDLER);
  DisableTimerEvent();
}

// Passes everything to a headless front end; keeps the screen as it stood
// when each key arrived, and can press F1 once while a map or panel drawing
// has the cursor above the message area.
class WatchingFrontEnd final : public RelayFrontEnd {
 public:
  explicit WatchingFrontEnd(HeadlessFrontEnd& inner) : RelayFrontEnd(inner) {}

  // The screen at the arrival of each key.
  const std::vector<Screen>& KeyScreens() const { return screens_; }
  // F1 comes at the first drawing after `keys` keys have arrived.
  void PressF1DuringADrawing(int keys) { f1AfterKeys_ = keys; }
  bool F1Pressed() const { return f1Pressed_; }

  std::optional<Input> NextInput() override {
    if (f1AfterKeys_ >= 0 && screens_.size() >= static_cast<std::size_t>(f1AfterKeys_) &&
        CurrentScreen().cursorRow < 21) {
      f1AfterKeys_ = -1;
      f1Pressed_ = true;
      return Input{Input::Kind::Key, Text{'\0', static_cast<char>(kScanF1)}};
    }
    std::optional<Input> input = RelayFrontEnd::NextInput();
    if (input && input->kind == Input::Kind::Key) screens_.push_back(CurrentScreen());
    return input;
  }

 private:
  std::vector<Screen> screens_;
  int f1AfterKeys_ = -1;
  bool f1Pressed_ = false;
};

// The first `count` draws of the generator as every run starts it.
inline std::vector<float> FreshDraws(int count) {
  static std::vector<float> draws;
  static int wanted = 0;
  draws.clear();
  wanted = count;
  HeadlessFrontEnd fe;
  RunGame(fe, [] {
    for (int i = 0; i < wanted; ++i) draws.push_back(RandomNumber());
  });
  return draws;
}

// How many draws to skip so that the draws after them satisfy `fits`, which
// sees the whole sequence and the index of the next draw.
inline int DrawsToSkip(const std::function<bool(const std::vector<float>&, std::size_t)>& fits) {
  const std::vector<float> draws = FreshDraws(20000);
  for (std::size_t n = 0; n + 8 < draws.size(); ++n) {
    if (fits(draws, n)) return static_cast<int>(n);
  }
  return -1;
}

inline void SkipDraws(int count) {
  for (int i = 0; i < count; ++i) RandomNumber();
}

// Whether any row of `screen` reads `text` from its first column on.
inline bool RowStartsWith(const Screen& screen, int row, const std::string& text) {
  return ScreenLine(screen, row).compare(0, text.size(), text) == 0;
}
