// The score sheet: its lines, sums and the play-again question.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/headless.h"
#include "display_check.h"
#include "game/procedures.h"
#include "game/state.h"
#include "game_fixture.h"

namespace {

// Runs ENDGAME after `change`, with `answer` typed for the play-again question. `returned` is set
// only if ENDGAME comes back.
struct Ended {
  Ended(void (*change)(), const Text& answer) {
    // The extra "x" answers the keypress asked for once another game is declined.
    fe.Type(answer + "\r").Type("x");
    RunOnShip(fe, change, [this] {
      ENDGAME();
      returned = true;
    });
  }
  // Rows 1..24 are trimmed, and trailing blank rows are dropped, so each expected sheet ends at
  // the question.
  std::vector<std::string> Sheet() const {
    std::vector<std::string> rows;
    for (int row = 1; row <= 24; ++row) rows.push_back(TrimmedLine(fe.LastScreen(), row));
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    return rows;
  }
  HeadlessFrontEnd fe;
  bool returned = false;  // ENDGAME returned: another game was asked for
};

const char kQuestion[] = "Would you like to play another game (<cr>=Y) ?";

// The negative case sums 12 × 100 + 500 - 500 - 25.5 × 100 = -1350.
TEST(ScoreSheet, LinesAndTotals) {
  const struct Case {
    const char* name;
    void (*change)();
    std::vector<std::string> sheet;
  } kCases[] = {
      {"quit at once",
       nullptr,
       {"Your score for this game is as follows:", "For taking your sweet",
        "time on this mission :  0", "", "TOTAL SCORE :  0", "", "", "", "", kQuestion}},
      {"negative total",
       [] {
         G.KLINGONS = G.OKLINGONS - 12;
         G.COMMANDERS = G.OCOMMANDERS - 1;
         G.HELPCOUNT = 1;
         G.SDATE = G.IDATE + 25.5f;
       },
       {"Your score for this game is as follows:", " 12  Klingon Kills :    1200",
        " 1  Commander Kills :  500", "For needing to be helped by a Star Base : -500",
        "For taking your sweet", "time on this mission : -2550", "", "TOTAL SCORE : -1350", "", "",
        "", "", kQuestion}},
      {"every line",
       [] {
         // The sum is 200 + 500 + 1000 + 3 × 500 + 3000 = 6200 for kills, minus 5000 + 2000 + 400
         // + 1000 + 2000 + 5000 = 15400 in penalties, minus 1.125 × 100 for time: -9312.5.
         UseNameSet(kNextGenerationNames);
         G.KLINGONS = G.OKLINGONS - 2;
         G.COMMANDERS = G.OCOMMANDERS - 1;
         G.SUPERS = G.OSUPERS - 1;
         // 5 - 2 gives three Romulan kills at 500 each.
         G.OROMULANS = 5;
         G.ROMULANS = 2;
         G.KBERZERKERS = 1;
         G.BASEDESTROYED = 1;
         G.PLANETSLOST = 2;
         G.BERZERKS = 3;
         G.BEZA(1) = 1;
         G.BEZA(3) = 1;
         // Only BEZA(1) and BEZA(3) count, giving -400.
         G.BEZA(4) = 1;  // beyond the roster: not counted
         G.HELPCOUNT = 2;
         G.EATEN = 1;
         // Any ship but the Enterprise draws the abandonment penalty.
         G.SHIP = "U.S.S. QUAHOG";
         G.IDATE = 5000;
         G.SDATE = 5001.125f;  // not rounded
       },
       {"Your score for this game is as follows:",
        " 2  Ferengi Kills :    200",
        " 1  Commander Kills :  500",
        " 1  Super Commander Kills :  1000",
        " 3  Romulan Kills :  1500",
        " 1  Borg Kills :  3000",
        "For destroying  1  Star Bases : -5000",
        "For destroying  2  Planets : -2000",
        "For being dumb enough to annoy a Borg : -400",
        "For needing to be helped by a Star Base : -1000",
        "For letting a Borg kill you : -2000",
        "For abandoning the Enterprise : -5000",
        "For taking your sweet",
        "time on this mission : -112.5",
        "",
        "TOTAL SCORE : -9312.5",
        "",
        "",
        "",
        "",
        kQuestion}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Ended run(c.change, "");
    EXPECT_EQ(run.Sheet(), c.sheet);
    ExpectCells(run.fe, 1, 1, "Your score", kColorSet.RED, kColorSet.BACKGROUND);
    EXPECT_TRUE(run.fe.Errors().empty());
  }
  // ENDGAME leaves BFLAG at 2 once the last case has run.
  EXPECT_EQ(G.BFLAG, 2);
}

// Only an answer whose first character is n or N ends the program. A leading blank keeps the game
// going.
TEST(ScoreSheet, OnlyAnAnswerBeginningWithNEndsTheProgram) {
  const struct {
    const char* answer;
    bool anotherGame;
  } kCases[] = {{"", true},   {"Y", true},  {"yes", true}, {" n", true},
                {"n", false}, {"N", false}, {"No", false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.answer);
    Ended run(nullptr, c.answer);
    EXPECT_EQ(run.returned, c.anotherGame);
    // ENDOFGAME is 1 when another game is asked for, and 0 otherwise.
    EXPECT_EQ(G.ENDOFGAME, c.anotherGame ? 1 : 0);
    if (!c.anotherGame) {
      EXPECT_EQ(run.fe.Row(25).substr(0, 25), "Press any key to continue");
      // On exit the screen is cleared to foreground 7 on background 0.
      EXPECT_EQ(run.fe.Row(1), std::string(80, ' '));
      EXPECT_EQ(run.fe.At(1, 1).foreground, 7);
      EXPECT_EQ(run.fe.At(1, 1).background, 0);
    }
  }
}

}  // namespace
