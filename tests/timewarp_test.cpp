// The time warp: the jump, the quadrants restored by a jump into the past, the
// reports and the new clock.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "display_check.h"
#include "game_fixture.h"
#include "seeded_draws.h"

namespace {

constexpr float kNow = 5100;

// The regular ships that the quadrant codes hold, and their star bases.
float ShipsInGalaxy() {
  float ships = 0;
  for (float x = 1; x <= 9; x++) {
    for (float y = 1; y <= 9; y++) ships += TextToNumber(LeftText(G.HGAL(x, y), 1));
  }
  return ships;
}

float BasesInGalaxy() {
  float bases = 0;
  for (float x = 1; x <= 9; x++) {
    for (float y = 1; y <= 9; y++) bases += FindText(G.HGAL(x, y), "B") > 0 ? 1 : 0;
  }
  return bases;
}

// A galaxy never charted beyond a few quadrants, each created with one ship:
//   (1, 1) charted at 5090; created with 5 ships and a base, 3 ships and the
//          base destroyed since;
//   (2, 2) a base quadrant known from the start, never visited;
//   (3, 3) charted at 4000 after 2 of its 3 ships were destroyed;
//   (4, 4) its base destroyed by the enemy while the ship was away (stamp 0);
//   (3, 5) the ship's quadrant, 2 of its 3 ships destroyed.
void ArrangeGalaxy(float startDate) {
  for (float x = 1; x <= 9; x++) {
    for (float y = 1; y <= 9; y++) {
      G.OGAL(x, y) = "102";
      G.HGAL(x, y) = "102";
      G.CGAL(x, y) = startDate;
    }
  }
  auto quadrant = [](float x, float y, const char* created, const char* now, const char* chart,
                     float stamp) {
    G.OGAL(x, y) = created;
    G.HGAL(x, y) = now;
    G.GAL(x, y) = chart;
    G.CGAL(x, y) = stamp;
  };
  quadrant(1, 1, "5B2", "203", "203", 5090);
  quadrant(2, 2, "4B1", "4B1", "-B-", startDate);
  quadrant(3, 3, "300", "100", "100", 4000);
  quadrant(4, 4, "1B1", "101", "101", 0);
  quadrant(3, 5, "302", "102", "102", kNow);
  G.IDATE = startDate;
  G.SDATE = kNow;
  G.ODATE = kNow;
  G.KLINGONS = ShipsInGalaxy();
  G.OKLINGONS = 100;
  G.BASES = BasesInGalaxy();
  G.KLINGS = 1;
  G.SEC(6, 6) = "K";
  G.STRENGTH(6, 6) = 1000;
}

double gSeed = 0.0;
float gStartDate = 0.0f;
void (*gArrange)() = nullptr;

HeadlessFrontEnd Warp(double seed, float startDate, void (*arrange)() = nullptr) {
  gSeed = seed;
  gStartDate = startDate;
  gArrange = arrange;
  HeadlessFrontEnd fe;
  RunGame(fe, [] {
    SetUpShip();
    SetTextWindow(21, 24);
    SetTimerHandler(1000, [] {});
    ArrangeGalaxy(gStartDate);
    if (gArrange != nullptr) gArrange();
    SeedRandom(gSeed);
    TIMEWARP();
  });
  EXPECT_TRUE(fe.Errors().empty());
  return fe;
}

const char kBackwards[] = "Spock reports, 'Our Stellar Chronometer is running backwards !'";
// Too long for one line after the officer's name, which stays on the line above.
const char kForwards[] =
    " reports, 'Our Stellar Chronometer is running foward at an incredible rate !'";
const char kWentIn[] = "'We went into the timewarp at Stardate  5100 .'";

// Seeds: 20 jumps 123.6 into the past (below the start stardate 5000), 5 jumps
// 48.9 into the past, 1 jumps 114.7 into the future. The direction draws of
// 524 (0.5002, 57.5 into the past) and 289 (0.4983, 15.4 into the future) lie
// just either side of one half.
TEST(Timewarp, JumpRestoresTheQuadrantsChartedAfterTheNewStardate) {
  const struct Case {
    const char* name;
    double seed;
    float startDate;
    bool past;
    const char* stopped;
    const char* report;
    bool startQuadrantsRestored;
  } kCases[] = {
      {"far into the past", 20, 5000, true, "4976.361", kBackwards, true},
      {"into the past", 5, 5000, true, "5051.141", kBackwards, false},
      {"into the future", 1, 5000, false, "5214.731", kForwards, false},
      {"into the past, drawn just above one half", 524, 5000, true, "5042.508", kBackwards, false},
      {"into the future, drawn just below one half", 289, 5000, false, "5115.401", kForwards,
       false},
      {"no time passed since the start", 20, kNow, false, "5100",
       "Spock reports, 'We seem to be in a time-warp, Captain.'", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::vector<float> r = DrawsAfterSeed(c.seed, 2);
    ASSERT_EQ(r[1] > 0.5f, c.past || c.startDate == kNow);
    HeadlessFrontEnd fe = Warp(c.seed, c.startDate);

    const float stopped = TextToNumber(c.stopped);
    const std::string stoppedLine =
        std::string("Sulu says, 'We seemed to have stopped at Stardate  ") + c.stopped + " .'";
    EXPECT_EQ(TrimmedLine(fe.LastScreen(), 21), c.report);
    EXPECT_EQ(TrimmedLine(fe.LastScreen(), 22), stoppedLine);
    EXPECT_EQ(TrimmedLine(fe.LastScreen(), 23), kWentIn);
    // The ten-second pause before the stardates are told.
    EXPECT_GE(fe.Elapsed(), 10.0);
    EXPECT_LT(fe.Elapsed(), 10.5);
    EXPECT_EQ(NumberToText(G.SDATE), " " + std::string(c.stopped));
    EXPECT_EQ(G.ODATE, G.SDATE);
    EXPECT_NEAR(G.SDATE, stopped, 0.001f);
    EXPECT_NE(TrimmedLine(fe.LastScreen(), 14).find(std::string("STARDATE :  ") + c.stopped),
              std::string::npos);

    const struct {
      float x, y;
      const char* chart;  // after the warp
      const char* code;
      bool restored;
    } kQuadrants[] = {
        {1, 1, c.past ? "5B2" : "203", c.past ? "5B2" : "203", c.past},
        {3, 5, c.past ? "302" : "102", c.past ? "302" : "102", c.past},
        {2, 2, c.startQuadrantsRestored ? "4B1" : "-B-", "4B1", c.startQuadrantsRestored},
        {9, 9, c.startQuadrantsRestored ? "102" : "---", "102", c.startQuadrantsRestored},
        {3, 3, "100", "100", false},
        {4, 4, "101", "101", false},  // the enemy's destruction stays
    };
    for (const auto& q : kQuadrants) {
      SCOPED_TRACE(std::to_string(q.x) + "," + std::to_string(q.y));
      EXPECT_EQ(G.GAL(q.x, q.y), q.chart);
      EXPECT_EQ(G.HGAL(q.x, q.y), q.code);
      if (q.restored) {
        EXPECT_EQ(G.CGAL(q.x, q.y), G.SDATE);
      }
    }

    // The ships restored count again, each once: a quadrant never charted
    // keeps its ships and adds none. A base shown again is not counted again.
    EXPECT_EQ(G.KLINGONS, ShipsInGalaxy());
    EXPECT_EQ(G.KLINGONS, c.past ? 90 : 85);
    EXPECT_EQ(BasesInGalaxy(), c.past ? 2 : 1);
    EXPECT_EQ(G.BASES, 1);
    EXPECT_EQ(G.OKLINGONS, 100);
    // The ship's own sector map keeps what it holds.
    EXPECT_EQ(G.KLINGS, 1);
    EXPECT_EQ(G.SEC(6, 6), "K");
  }
}

// Only a stamp later than the new stardate is restored, not one equal to it.
TEST(Timewarp, QuadrantStampedAtTheNewStardateIsLeftAlone) {
  // Seed 5 jumps into the past from 5100 with the start at 5000.
  static float warpDate = 0;
  const std::vector<float> r = DrawsAfterSeed(5, 2);
  ASSERT_GT(r[1], 0.5f);
  warpDate = kNow - static_cast<float>(static_cast<double>(r[0]) * 1.5 * 100.0);
  Warp(5, 5000, [] {
    G.CGAL(9, 9) = warpDate;
    G.CGAL(9, 8) = std::nextafter(warpDate, 6000.0f);
  });
  EXPECT_EQ(G.SDATE, warpDate);
  EXPECT_EQ(G.GAL(9, 9), "---");
  EXPECT_EQ(G.GAL(9, 8), "102");
}

}  // namespace
