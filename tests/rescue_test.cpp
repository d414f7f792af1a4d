// Rescue by a star base: the refusals, the choice of the nearest charted
// base, the three materialisation attempts and the arrival docked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/headless.h"
#include "display_check.h"
#include "game/procedures.h"
#include "game/state.h"
#include "game/tables.h"
#include "game_fixture.h"
#include "seeded_draws.h"

namespace {

const float kBg = kColorSet.BACKGROUND;

struct Quadrant {
  float x, y;
};

// The ship undocked in quadrant (5, 5) at sector (4, 2), low on energy, in an
// empty galaxy with two bases left and the given bases charted.
struct Setting {
  std::vector<Quadrant> charted;
  const char* baseCode = "0B0";  // what a charted base quadrant holds
  double seed = 1;
  void (*change)() = nullptr;
  int skip = 0;  // draws taken after the seed, before the call
};

Setting gSetting;

void CallForHelp() {
  SetUpShip();
  SetTextWindow(21, 24);
  SetTimerHandler(1000, [] {});
  G.SX = 5;
  G.SY = 5;
  G.ENERGY = 5000;
  G.BASES = 2;
  for (float x = 1; x <= 9; x++) {
    for (float y = 1; y <= 9; y++) G.HGAL(x, y) = "000";
  }
  for (const Quadrant& q : gSetting.charted) {
    G.GAL(q.x, q.y) = "-B-";
    G.HGAL(q.x, q.y) = gSetting.baseCode;
  }
  if (gSetting.change != nullptr) gSetting.change();
  SeedRandom(gSetting.seed);
  for (int i = 0; i < gSetting.skip; ++i) RandomNumber();
  HELP();
}

struct Called {
  explicit Called(const Setting& setting) {
    gSetting = setting;
    RunGame(fe, &CallForHelp);
    EXPECT_TRUE(fe.Errors().empty());
    EXPECT_EQ(G.HELPCOUNT, 1);
  }
  std::string Row(int row) const { return TrimmedLine(fe.LastScreen(), row); }
  HeadlessFrontEnd fe;
};

void ExpectNotMoved() {
  EXPECT_EQ(G.SX, 5);
  EXPECT_EQ(G.SY, 5);
  EXPECT_EQ(G.EX, 4);
  EXPECT_EQ(G.EY, 2);
  EXPECT_EQ(G.ENERGY, 5000);
}

// A chart without a base is found only after the announcement.
TEST(Rescue, Refusals) {
  const struct Case {
    const char* name;
    Setting setting;
    const char* report;
    bool announced;
  } kCases[] = {
      {"docked",
       {{{7, 5}}, "0B0", 1, [] { G.CONDITION = -1; }},
       "McKoy exclaims, 'Are you having those memory lapses again, Captain ?'",
       false},
      {"no base left",
       {{{7, 5}}, "0B0", 1, [] { G.BASES = 0; }},
       "Spock says, 'No bases left, Captain. We are on our own.'",
       false},
      // Fault: with bases counted but none charted the rescue picked a base
      // outside the galaxy.
      {"bases counted, none charted",
       {{}, "0B0", 1, nullptr},
       "Spock says, 'No bases left, Captain. We are on our own.'",
       true},
      {"count below 0, none charted",
       {{}, "0B0", 1, [] { G.BASES = -1; }},
       "Spock says, 'No bases left, Captain. We are on our own.'",
       true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Called call(c.setting);
    const int row = c.announced ? 23 : 21;
    if (c.announced) {
      EXPECT_EQ(call.Row(21), "Star Fleet attempts to use the experimental (Patent Pending)");
      EXPECT_EQ(call.Row(22), " GALACTIC TRANSPORTER BEAM.");
    }
    EXPECT_EQ(call.Row(row), c.report);
    ExpectCells(call.fe, row, 1, c.report, kColorSet.RED, kBg);
    EXPECT_EQ(call.Row(row + 1), "");
    ExpectNotMoved();
  }
}

// The clock jumps once the announcement stands on the screen, so the tick
// falls due during it.
class TickDuringTheAnnouncement final : public RelayFrontEnd {
 public:
  using RelayFrontEnd::RelayFrontEnd;
  double Monotonic() override {
    const bool announced =
        ScreenLine(CurrentScreen(), 22).find("GALACTIC TRANSPORTER BEAM.") != std::string::npos;
    return RelayFrontEnd::Monotonic() + (announced ? 5000.0 : 0.0);
  }
};

// Fault pinned: the bases were read from the chart before the announcement, so
// a base that a tick destroyed during it was still the one aimed at.
TEST(Rescue, BaseDestroyedDuringTheAnnouncementIsNotChosen) {
  HeadlessFrontEnd fe;
  TickDuringTheAnnouncement relay(fe);
  gSetting = {{{6, 5}, {9, 5}}, "0B0", 1, [] {
                G.SX = 8;  // (9, 5) the nearest, (6, 5) two columns away
                SetTimerHandler(1000, [] {
                  // As the tick destroys a base elsewhere.
                  G.BASES = G.BASES - 1;
                  G.HGAL(9, 5) = "000";
                  G.GAL(9, 5) = "000";
                  G.CGAL(9, 5) = 0;
                });
                EnableTimerEvent();
              }};
  RunGame(relay, &CallForHelp);
  EXPECT_TRUE(fe.Errors().empty());
  EXPECT_EQ(G.GAL(9, 5), "000");
  EXPECT_EQ(TrimmedLine(fe.LastScreen(), 22), "Nearest Star Base is in quadrant  6 , 5");
  EXPECT_EQ(G.SX, 6);
  EXPECT_EQ(G.SY, 5);
}

// The ship arrives docked beside the base on a random sector of the chosen
// quadrant, topped up by the redraw; among enemies it arrives undocked.
TEST(Rescue, NearestBaseReachedAtTheFirstAttempt) {
  const struct Case {
    const char* name;
    Setting setting;
    Quadrant reached;
    const char* nearest;
    float condition, energy;
    Quadrant sector{};  // where the ship arrives, when the row pins it
  } kCases[] = {
      // A tie for the nearest goes to the last base found...
      {"tie, last found", {{{3, 5}, {7, 5}}}, {7, 5}, " 7 , 5", -1, 20000},
      // ...unless it is not among the nearest: then the first found wins.
      {"tie, first found", {{{3, 5}, {5, 7}, {8, 8}}}, {3, 5}, " 3 , 5", -1, 20000},
      {"own quadrant", {{{1, 1}, {5, 5}, {6, 6}}}, {5, 5}, " 5 , 5", -1, 20000},
      {"enemies at the base", {{{5, 6}}, "3B0"}, {5, 6}, " 5 , 6", 3, 5000},
      // Seed 153 draws 0.93, then 0.965 and 0.957: sector (8, 8), the last
      // that the draws reach.
      {"last quadrant", {{{9, 9}}, "0B0", 153}, {9, 9}, " 9 , 9", -1, 20000, {8, 8}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Called call(c.setting);
    // The fourth line end scrolled the announcement's first row away (its
    // second item did not fit behind it and stands on a row of its own);
    // the weapons officer's report on the enemies scrolls once more.
    const int shift = c.condition == 3 ? 1 : 0;
    if (shift == 0) {
      ExpectCells(call.fe, 21, 1, " GALACTIC TRANSPORTER BEAM.", kColorSet.RED, kBg);
    }
    EXPECT_EQ(call.Row(22 - shift), std::string("Nearest Star Base is in quadrant ") + c.nearest);
    ExpectCells(call.fe, 22 - shift, 1, "Nearest", kColorSet.BLUE, kBg);
    EXPECT_EQ(call.Row(23 - shift), "Materialization attempt #  1  SUCCEEDS !!");
    if (shift == 1) {
      EXPECT_EQ(call.Row(23), "Chekov reports, ' 3  Klingons in this quadrant !'");
    }
    EXPECT_EQ(call.Row(24), "");

    EXPECT_EQ(G.SX, c.reached.x);
    EXPECT_EQ(G.SY, c.reached.y);
    EXPECT_GE(G.EX, 1);
    EXPECT_LE(G.EX, 8);
    EXPECT_GE(G.EY, 1);
    EXPECT_LE(G.EY, 8);
    if (c.sector.x != 0) {
      EXPECT_EQ(G.EX, c.sector.x);
      EXPECT_EQ(G.EY, c.sector.y);
    }
    EXPECT_EQ(G.CONDITION, c.condition);
    EXPECT_EQ(G.ENERGY, c.energy);
    int bases = 0;
    for (float dx : {-1.0f, 1.0f}) {
      for (float dy : {-1.0f, 1.0f}) bases += G.SEC(G.EX + dx, G.EY + dy) == "B" ? 1 : 0;
    }
    EXPECT_EQ(bases, 1) << SectorMapText();
    const int row = static_cast<int>(G.EY) + 3;
    const int column = 47 + 3 * static_cast<int>(G.EX);
    EXPECT_EQ(call.fe.At(row, column).glyph, 'E');
    EXPECT_EQ(call.fe.Row(1).substr(51, 19), "  Sector " + std::string(1, '0' + int(c.reached.x)) +
                                                 " , " + std::string(1, '0' + int(c.reached.y)) +
                                                 "  Map");
  }
}

TEST(Rescue, SecondAttemptSucceeds) {
  Called call({{{7, 5}}, "0B0", 2 /* draws 0.014, 0.61 */});
  EXPECT_EQ(call.Row(22), "Materialization attempt #  1  FAILS");
  ExpectCells(call.fe, 22, 1, "Materialization attempt #  1  FAILS", kColorSet.BLUE, kBg);
  EXPECT_EQ(call.Row(23), "Materialization attempt #  2  SUCCEEDS !!");
  ExpectCells(call.fe, 23, 1, "Materialization attempt #  2  ", kColorSet.BLUE, kBg);
  ExpectCells(call.fe, 23, 31, "SUCCEEDS !!", kColorSet.RED, kBg);
  EXPECT_EQ(G.SX, 7);
  EXPECT_EQ(G.SY, 5);
  EXPECT_EQ(G.CONDITION, -1);
}

// An attempt succeeds when its draw times 50 is above the squared distance: a
// base 3 columns and 4 rows away (25) needs a draw above one half. Seed 4331
// draws 0.5022 first; seed 248 draws 0.4934, then 0.72; the third seed's
// 256th draw is exactly one half, which fails, then 0.26 and 0.86.
TEST(Rescue, AttemptNeedsADrawTimes50AboveTheSquaredDistance) {
  const struct Case {
    double seed;
    int skip;
    const char* row22;
    const char* row23;
  } kCases[] = {
      {4331, 0, "Nearest Star Base is in quadrant  8 , 9",
       "Materialization attempt #  1  SUCCEEDS !!"},
      {248, 0, "Materialization attempt #  1  FAILS", "Materialization attempt #  2  SUCCEEDS !!"},
      {1.0 + 23943.0 / 1048576.0, 255, "Materialization attempt #  2  FAILS",
       "Materialization attempt #  3  SUCCEEDS !!"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.seed);
    const float draw = DrawsAfterSeed(c.seed, c.skip + 1)[static_cast<std::size_t>(c.skip)];
    if (c.skip == 0) {
      ASSERT_NEAR(draw, 0.5f, 0.01f);
    } else {
      ASSERT_EQ(draw, 0.5f);
    }
    Called call({{{8, 9}}, "0B0", c.seed, nullptr, c.skip});
    EXPECT_EQ(call.Row(22), c.row22);
    EXPECT_EQ(call.Row(23), c.row23);
    EXPECT_EQ(G.SX, 8);
    EXPECT_EQ(G.SY, 9);
    EXPECT_EQ(G.CONDITION, -1);
  }
}

// A base at a squared distance of 50 or more is out of reach.
TEST(Rescue, ThreeFailuresLeaveTheShipWhereItWas) {
  Called call({{{1, 2}}, "0B0", 1, [] { G.SY = 9; }});  // 4 columns and 7 rows away
  EXPECT_EQ(call.Row(21), "Star Fleet to Enterprise: We cannot help you.");
  EXPECT_EQ(call.Row(22), "Good Luck Enterprise...");
  ExpectCells(call.fe, 22, 1, "Good Luck Enterprise...", kColorSet.RED, kBg);
  EXPECT_EQ(call.Row(23), "");
  EXPECT_EQ(G.SY, 9);
  G.SY = 5;
  ExpectNotMoved();
  EXPECT_EQ(G.CONDITION, 1);
  // One draw per attempt: the fourth draw of the seed comes next.
  RunGame(call.fe, [] {
    CallForHelp();
    EXPECT_NEAR(RandomNumber(), 0.9378f, 0.0001f);
  });
}

}  // namespace
