// Commands typed at the prompt of the command loop on the hand-built ship of
// display_check.h, changed first by a set-up of the test's own.
#pragma once

#include <string>

#include "console/console.h"
#include "console/headless.h"
#include "display_check.h"
#include "game/procedures.h"
#include "game/state.h"
#include "game_fixture.h"

inline void (*gTurnSetUp)() = nullptr;

inline void RunTurns() {
  SetUpShip();
  // As start-up leaves it: the message area as the text window, a tick that
  // does not fall due during the test.
  SetTextWindow(21, 24);
  SetTimerHandler(1000, [] {});
  if (gTurnSetUp != nullptr) gTurnSetUp();
  COMMANDLOOP();
}

// Plays `keys` (each byte at a key wait of its own) into the command loop;
// the run ends when the script is used up.
inline void PlayTurns(FrontEnd& fe, HeadlessFrontEnd& script, const std::string& keys,
                      void (*setUp)()) {
  gTurnSetUp = setUp;
  script.Type(keys);
  RunGame(fe, &RunTurns);
  gTurnSetUp = nullptr;
}

inline void PlayTurns(HeadlessFrontEnd& fe, const std::string& keys, void (*setUp)()) {
  PlayTurns(fe, fe, keys, setUp);
}

// The message area's rows 21 to 24 without trailing blanks.
inline std::string MessageArea(const HeadlessFrontEnd& fe) {
  std::string text;
  for (int row = 21; row <= 24; ++row) text += TrimmedLine(fe.LastScreen(), row) + "\n";
  return text;
}
