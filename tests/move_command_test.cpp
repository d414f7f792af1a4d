// The move command: its refusals, the hazards before flying, the courses that
// its lines give, and what a move costs.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "move_check.h"
#include "seeded_draws.h"

namespace {

using move_check::MoveRun;
using move_check::WarpTwoCost;

const float kBg = kColorSet.BACKGROUND;

// The first cell of the row that shows `line` on the last screen has `color`.
void ExpectLineIn(const MoveRun& run, const std::string& line, float color) {
  const int row = run.RowOf(line);
  ASSERT_NE(row, 0) << "not shown: " << line;
  EXPECT_EQ(run.fe.At(row, 1).foreground, color) << line;
  EXPECT_EQ(run.fe.At(row, 1).background, kBg) << line;
}

// The computer damaged, and the command's line already in the message area.
void DamagedComputerBelowALine() {
  G.COMPUTER = 0;
  PrintText("Command ? M A 3 4", true);
}

TEST(MoveCommand, RefusedLinesLeaveShipClockAndEnergyAlone) {
  const std::string kComputer =
      " reports, 'We cannot navigate automatically with a damaged computer, Captain.'";
  const struct Case {
    const char* line;
    void (*arrange)();
    std::vector<std::string> report;  // rows, the first in red
    float ECLOAK;
  } kCases[] = {
      {"M M 1 0",
       [] {
         G.TDOWN = 1;
         G.CLOAK = 1;
       },
       {"Sulu reports, 'Abandoning the landing party is a capital offense, Captian.'"},
       0},
      {"M X 3 4", [] { G.CLOAK = 1; }, {"Wrong syntax"}, 1},
      // Only a working cloak hides the ship; a damaged one (-1) does not.
      {"M X 3 4", [] { G.CLOAK = -1; }, {"Wrong syntax"}, 0},
      {"M 3 4", nullptr, {"Wrong syntax"}, 0},
      {"M 3 4", DamagedComputerBelowALine, {"Chekov", kComputer}, 0},
      {"M A 3 4", DamagedComputerBelowALine, {"Chekov", kComputer}, 0},
      {"M A -1 2", nullptr, {"Sulu says, 'Huh ?'"}, 0},
      // Automatic lines whose digits would name a border sector or a quadrant
      // outside the galaxy went there.
      {"M A 5", nullptr, {"Wrong syntax"}, 0},
      {"M A 3  4", nullptr, {"Wrong syntax"}, 0},
      {"M A 0 5", nullptr, {"Wrong syntax"}, 0},
      {"M A 3 0", nullptr, {"Wrong syntax"}, 0},
      {"M A 1 0 3 4", nullptr, {"Wrong syntax"}, 0},
      {"M A 3 4 5 0", nullptr, {"Wrong syntax"}, 0},
      {"M A", nullptr, {"Wrong syntax"}, 0},
      // A number beyond a float's range raised an overflow error box.
      {"M M 1E39 0", nullptr, {"Wrong syntax"}, 0},
      {"M M 1 1 0 -1E+39", nullptr, {"Wrong syntax"}, 0},
      {"M M 3 0",
       [] { G.ENERGY = 1; },
       {"Scotty says, 'But Captain, we need a wee bit more energy to do that !'"},
       0},
      // A move at warp 0 sent the stardate to infinity.
      {"M M 1 0",
       [] {
         G.SPEED = 0;
         G.CLOAK = 1;
       },
       {"Scotty says, 'We canna move at warp 0, Captain !'"},
       1},
      // A warp factor above 0 but too small for the move's time to be a
      // number sent the stardate to infinity.
      {"M M 1 0",
       [] { G.SPEED = 1E-20f; },
       {"Scotty says, 'We canna move at warp 0, Captain !'"},
       0},
      // Any flight's time must be a number: four quadrants and more at warp
      // 1E-19 are not, though a one-quadrant flight's would be.
      {"M M 0 4 0 0",
       [] { G.SPEED = 1E-19f; },
       {"Scotty says, 'We canna move at warp 0, Captain !'"},
       0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    MoveRun run(c.line, c.arrange);
    ExpectLineIn(run, c.report[0], kColorSet.RED);
    for (const std::string& row : c.report) EXPECT_NE(run.RowOf(row), 0) << row;
    // The computer report starts from a cleared message area.
    if (c.report[1 % c.report.size()] == kComputer) {
      EXPECT_EQ(run.RowOf("Chekov"), 21);
      EXPECT_EQ(run.RowOf("Command ? M A 3 4"), 0);
    }
    EXPECT_EQ(G.SX, 3);
    EXPECT_EQ(G.SY, 5);
    EXPECT_EQ(G.EX, 4);
    EXPECT_EQ(G.EY, 2);
    EXPECT_EQ(G.SDATE, 5123);
    EXPECT_EQ(G.ENERGY, c.line == std::string("M M 3 0") ? 1 : 20000);
    EXPECT_EQ(G.ECLOAK, c.ECLOAK);
    EXPECT_TRUE(run.fe.Errors().empty());
  }
}

struct Course {
  const char* line;
  float sx, sy, ex, ey;          // where the ship starts
  float toSx, toSy, toEx, toEy;  // where it ends
  int barriers;
};
const Course* gCourse = nullptr;

TEST(MoveCommand, CoursesEndWhereTheLineSays) {
  const Course kCases[] = {
      {"M M 3 -2", 2, 2, 4, 5, 2, 2, 7, 3, 0},
      // Column 12 is column 3 of the next quadrant; the row passes the same step.
      {"M M 7 0", 2, 2, 5, 5, 3, 2, 3, 6, 0},
      {"M M 0 0 1 0", 3, 3, 5, 5, 3, 3, 7, 6, 0},
      {"M M 1,2", 3, 5, 4, 2, 3, 5, 5, 2, 0},
      {"M M 0 0", 3, 5, 4, 2, 3, 5, 4, 2, 0},
      // A target column of 0.6 stays in the quadrant, at column 1.
      {"M M -3.4 0", 3, 5, 4, 2, 3, 5, 1, 2, 0},
      {"M M -12 0", 1, 5, 4, 2, 1, 5, 3, 3, 1},
      {"M A 3 4 5", 3, 5, 4, 2, 3, 4, 5, 5, 0},
      {"M A 7 3", 3, 5, 4, 2, 3, 5, 7, 3, 0},
      {"M A 3,4", 3, 5, 4, 2, 3, 5, 3, 4, 0},
      {"M M 10 10", 9, 9, 5, 5, 9, 9, 6, 6, 2},
      // Arrival sector (10, 10) put the ship's letter into the map's border.
      {"M M 0 0 4 4", 5, 5, 5, 5, 5, 5, 9, 9, 0},
      // Three numbers take the four-number form, the fourth 0.
      {"M M 1 0 2", 3, 5, 4, 2, 4, 5, 7, 3, 0},
      // Column and row 10 are column and row 1 of the next quadrant.
      {"M M 6 8", 3, 5, 4, 2, 4, 6, 1, 1, 0},
      // The galaxy's first column and last row are no barrier.
      {"M M -10 10", 2, 8, 5, 5, 1, 9, 6, 6, 0},
      {"M M 0 -1.4", 3, 5, 4, 2, 3, 5, 4, 1, 0},
      {"M A 9 1", 3, 5, 4, 2, 3, 5, 9, 1, 0},
      // Column and row 9 stay in the quadrant.
      {"M M 5 7", 3, 5, 4, 2, 3, 5, 9, 9, 0},
      // Rows -1 and -3 are rows 10 (the map's edge, 9) and 8 of the quadrant
      // above.
      {"M M 0 -3", 3, 5, 4, 2, 3, 4, 5, 9, 0},
      {"M M 0 -5", 3, 5, 4, 2, 3, 4, 5, 8, 0},
      // Sector 3 of quadrant 5 lies in quadrant 5.
      {"M M 0 0 -2 0", 5, 5, 5, 5, 5, 5, 4, 6, 0},
      // From row 1 a step of less than a row upwards stays on row 1.
      {"M M 0 -0.4", 3, 5, 4, 1, 3, 5, 4, 1, 0},
      {"M A 1 1 1 1", 3, 5, 4, 2, 1, 1, 1, 1, 0},
      // A fractional sector into another quadrant rounds: column 7.6 is 8, so 9.
      {"M M 0 1 2.6 0", 5, 5, 5, 5, 5, 6, 9, 6, 0},
      // Half a sector goes to the even number: column 6.5 is 6, so 7.
      {"M M 0 1 1.5 0", 5, 5, 5, 5, 5, 6, 7, 6, 0},
  };
  for (const Course& c : kCases) {
    SCOPED_TRACE(c.line);
    gCourse = &c;
    MoveRun run(c.line, [] {
      G.SX = gCourse->sx;
      G.SY = gCourse->sy;
      G.EX = gCourse->ex;
      G.EY = gCourse->ey;
    });
    EXPECT_EQ(G.SX, c.toSx);
    EXPECT_EQ(G.SY, c.toSy);
    EXPECT_EQ(G.EX, c.toEx);
    EXPECT_EQ(G.EY, c.toEy);
    EXPECT_EQ(G.SEC(c.toEx, c.toEy), "E");
    EXPECT_EQ(run.fe.Tones(), c.barriers);
    EXPECT_EQ(run.Shown("surrounds the Galaxy. Emergency stop executed.'"), c.barriers > 0);
    if (c.barriers > 0) {
      ExpectLineIn(run, "Sulu exclaims, 'We have collided with the Energy Barrier which",
                   kColorSet.RED);
    }
    EXPECT_TRUE(move_check::BorderIntact());
    EXPECT_TRUE(run.fe.Errors().empty());
  }
}

// An automatic move leaves its quadrant at the last sector of the line
// towards the target quadrant that lies on the map; a star there stops it.
TEST(MoveCommand, AutomaticCourseLeavesAtTheMapsEdge) {
  const struct Case {
    const char* line;
    float sx, sy, ex, ey;          // where the ship starts
    float starX, starY;            // a star on the map
    float toSx, toSy, toEx, toEy;  // where it ends
  } kCases[] = {
      // Straight up the ship's column, the exit is row 9.
      {"M A 4 6 5 5", 4, 5, 5, 9, 5, 8, 4, 6, 5, 5},
      // The exit lies on the map's first column, last row and first row.
      {"M A 1 5 5 5", 3, 5, 4, 2, 1, 2, 3, 5, 2, 2},
      {"M A 5 5 5 5", 3, 3, 5, 5, 9, 9, 3, 3, 8, 8},
      {"M A 5 1 5 5", 3, 3, 5, 5, 9, 1, 3, 3, 8, 2},
      // On half a column (after a manual move with decimals) a course up the
      // ship's column keeps that column: the star in the sector above, which
      // the half column rounds to, stops the ship where it stands.
      {"M A 3 7 5 5", 3, 5, 1.5f, 5, 2, 6, 3, 5, 1.5f, 5},
      {"M A 3 7 5 5", 3, 5, 8.5f, 5, 8, 6, 3, 5, 8.5f, 5},
  };
  static const Case* now = nullptr;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    now = &c;
    MoveRun run(c.line, [] {
      G.SX = now->sx;
      G.SY = now->sy;
      G.EX = now->ex;
      G.EY = now->ey;
      G.SEC(now->starX, now->starY) = move_check::kStar;
    });
    EXPECT_EQ(G.SX, c.toSx);
    EXPECT_EQ(G.SY, c.toSy);
    EXPECT_EQ(G.EX, c.toEx);
    EXPECT_EQ(G.EY, c.toEy);
    EXPECT_EQ(run.Shown("Sulu exclaims, ' Emergency stop activated, Captain !'"),
              c.toSx == c.sx && c.toSy == c.sy);
    EXPECT_TRUE(run.fe.Errors().empty());
  }
}

TEST(MoveCommand, ChargesEnergyAndStardatesForTheDistanceFlown) {
  {
    SCOPED_TRACE("inside the quadrant: 5 sectors");
    MoveRun run("M M 3 4");
    EXPECT_EQ(G.EX, 7);
    EXPECT_EQ(G.EY, 6);
    EXPECT_EQ(G.ENERGY, 20000 - WarpTwoCost(0.5f));
    EXPECT_EQ(G.SDATE, 5123 + 0.5f / 4);
    EXPECT_EQ(G.SEC(4, 2), ".");
  }
  {
    SCOPED_TRACE("the cloak on as well: a factor of 2.55");
    MoveRun run("M M 3 4", [] { G.CLOAK = 1; });
    EXPECT_EQ(G.ENERGY, 20000 - static_cast<float>(8.0 * static_cast<double>(0.5f) * 2.55));
  }
  {
    SCOPED_TRACE("a damaged cloak takes its half off: a factor of 1.55");
    MoveRun run("M M 3 4", [] { G.CLOAK = -1; });
    EXPECT_EQ(G.ENERGY, 20000 - static_cast<float>(8.0 * static_cast<double>(0.5f) * 1.55));
  }
  {
    SCOPED_TRACE("into the next quadrant: the leg walked here, then one quadrant");
    MoveRun run("M M 7 0", [] {
      G.SX = 2;
      G.SY = 2;
      G.EX = 5;
      G.EY = 5;
      G.HGAL(3, 2) = "103";
      G.GAL(3, 2) = "---";
    });
    // The walk ends one column beyond column 3, at row 6: (5, 5) to (2, 6).
    const float leg = static_cast<float>(std::sqrt(10.0) / 10.0);
    const float d = static_cast<float>(static_cast<double>(leg) + 1.0);
    EXPECT_EQ(G.ENERGY, 20000 - WarpTwoCost(d));
    EXPECT_EQ(G.SDATE, 5123 + d / 4);
    EXPECT_EQ(G.GAL(3, 2), "103");  // charted on entry
    EXPECT_EQ(G.KLINGS, 1);
    EXPECT_EQ(G.CONDITION, 3);
  }
  {
    SCOPED_TRACE("automatic: to the exit sector and one column beyond, then two quadrants");
    MoveRun run("M A 5 5 3 3");
    EXPECT_EQ(G.SX, 5);
    EXPECT_EQ(G.EX, 3);
    const float d = static_cast<float>(static_cast<double>(0.6f) + 2.0);
    EXPECT_EQ(G.ENERGY, 20000 - WarpTwoCost(d));
    EXPECT_EQ(G.SDATE, 5123 + d / 4);
  }
}

// The check weighs the distance that the move will be charged, so a move that
// costs exactly the energy left is made and leaves none.
TEST(MoveCommand, EnergyCheckWeighsTheMoveItself) {
  static float energy = 0;
  const struct {
    const char* line;
    float cost;  // what the check weighs
  } kCases[] = {
      // Inside the quadrant the check weighed the distance of quadrant (3, 5)
      // from (0, 0), 5.8 quadrants, and refused moves that the ship could pay.
      {"M M 3 4", WarpTwoCost(0.5f)},
      // To another quadrant it weighs the quadrants only; the charge also
      // counts the leg inside this one.
      {"M M 10 0", WarpTwoCost(1.0f)},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    energy = c.cost;
    MoveRun made(c.line, [] { G.ENERGY = energy; });
    EXPECT_NE(G.EX, 4);
    EXPECT_EQ(G.ENERGY, 0);
    energy = std::nextafter(c.cost, 0.0f);
    MoveRun refused(c.line, [] { G.ENERGY = energy; });
    EXPECT_EQ(G.EX, 4);
    EXPECT_EQ(G.ENERGY, energy);
    EXPECT_TRUE(
        refused.Shown("Scotty says, 'But Captain, we need a wee bit more energy to do that !'"));
  }
}

TEST(MoveCommand, MoveUndocksInsideTheQuadrantAndIntoAnother) {
  MoveRun docked("M M 1 0", [] { G.CONDITION = -1; });
  EXPECT_EQ(G.CONDITION, 1);
  // Entering another quadrant undocks too: no base is put beside the ship there.
  MoveRun entering("M M 1 0 0 0", [] { G.CONDITION = -1; });
  EXPECT_EQ(G.SX, 4);
  EXPECT_EQ(G.CONDITION, 1);
  MoveRun underFire("M M 1 0", [] {
    G.CONDITION = -1;
    G.KLINGS = 1;
    G.ENEMY = 1;
  });
  EXPECT_EQ(G.CONDITION, 3);
}

TEST(MoveCommand, BadCrystalsAboveWarpOneAskFirst) {
  const std::string kWarning =
      " says, 'Captain, running the warp drive with bad crystals can destroy the ship.";
  const double calm =
      FirstSeedWhere(20000, 24, [](const std::vector<float>& r) { return r[0] <= 0.9f; });
  const double warp =
      FirstSeedWhere(20000, 24, [](const std::vector<float>& r) { return r[0] > 0.9f; });
  // The first draw close to either side of the chance's edge.
  const double warpEdge = FirstSeedWhere(
      20000, 24, [](const std::vector<float>& r) { return r[0] > 0.9f && r[0] <= 0.905f; });
  const double calmEdge = FirstSeedWhere(
      20000, 24, [](const std::vector<float>& r) { return r[0] > 0.895f && r[0] <= 0.9f; });
  // 0.9 itself is one of the generator's draws: the 142nd after this seed.
  const double exact = std::bit_cast<double>(std::uint64_t{0x5131} << 32);
  constexpr int kExactSkip = 141;
  ASSERT_EQ(DrawsAfterSeed(exact, kExactSkip + 1)[kExactSkip], 0.9f);
  const struct {
    const char* name;
    float speed;
    float crystals;
    double seed;
    const char* keys;
    bool asked;
    bool moved;
    bool warped;
    int skip = 0;  // draws after the seed, before the move
  } kCases[] = {
      {"yes", 2, 0, calm, "y\r", true, true, false},
      {"empty answer", 2, 0, calm, "\r", true, false, false},
      {"no", 2, 0, calm, "n\r", true, false, false},
      {"yes, then the time warp draw", 2, 0, warp, "Y\r", true, false, true},
      {"warp 1", 1, 0, warp, "", false, true, false},
      {"a draw just above 0.9 warps", 2, 0, warpEdge, "y\r", true, false, true},
      {"a draw just below 0.9 moves", 2, 0, calmEdge, "y\r", true, true, false},
      {"a draw of 0.9 moves", 2, 0, exact, "y\r", true, true, false, kExactSkip},
      {"good crystals never warp", 2, 1, warp, "", false, true, false},
  };
  static float speed = 0;
  static float crystals = 0;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    speed = c.speed;
    crystals = c.crystals;
    MoveRun run(
        "M M 1 0",
        [] {
          G.CRYSTALS = crystals;
          G.SPEED = speed;
        },
        c.seed, c.keys, c.skip);
    EXPECT_EQ(run.Shown("Spock"), c.asked);
    EXPECT_EQ(run.Shown(kWarning), c.asked);
    EXPECT_EQ(run.Shown("Spock reports, 'We seem to be in a time-warp, Captain.'"), c.warped);
    EXPECT_EQ(G.EX, c.moved ? 5 : 4);
    EXPECT_EQ(G.SDATE, c.moved ? 5123 + 0.1f / (c.speed * c.speed) : 5123);
    if (c.asked && !c.moved && c.keys[0] == '\r') {
      // The answer marker is typed in black; the refused move ends there.
      const int row = run.RowOf("Should we proceed ?'?");
      ASSERT_NE(row, 0);
      EXPECT_EQ(run.fe.At(row, 1).foreground, kColorSet.RED);
      EXPECT_EQ(run.fe.At(row, 21).foreground, kColorSet.BLACK);
    }
  }
}

// The reactor drains when the warp factor squared exceeds 60 plus 36 times the
// second draw: always at warp 10, at warp 8 for a draw below 1/9.
TEST(MoveCommand, TheReactorDrainsAtHighWarp) {
  const struct {
    const char* name;
    float speed;
    bool (*fits)(const std::vector<float>&);
    bool drained;
  } kCases[] = {
      {"warp 10", 10, [](const std::vector<float>&) { return true; }, true},
      {"warp 8, a draw just below 1/9", 8,
       [](const std::vector<float>& r) { return r[1] > 0.1085f && 64 > 36 * r[1] + 60; }, true},
      {"warp 8, a draw just above 1/9", 8,
       [](const std::vector<float>& r) { return r[1] < 0.114f && !(64 > 36 * r[1] + 60); }, false},
      // A warp factor whose square is exactly the edge.
      {"warp factor squared on the edge", 0,
       [](const std::vector<float>& r) {
         const float edge = 36 * r[1] + 60;
         const float speed = std::sqrt(edge);
         return speed * speed == edge;
       },
       false},
  };
  static float speed = 0;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const double seed = FirstSeedWhere(20000, 24, c.fits);
    speed = c.speed;
    if (speed == 0) speed = std::sqrt(36 * DrawsAfterSeed(seed, 2)[1] + 60);
    MoveRun run(
        "M M 1 0", [] { G.SPEED = speed; }, seed);
    EXPECT_EQ(G.SPEED, c.drained ? 1 : speed);
    EXPECT_EQ(G.EX, c.drained ? 4 : 5);
    if (c.drained) {
      EXPECT_EQ(G.ENERGY, 500);
      EXPECT_EQ(G.SDATE, 5123);
      ExpectLineIn(run, "Spock reports, 'The antimatter reactor seems to be drained.'",
                   kColorSet.BLUE);
    } else {
      EXPECT_FALSE(run.Shown("Spock reports, 'We seem to be in a time-warp, Captain.'"));
    }
  }
}

// Typed at the prompt, in small letters: the command loop hands the move over
// and ends the turn with its redraw.
TEST(MoveCommand, TypedAtThePrompt) {
  HeadlessFrontEnd fe;
  fe.Type("m a 7 3\r");
  RunGame(fe, [] {
    move_check::ArrangeShip();
    G.SEC(G.EX, G.EY) = "E";
    COMMANDLOOP();
  });
  EXPECT_EQ(G.EX, 7);
  EXPECT_EQ(G.EY, 3);
  EXPECT_EQ(G.SEC(4, 2), ".");
  EXPECT_EQ(G.SEC(7, 3), "E");
  EXPECT_TRUE(fe.Errors().empty());
}

}  // namespace
