// Helpers for tests that run pieces of the game through the headless front
// end and then read the screen or the shared state G.
#pragma once

#include <string>
#include <vector>

#include "console/console.h"
#include "console/frontend.h"
#include "console/headless.h"
#include "game/procedures.h"
#include "game/state.h"

// Tests name the console's test side unqualified, as the game names its API.
using zarv::Cell;
using zarv::CurrentScreen;
using zarv::FrontEnd;
using zarv::HeadlessFrontEnd;
using zarv::Input;
using zarv::kColumns;
using zarv::kRows;
using zarv::kScanF1;
using zarv::LocalTime;
using zarv::ProgramExit;
using zarv::RelayFrontEnd;
using zarv::RunGame;
using zarv::Screen;
using zarv::ScreenLine;

// The answers to the three start-up questions as typed; Enter is added.
struct StartAnswers {
  Text level = "B";
  Text color = "Y";
  Text variant = "C";
};

// Types the answers, then one key that ends the orders screen.
inline void TypeStartAnswers(HeadlessFrontEnd& fe, const StartAnswers& answers) {
  fe.Type(answers.level + "\r" + answers.color + "\r" + answers.variant + "\r").Type(" ");
}

inline void StartOnly() { RESTARTPOINT(); }

// Runs start-up at `secondsOfDay`, the time that seeds the galaxy. When it
// returns, G holds the new game as the command loop would find it.
inline void StartGame(HeadlessFrontEnd& fe, const StartAnswers& answers, double secondsOfDay) {
  fe.SetTime(secondsOfDay);
  TypeStartAnswers(fe, answers);
  RunGame(fe, &StartOnly);
}

// Passes everything to a headless front end and keeps every screen shown, so
// a test can find texts that a later clear wipes.
class RecordingFrontEnd final : public RelayFrontEnd {
 public:
  explicit RecordingFrontEnd(FrontEnd& inner) : RelayFrontEnd(inner) {}

  const std::vector<Screen>& Screens() const { return screens_; }

  void Show(const Screen& screen) override {
    screens_.push_back(screen);
    RelayFrontEnd::Show(screen);
  }

 private:
  std::vector<Screen> screens_;
};

// A screen row without its trailing blanks.
inline std::string TrimmedLine(const Screen& screen, int row) {
  std::string line = ScreenLine(screen, row);
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

// The sector map, row y = 1..9 on each line, columns x = 1..9 across; for
// traces when a map check fails.
inline std::string SectorMapText() {
  std::string text;
  for (float y = 1.0f; y <= 9.0f; y += 1.0f) {
    for (float x = 1.0f; x <= 9.0f; x += 1.0f) {
      const Text& cell = G.SEC(x, y);
      if (cell.size() != 1) {
        text += '?';
      } else if (cell[0] == ' ') {
        text += '_';  // black hole
      } else if (cell[0] == 15) {
        text += 'o';  // star
      } else if (cell[0] == 21) {
        text += '@';  // Berserker
      } else {
        text += cell;
      }
    }
    text += '\n';
  }
  return text;
}
