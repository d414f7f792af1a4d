// Runs one move command on the headless front end from a hand-built ship.
#pragma once

#include <string>

#include "display_check.h"
#include "game/procedures.h"
#include "game/state.h"
#include "game/tables.h"
#include "game_fixture.h"

namespace move_check {

inline const std::string kStar(1, '\x0F');
inline const std::string kBerserker(1, '\x15');

// What the next RunMove does: the command line, the seed set just before the
// move, and changes to the ship and map made before it.
inline Text gLine;
inline double gSeed = 1.0;
inline int gSkip = 0;  // draws after the seed, before the move
inline void (*gArrange)() = nullptr;

// The Enterprise of SetUpShip at warp 2, shields up, cloak off, in an empty
// galaxy whose every quadrant is charted "000", the message area as the text
// window, a tick that never falls due.
inline void ArrangeShip() {
  SetUpShip();
  SetTextWindow(21, 24);
  SetTimerHandler(1000, [] {});
  for (float x = 1; x <= 9; x++) {
    for (float y = 1; y <= 9; y++) {
      G.HGAL(x, y) = "000";
      G.OGAL(x, y) = "000";
    }
  }
  G.SPEED = 2;
  G.CLOAK = 0;
  G.ENEMY = 0;
  G.CONDITION = 1;
}

inline void RunMoveGame() {
  ArrangeShip();
  if (gArrange != nullptr) gArrange();
  G.SEC(G.EX, G.EY) = G.SHIP == "U.S.S. QUAHOG" ? "Q" : "E";
  SeedRandom(gSeed);
  for (int i = 0; i < gSkip; ++i) RandomNumber();
  G.C = gLine;
  MOVE();
}

// Runs `line` with `arrange`, typing `keys`; the recording keeps every screen.
struct MoveRun {
  HeadlessFrontEnd fe;
  RecordingFrontEnd recording{fe};

  MoveRun(const Text& line, void (*arrange)() = nullptr, double seed = 1.0, const Text& keys = "",
          int skip = 0) {
    gLine = line;
    gArrange = arrange;
    gSeed = seed;
    gSkip = skip;
    fe.Type(keys);
    RunGame(recording, &RunMoveGame);
  }

  // Whether some screen showed `line` as a whole row (trailing blanks aside).
  bool Shown(const std::string& line) const {
    for (const Screen& screen : recording.Screens()) {
      for (int row = 1; row <= 25; ++row) {
        if (TrimmedLine(screen, row) == line) return true;
      }
    }
    return false;
  }
  // The row of the last screen that shows `line`, or 0.
  int RowOf(const std::string& line) const {
    for (int row = 1; row <= 25; ++row) {
      if (TrimmedLine(fe.LastScreen(), row) == line) return row;
    }
    return 0;
  }
};

// The border rows and columns of the sector map still hold the empty text.
inline bool BorderIntact() {
  for (float i = 0; i <= 10; i++) {
    if (!G.SEC(i, 0).empty() || !G.SEC(i, 10).empty() || !G.SEC(0, i).empty() ||
        !G.SEC(10, i).empty()) {
      return false;
    }
  }
  return true;
}

// The energy that a flight of `d` quadrants costs at warp 2 with the shields
// up and the cloak off: 2³ × d × 2.05.
inline float WarpTwoCost(float d) {
  return static_cast<float>(8.0 * static_cast<double>(d) * 2.05);
}

}  // namespace move_check
