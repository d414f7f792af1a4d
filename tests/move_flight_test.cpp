// The move's flight: emergency stops, collisions with their throw and damage,
// black holes, wrecks and the sector map's border.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "move_check.h"
#include "seeded_draws.h"

namespace {

using move_check::MoveRun;
using move_check::WarpTwoCost;

// The ship at (1, 5) of quadrant (3, 5), `gObstacle` at (6, 5).
std::string gObstacle;
void ObstacleAhead() {
  G.EX = 1;
  G.EY = 5;
  G.SEC(6, 5) = gObstacle;
}

TEST(MoveFlight, EmergencyStopOneSectorShortNamesTheObstacle) {
  const struct {
    std::string code;
    const char* name;
  } kCases[] = {
      {move_check::kStar, "star "},
      {"K", "Klingon "},
      {"C", "Klingon Commander "},
      {"S", "Klingon Super Commander "},
      {move_check::kBerserker, "Doomsday Machine "},
      {"P", "planet "},
      {"B", "Star Base  "},
      {"R", "Romulan "},
      {" ", "Black Hole "},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    gObstacle = c.code;
    MoveRun run("M A 9 5", [] {
      ObstacleAhead();
      G.CONDITION = -1;  // a stop does not undock
    });
    EXPECT_EQ(G.EX, 5);
    EXPECT_EQ(G.EY, 5);
    EXPECT_EQ(G.SEC(1, 5), ".");
    EXPECT_EQ(G.SEC(6, 5), c.code);
    EXPECT_EQ(G.CONDITION, -1);
    EXPECT_EQ(G.ENERGY, 20000);  // refilled by the redraw while docked
    EXPECT_EQ(G.SDATE, 5123 + 0.4f / 4);
    const int row = run.RowOf("Sulu exclaims, ' Emergency stop activated, Captain !'");
    ASSERT_NE(row, 0);
    EXPECT_EQ(run.fe.At(row, 1).foreground, kColorSet.RED);
    EXPECT_EQ(TrimmedLine(run.fe.LastScreen(), row + 1),
              std::string("We were about to collide with the ") + c.name + "at  6, 5.");
    EXPECT_EQ(run.fe.Tones(), 0);
    EXPECT_TRUE(run.fe.Errors().empty());
  }
  MoveRun undocked("M A 9 5", [] { ObstacleAhead(); });
  EXPECT_EQ(G.ENERGY, 20000 - WarpTwoCost(0.4f));
  MoveRun underFire("M A 9 5", [] {
    ObstacleAhead();
    G.CONDITION = -1;
    G.KLINGS = 1;
    G.ENEMY = 1;
  });
  EXPECT_EQ(G.CONDITION, 3);
}

// A ship on half a row (after a manual move with decimals) stopped by a star
// in the next column stops in its own column on the course's rounded row, and
// pays for that half sector. It kept its half row and paid nothing.
TEST(MoveFlight, EmergencyStopInTheShipsOwnColumnRoundsTheRowAndPays) {
  const struct {
    float row;
    float starRow;  // where the course from the row to (9, 5) crosses column 2
  } kCases[] = {{5.5f, 5}, {6.5f, 6}};
  static float shipRow = 0, starRow = 0;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.row);
    shipRow = c.row;
    starRow = c.starRow;
    MoveRun run("M A 9 5", [] {
      G.EX = 1;
      G.EY = shipRow;
      G.SEC(2, starRow) = move_check::kStar;
    });
    EXPECT_EQ(G.EX, 1);
    EXPECT_EQ(G.EY, 6);  // the nearest whole row, an exact half to the even one
    EXPECT_EQ(G.SEC(1, 6), "E");
    EXPECT_EQ(G.ENERGY, 20000 - WarpTwoCost(0.05f));
    EXPECT_EQ(G.SDATE, 5123 + 0.05f / 4);
    EXPECT_NE(run.RowOf("We were about to collide with the star at  2, " +
                        std::to_string(static_cast<int>(c.starRow)) + "."),
              0);
    EXPECT_TRUE(run.fe.Errors().empty());
  }
}

// A course that keeps its column tests only the sector next to the ship on
// its way and then the target.
TEST(MoveFlight, AutomaticCourseAlongAColumn) {
  const struct {
    const char* name;
    std::vector<float> starRows;  // stars in column 1
    float stopRow;
    const char* report;
  } kCases[] = {
      {"passes over a star", {5}, 8, nullptr},
      // The stop was put in the column beside the ship, here the border.
      {"star next to the ship", {3}, 2, "We were about to collide with the star at  1, 3."},
      // The walk does not see the target; the stop must not land on a star.
      {"stars on and before the target",
       {7, 8},
       6,
       "We were about to collide with the star at  1, 8."},
  };
  static const std::vector<float>* rows = nullptr;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    rows = &c.starRows;
    MoveRun run("M A 1 8", [] {
      G.EX = 1;
      G.EY = 2;
      for (float y : *rows) G.SEC(1, y) = move_check::kStar;
    });
    EXPECT_EQ(G.EX, 1);
    EXPECT_EQ(G.EY, c.stopRow);
    EXPECT_EQ(G.SEC(1, c.stopRow), "E");
    for (float y : c.starRows) EXPECT_EQ(G.SEC(1, y), move_check::kStar);
    if (c.report != nullptr) {
      EXPECT_NE(run.RowOf(c.report), 0);
    }
    EXPECT_TRUE(move_check::BorderIntact());
    EXPECT_TRUE(run.fe.Errors().empty());
  }
}

// Draws of a manual move into the star at (6, 5) from (1, 5) at warp 2: the
// time-warp chance, the reactor, the wreck test, then the throw.
struct Throw {
  float x = 0;
  float y = 0;
  std::size_t next = 0;  // the first draw after the throw
};
Throw ThrowOf(const std::vector<float>& r) {
  Throw t;
  std::size_t i = 3;
  for (;;) {
    t.x = std::floor(8 * r[i] + 1);
    t.y = std::floor(8 * r[i + 1] + 1);
    i += 2;
    if (!(t.x == 6 && t.y == 5)) break;
  }
  t.next = i;
  return t;
}

TEST(MoveFlight, CollisionThrowsTheShipAndDamagesDevices) {
  static float shields = 0;
  static float torpedoes = 0;
  // The device states after the collision.
  struct States {
    float computer, phasors, torpedoes, shields, life, crystals;
  };
  // `i` is the first draw after the throw, `row` the row of the throw.
  using Expect = void (*)(const MoveRun& run, int row, const std::vector<float>& r, std::size_t i);
  const struct {
    const char* name;
    float shields;
    bool (*fits)(const std::vector<float>&);
    const char* damage;  // the row below the throw
    States after;
    Expect expect;         // repair times and the rest of the screen
    float torpedoes = 20;  // before the collision
  } kCases[] = {
      // Damaged shields: every test passes.
      {"shields damaged",
       -1,
       [](const std::vector<float>& r) { return r[ThrowOf(r).next] > 0; },
       "Computer Damaged All Weapons Damaged Shields Damaged Life support damaged",
       {0, 0, -20, -1, 0, 0},
       [](const MoveRun& run, int row, const std::vector<float>& r, std::size_t i) {
         EXPECT_EQ(TrimmedLine(run.fe.LastScreen(), row + 2), "Crystals deterioriating");
         EXPECT_EQ(G.DLEN(6), r[i + 1] * 2);
         EXPECT_EQ(G.DLEN(4), r[i + 3] * 2);
         EXPECT_EQ(G.DLEN(3), r[i + 3] * 2 * r[i + 4]);
         EXPECT_EQ(G.DLEN(2), r[i + 6] * 2);
         EXPECT_EQ(G.DLEN(7), r[i + 8] * 2);
         EXPECT_EQ(G.DLEN(8), 20 * (1 - r[i + 10]) / 2);
       }},
      // Tubes damaged before stay damaged: the count keeps its sign.
      {"shields damaged, tubes damaged before",
       -1,
       [](const std::vector<float>& r) { return r[ThrowOf(r).next] > 0; },
       "Computer Damaged All Weapons Damaged Shields Damaged Life support damaged",
       {0, 0, -20, -1, 0, 0},
       [](const MoveRun&, int, const std::vector<float>&, std::size_t) {},
       -20},
      // Raised shields: test 3 passes, and with the shields now damaged
      // life support and crystals follow.
      {"shields up",
       1,
       [](const std::vector<float>& r) {
         const std::size_t i = ThrowOf(r).next;
         return r[i] <= 0.5f && r[i + 2] > 0.75f;
       },
       "Shields Damaged Life support damaged Crystals deterioriating",
       {1, 1, 20, -1, 0, 0},
       [](const MoveRun& run, int row, const std::vector<float>& r, std::size_t i) {
         EXPECT_EQ(run.RowOf("U.S.S. ENTERPRISE collides with star at  6, 5."), row - 1);
         EXPECT_EQ(G.DLEN(2), r[i + 3] * 2);
         EXPECT_EQ(G.DLEN(7), r[i + 5] * 2);
         EXPECT_EQ(G.DLEN(8), 20 * (1 - r[i + 7]) / 2);
       }},
      // Raised shields: a first draw above 1/2 damages the computer for a
      // second draw times the warp factor; the shields hold (draw 4 up to 3/4),
      // and the rest cannot pass while they are up.
      {"shields up, computer hit",
       1,
       [](const std::vector<float>& r) {
         const std::size_t i = ThrowOf(r).next;
         return r[i] > 0.5f && r[i] <= 0.75f && r[i + 3] <= 0.75f;
       },
       "Computer Damaged",
       {0, 1, 20, 1, 1, 1},
       [](const MoveRun&, int, const std::vector<float>& r, std::size_t i) {
         EXPECT_EQ(G.DLEN(6), r[i + 1] * 2);
         for (float device : {1, 2, 3, 4, 5, 7, 8}) EXPECT_EQ(G.DLEN(device), 0) << device;
       }},
      // Raised shields: the computer's draw just either side of one half.
      {"shields up, computer hit just above one half",
       1,
       [](const std::vector<float>& r) {
         const std::size_t i = ThrowOf(r).next;
         return r[i] > 0.5f && r[i] <= 0.51f && r[i + 3] <= 0.75f;
       },
       "Computer Damaged",
       {0, 1, 20, 1, 1, 1},
       [](const MoveRun&, int, const std::vector<float>& r, std::size_t i) {
         EXPECT_EQ(G.DLEN(6), r[i + 1] * 2);
       }},
      {"shields up, computer spared just below one half",
       1,
       [](const std::vector<float>& r) {
         const std::size_t i = ThrowOf(r).next;
         return r[i] > 0.49f && r[i] <= 0.5f && r[i + 2] <= 0.75f;
       },
       "",
       {1, 1, 20, 1, 1, 1},
       [](const MoveRun&, int, const std::vector<float>&, std::size_t) {
         for (float device = 1; device <= 8; device++) EXPECT_EQ(G.DLEN(device), 0) << device;
       }},
      // Lowered shields: the computer always goes, the weapons for a draw
      // above 1/2, the shields above 1/4, life support and crystals never.
      {"shields down, weapons and shields hit",
       0,
       [](const std::vector<float>& r) {
         const std::size_t i = ThrowOf(r).next;
         return r[i + 2] > 0.5f && r[i + 2] <= 0.75f && r[i + 5] > 0.25f && r[i + 5] <= 0.5f &&
                r[i + 7] > 0.5f && r[i + 8] > 0.5f;
       },
       "Computer Damaged All Weapons Damaged Shields Damaged",
       {0, 0, -20, 0, 1, 1},
       [](const MoveRun&, int, const std::vector<float>& r, std::size_t i) {
         EXPECT_EQ(G.DLEN(6), r[i + 1] * 2);
         EXPECT_EQ(G.DLEN(4), r[i + 3] * 2);
         EXPECT_EQ(G.DLEN(3), r[i + 3] * 2 * r[i + 4]);
         EXPECT_EQ(G.DLEN(2), r[i + 6] * 2);
         EXPECT_EQ(G.DLEN(7), 0);
         EXPECT_EQ(G.DLEN(8), 0);
       }},
      {"shields down, weapons and shields spared just below their edges",
       0,
       [](const std::vector<float>& r) {
         const std::size_t i = ThrowOf(r).next;
         return r[i] <= 0.25f && r[i + 2] > 0.34f && r[i + 2] <= 0.5f && r[i + 3] > 0.17f &&
                r[i + 3] <= 0.25f;
       },
       "Computer Damaged",
       {0, 1, 20, 0, 1, 1},
       [](const MoveRun&, int, const std::vector<float>& r, std::size_t i) {
         EXPECT_EQ(G.DLEN(6), r[i + 1] * 2);
         for (float device : {1, 2, 3, 4, 5, 7, 8}) EXPECT_EQ(G.DLEN(device), 0) << device;
       }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const double seed = FirstSeedWhere(20000, 24, c.fits);
    const std::vector<float> r = DrawsAfterSeed(seed, 24);
    const Throw t = ThrowOf(r);
    shields = c.shields;
    torpedoes = c.torpedoes;
    gObstacle = move_check::kStar;
    MoveRun run(
        "M M 8 0",
        [] {
          ObstacleAhead();
          G.SHIELDS = shields;
          G.TORPEDOES = torpedoes;
          G.KLINGS = 1;
          G.ENEMY = 1;
        },
        seed);
    EXPECT_EQ(run.fe.Tones(), 1);
    // The pause after the collision report.
    EXPECT_GE(run.fe.Elapsed(), 3.0);
    EXPECT_LT(run.fe.Elapsed(), 3.5);
    EXPECT_EQ(G.EX, t.x);
    EXPECT_EQ(G.EY, t.y);
    EXPECT_EQ(G.SEC(1, 5), t.x == 1 && t.y == 5 ? "E" : ".");
    EXPECT_EQ(G.CONDITION, 3);
    const double dx = static_cast<double>(1 - t.x);
    const double dy = static_cast<double>(5 - t.y);
    const float d = static_cast<float>(std::sqrt(dx * dx + dy * dy) / 10.0);
    EXPECT_EQ(G.SDATE, 5123 + d / 4);
    // Shields −1 enter the charge with a factor of −0.05: the throw adds energy.
    if (c.shields < 0) {
      EXPECT_EQ(G.ENERGY, 20000 - static_cast<float>(8.0 * static_cast<double>(d) * -0.05));
    } else if (c.shields == 0) {
      EXPECT_EQ(G.ENERGY, 20000 - static_cast<float>(8.0 * static_cast<double>(d)));
    } else {
      EXPECT_EQ(G.ENERGY, 20000 - WarpTwoCost(d));
    }
    char thrown[80];
    std::snprintf(thrown, sizeof thrown,
                  "U.S.S. ENTERPRISE thrown by force of collision to  %d , %d .",
                  static_cast<int>(t.x), static_cast<int>(t.y));
    const int row = run.RowOf(thrown);
    ASSERT_NE(row, 0);
    EXPECT_EQ(TrimmedLine(run.fe.LastScreen(), row + 1), c.damage);
    EXPECT_EQ(G.COMPUTER, c.after.computer);
    EXPECT_EQ(G.PHASORS, c.after.phasors);
    EXPECT_EQ(G.TORPEDOES, c.after.torpedoes);
    EXPECT_EQ(G.SHIELDS, c.after.shields);
    EXPECT_EQ(G.LIFE, c.after.life);
    EXPECT_EQ(G.CRYSTALS, c.after.crystals);
    c.expect(run, row, r, t.next);
    // The damage line is closed: what comes next starts a line of its own.
    EXPECT_EQ(run.fe.LastScreen().cursorColumn, 1);
    EXPECT_TRUE(run.fe.Errors().empty());
  }
}

// The clock jumps once the move has read its course, after the computer was
// found working, so that a tick falls due on the way.
class TickOnceTheCourseIsRead final : public RelayFrontEnd {
 public:
  using RelayFrontEnd::RelayFrontEnd;
  double Monotonic() override { return RelayFrontEnd::Monotonic() + (G.C == "9 5" ? 5000.0 : 0.0); }
};

// The obstacle is met with the computer as it is then: damaged by a tick's
// volley on the way, it stops nothing, and the ship collides.
TEST(MoveFlight, ComputerDamagedByATickOnTheWayCollides) {
  // The console looks at the clock only every so many steps: the move is made
  // after ..., 2, 1, 0 steps until one look falls on the way. Each step fewer
  // brings the looks one step later, so the first found is the first look once
  // the course is read, well before the obstacle is met.
  static int lead;
  static bool onTheWay;
  for (lead = 127; lead >= 0; --lead) {
    HeadlessFrontEnd fe;
    TickOnceTheCourseIsRead relay(fe);
    RecordingFrontEnd recording(relay);
    RunGame(recording, [] {
      move_check::ArrangeShip();
      gObstacle = move_check::kStar;
      ObstacleAhead();
      G.SEC(G.EX, G.EY) = "E";
      G.SHIELDS = 0;  // so the hit damages the computer
      G.SEC(3, 8) = "K";
      G.STRENGTH(3, 8) = 1000;
      onTheWay = false;
      SetTimerHandler(1000, [] {
        onTheWay = G.EX == 1 && G.ENERGY == 20000;  // the ship not moved yet
        KATTACKS();
      });
      EnableTimerEvent();
      for (int i = 0; i < lead; ++i) PollEvents();
      G.C = "M A 9 5";
      MOVE();
    });
    if (!onTheWay) continue;
    bool collided = false;
    bool stopped = false;
    for (const Screen& screen : recording.Screens()) {
      for (int row = 21; row <= 24; ++row) {
        const std::string line = TrimmedLine(screen, row);
        collided = collided || line.find("'We're all going to die ! Collision !'") != line.npos;
        stopped = stopped || line.find("' Emergency stop activated, Captain !'") != line.npos;
      }
    }
    EXPECT_TRUE(collided);
    EXPECT_FALSE(stopped);
    EXPECT_EQ(G.COMPUTER, 0);
    EXPECT_EQ(fe.Tones(), 1);
    EXPECT_TRUE(fe.Errors().empty());
    return;
  }
  FAIL() << "no tick came on the way";
}

// A black hole swallows the ship four times in five, else throws it into a
// time warp; at warp 7 and more a collision may wreck the ship. Either way
// the ship keeps its sector and pays nothing. A ship not wrecked is thrown.
TEST(MoveFlight, BlackHoleAndWreck) {
  const struct {
    const char* name;
    std::string obstacle;
    float speed;
    bool (*fits)(const std::vector<float>&);
    bool gameOver;
    bool thrown;
  } kCases[] = {
      {"black hole, lost", " ", 2, [](const std::vector<float>& r) { return r[2] > 0.2f; }, true,
       false},
      {"black hole, time warp", " ", 2, [](const std::vector<float>& r) { return r[2] <= 0.2f; },
       false, false},
      {"black hole, lost just above 0.2", " ", 2,
       [](const std::vector<float>& r) { return r[2] > 0.2f && r[2] <= 0.21f; }, true, false},
      {"black hole, time warp just below 0.2", " ", 2,
       [](const std::vector<float>& r) { return r[2] > 0.19f && r[2] <= 0.2f; }, false, false},
      {"wrecked at warp 7", move_check::kStar, 7,
       [](const std::vector<float>& r) { return r[2] * 7 > 6; }, true, false},
      // A warp factor of 6 over the draw: their product is exactly 6.
      {"spared at a product of 6", move_check::kStar, 0,
       [](const std::vector<float>& r) {
         return r[2] > 0.8f && r[2] < 0.85f && 6 / r[2] * r[2] == 6;
       },
       false, true},
  };
  static float speed = 0;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    gObstacle = c.obstacle;
    speed = c.speed;
    const double seed = FirstSeedWhere(20000, 24, c.fits);
    if (c.speed == 0) speed = 6 / DrawsAfterSeed(seed, 3)[2];
    MoveRun run(
        "M M 8 0",
        [] {
          ObstacleAhead();
          G.SPEED = speed;
        },
        seed, "y\r");
    EXPECT_EQ(run.fe.Tones(), 1);
    EXPECT_EQ(G.ENDOFGAME, c.gameOver ? 1 : 0);
    if (c.thrown) {
      const Throw t = ThrowOf(DrawsAfterSeed(seed, 24));
      EXPECT_EQ(G.EX, t.x);
      EXPECT_EQ(G.EY, t.y);
      continue;
    }
    if (!c.gameOver) {
      // The time warp is called with the three lines standing, and moves
      // only the clock.
      EXPECT_TRUE(run.Shown("Sulu screams, 'We're all going to die ! Collision !'"));
      EXPECT_TRUE(run.Shown("U.S.S. ENTERPRISE collides with Black Hole at  6, 5."));
      EXPECT_TRUE(run.Shown("The U.S.S. ENTERPRISE was sucked down a Black Hole."));
      EXPECT_TRUE(run.Shown("Spock reports, 'We seem to be in a time-warp, Captain.'"));
    } else {
      EXPECT_EQ(G.SDATE, 5123);
    }
    EXPECT_EQ(G.EX, 1);
    EXPECT_EQ(G.EY, 5);
    EXPECT_EQ(G.ENERGY, 20000);
    EXPECT_TRUE(run.fe.Errors().empty());
  }
}

// A manual course may end on the sector map's border, which the ship meets
// like an obstacle without a name; no move reads or writes beyond the map.
TEST(MoveFlight, ManualCourseIntoTheBorderCollides) {
  const struct {
    const char* line;
    float ex, ey;
    const char* report;
  } kCases[] = {
      {"M M -4 0", 4, 2, "U.S.S. ENTERPRISE collides with at  0, 2."},
      {"M M 0 -2", 4, 2, "U.S.S. ENTERPRISE collides with at  4, 0."},
      {"M M 0 0 4 0", 5, 5, "U.S.S. ENTERPRISE collides with at  10, 6."},
      {"M M 5.6 0", 4, 2, "U.S.S. ENTERPRISE collides with at  10, 2."},
      // Column -1 is column 10 of the quadrant to the left.
      {"M M -5 0", 4, 2, "U.S.S. ENTERPRISE collides with at  10, 3."},
  };
  static const float* start = nullptr;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    start = &c.ex;
    MoveRun run(c.line, [] {
      G.EX = start[0];
      G.EY = start[1];
    });
    EXPECT_NE(run.RowOf(c.report), 0);
    EXPECT_EQ(run.fe.Tones(), 1);
    EXPECT_GE(G.EX, 1);
    EXPECT_LE(G.EX, 8);
    EXPECT_GE(G.EY, 1);
    EXPECT_LE(G.EY, 8);
    EXPECT_EQ(G.SEC(G.EX, G.EY), "E");
    EXPECT_TRUE(move_check::BorderIntact());
    EXPECT_TRUE(run.fe.Errors().empty());
  }
}

// The walk looks for obstacles on the map's first and last rows as well.
TEST(MoveFlight, WalkMeetsObstaclesOnTheEdgeRows) {
  static float row = 0;
  for (float r : {1.0f, 9.0f}) {
    SCOPED_TRACE(r);
    row = r;
    MoveRun run("M M 6 0", [] {
      G.EX = 2;
      G.EY = row;
      G.SEC(5, row) = move_check::kStar;
    });
    EXPECT_NE(run.RowOf("U.S.S. ENTERPRISE collides with star at  5, " +
                        std::to_string(static_cast<int>(r)) + "."),
              0);
    EXPECT_EQ(run.fe.Tones(), 1);
  }
}

}  // namespace

// Courses past the map's border, arrival sectors of 10 and fractional sectors
// read or wrote beyond the sector map and left the ship's letter in its
// border. A long run of random moves over a littered map must do none of it.
int gStrayMoves = 0;
void RandomMoves() {
  move_check::ArrangeShip();
  std::mt19937 pick(11);
  std::uniform_int_distribution<int> digit(1, 9), shift(-15, 15), cell(0, 12);
  const std::string kCodes[] = {".", ".", ".", ".", ".", ".", ".", ".", "K", " ", move_check::kStar,
                                "B", "P"};
  auto number = [&](bool fraction) {
    const std::string whole = std::to_string(shift(pick));
    return fraction ? whole + "." + std::to_string(digit(pick)) : whole;
  };
  for (int k = 0; k < 1000; ++k) {
    if (k % 10 == 0) {
      for (float x = 1; x <= 9; x++) {
        for (float y = 1; y <= 9; y++) G.SEC(x, y) = kCodes[cell(pick)];
      }
      G.SEC(G.EX, G.EY) = "E";
    }
    G.ENERGY = 1e9f;
    G.ENDOFGAME = 0;
    G.COMPUTER = 1;
    std::string line;
    const bool fraction = k % 3 == 0;
    switch (k % 4) {
      case 0:
        line = "M M " + number(fraction) + " " + number(fraction);
        break;
      case 1:
        line = "M M " + number(fraction) + " " + number(fraction) + " " + number(fraction) + " " +
               number(fraction);
        break;
      case 2:
        line = "M A " + std::to_string(digit(pick)) + " " + std::to_string(digit(pick));
        break;
      default:
        line = "M A " + std::to_string(digit(pick)) + " " + std::to_string(digit(pick)) + " " +
               std::to_string(digit(pick)) + " " + std::to_string(digit(pick));
    }
    G.C = line;
    MOVE();
    int letters = 0;
    for (float x = 1; x <= 9; x++) {
      for (float y = 1; y <= 9; y++) letters += G.SEC(x, y) == "E";
    }
    const bool lost = G.ENDOFGAME == 1;
    if (!move_check::BorderIntact() || G.EX < 1 || G.EX > 9 || G.EY < 1 || G.EY > 9 ||
        (!lost && (letters != 1 || G.SEC(G.EX, G.EY) != "E"))) {
      if (++gStrayMoves <= 5) ADD_FAILURE() << "move " << k << ": " << line;
    }
  }
}

TEST(MoveFlight, NoMoveReachesBeyondTheMap) {
  HeadlessFrontEnd fe;
  for (int i = 0; i < 200; ++i) fe.Type("y\r");  // the play-again answers
  gStrayMoves = 0;
  RunGame(fe, &RandomMoves);
  EXPECT_EQ(gStrayMoves, 0);
  EXPECT_TRUE(fe.Errors().empty());
}
