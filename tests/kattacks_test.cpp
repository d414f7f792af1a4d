// The enemy volley: hits in scan order, shields, the damage chain, wrecks taken
// off the map and the cloak.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "display_check.h"
#include "game/tables.h"
#include "game_fixture.h"
#include "seeded_draws.h"

namespace {

const float kBg = kColorSet.BACKGROUND;

double gSeed = 0.0;
int gSkip = 0;
void (*gArrange)() = nullptr;
float gDrawAfter = 0;  // the generator's next draw once the volley is over
// The Enterprise at sector (4, 2) of quadrant (3, 5), shields up at full
// strength; `arrange` places the enemy, then one volley after `skip` draws of
// the seed.
HeadlessFrontEnd Volley(double seed, void (*arrange)(), int skip = 0) {
  gSeed = seed;
  gSkip = skip;
  gArrange = arrange;
  HeadlessFrontEnd fe;
  RunGame(fe, [] {
    SetUpShip();
    SetTextWindow(21, 24);
    SetTimerHandler(1000, [] {});
    G.SPERCENT = 100;
    gArrange();
    SeedRandom(gSeed);
    for (int i = 0; i < gSkip; ++i) RandomNumber();
    KATTACKS();
    gDrawAfter = RandomNumber();
  });
  EXPECT_TRUE(fe.Errors().empty());
  return fe;
}

void Place(float x, float y, const char* code, float strength) {
  G.SEC(x, y) = code;
  G.STRENGTH(x, y) = strength;
}

std::string Trimmed(const HeadlessFrontEnd& fe, int row) {
  return TrimmedLine(fe.LastScreen(), row);
}

TEST(Kattacks, HitsInScanOrderDrainTheRaisedShields) {
  HeadlessFrontEnd fe = Volley(5, [] {
    Place(9, 1, "S", 4000.5f);  // capped at 4000 before it fires
    Place(4, 4, "K", 1000);
    Place(1, 6, "R", 1500);
    G.ENEMY = 2;
    G.KLINGS = 1;
  });
  EXPECT_EQ(Trimmed(fe, 21), " 150  unit Phasor hit from Romulan at sector  1 , 6");
  EXPECT_EQ(Trimmed(fe, 22), " 250  unit Phasor hit from Klingon at sector  4 , 4");
  EXPECT_EQ(Trimmed(fe, 23),
            " 392.2323  unit Phasor hit from Klingon Super Commander at sector  9 , 1");
  ExpectCells(fe, 22, 1, " 250  unit Phasor hit", kColorSet.RED, kBg);
  EXPECT_EQ(G.STRENGTH(9, 1), 4000);
  const float superHit = 4000.0f / (2.0f * std::sqrt(26.0f));
  EXPECT_EQ(G.SHENERGY, 10000.0f - 150.0f - 250.0f - superHit);
  EXPECT_EQ(G.ENERGY, 20000);
  // Full shields turn every hit into a drain: no device is damaged, and the
  // ship is on red alert while regular ships are here.
  EXPECT_EQ(G.SHIELDS, 1);
  EXPECT_EQ(G.COMPUTER, 1);
  EXPECT_EQ(G.CONDITION, 3);
  // The closing redraw shows the drained shields.
  EXPECT_NE(Trimmed(fe, 18).find("SHIELD ENERGY :  9207.768"), std::string::npos);
}

// Seed 1533: at 6 % shields the first hit spares the computer, phasors and
// tubes but damages all weapons; the second hit damages the computer.
TEST(Kattacks, DamageChainStopsAtTheFirstPassingTestAndAddsRepairTime) {
  const std::vector<float> r = DrawsAfterSeed(1533, 9);
  const float shields = 0.06f;
  for (int i = 1; i <= 3; ++i) ASSERT_LE(r[i], shields);
  ASSERT_GT(r[4], 10.0f * shields);
  ASSERT_GT(r[7], shields);

  HeadlessFrontEnd fe = Volley(1533, [] {
    Place(4, 4, "K", 1000);
    Place(6, 2, "K", 1000);
    G.SPERCENT = 0.06f;
    G.DLEN(4) = 1;
    G.ENEMY = 2;
    G.KLINGS = 2;
  });
  // A damage message leaves its line open for what follows.
  EXPECT_EQ(Trimmed(fe, 21), " 250  unit Phasor hit from Klingon at sector  4 , 4");
  EXPECT_EQ(Trimmed(fe, 22),
            "All weapons damaged. 250  unit Phasor hit from Klingon at sector  6 , 2");
  EXPECT_EQ(Trimmed(fe, 23), "Computer Damaged");
  EXPECT_EQ(G.DLEN(4), r[5] * 0.25f + 1.0f);
  EXPECT_EQ(G.DLEN(3), r[6] * 0.25f);
  EXPECT_EQ(G.DLEN(6), r[8] * 0.25f);
  EXPECT_EQ(G.DLEN(2) + G.DLEN(7) + G.DLEN(8), 0);
  EXPECT_EQ(G.TORPEDOES, -20);
  EXPECT_EQ(G.PHASORS, 0);
  EXPECT_EQ(G.COMPUTER, 0);
  EXPECT_EQ(G.SHIELDS, 1);
  EXPECT_EQ(G.SHENERGY, 9500);
  EXPECT_EQ(G.CONDITION, 1);  // a damaging hit leaves the condition alone
}

// Each damage test draws and passes when its draw is above its factor (1, 10
// or 20) times SHIELDS times SPERCENT. Each row sets SPERCENT just below or
// just above one test's threshold for the draw that test gets, so a changed
// factor, comparison or effect moves the hit to another result. The draws
// after the cloak's, one per test:
//   seed 1:          0.10544550  0.61345416  0.93775582  ...
//   seed 1533:       0.05025446  0.01340228  0.03478646  0.92565101  0.32550609  ...
//   seed 25924 (193 draws skipped):
//                    0.01956302  0.01239800  0.00453514  0.05369747  0.01698929
//                    0.23227739  0.95842236
//   seed 23690.5 (254 draws skipped):
//                    0.5         0.26414126  0.85764277  ...
//   seed 24202.5 (254 draws skipped):
//                    0           0.76414126  ...
// A draw equal to its threshold fails the test: SPERCENT 0.5 (50 of the
// Enterprise's 10000 shield units) and 0 are values the status panel computes.
TEST(Kattacks, EachDamageTestAtItsThreshold) {
  using Devices = std::array<float, 6>;  // computer, phasors, torpedoes, shields, life, crystals
  const struct Result {
    const char* message;
    Devices devices;
    std::vector<float> repairs;  // DLEN entries, in the order of their draws
  } kResults[] = {
      {"", {1, 1, 20, 1, 1, 1}, {}},
      {"Computer Damaged ", {0, 1, 20, 1, 1, 1}, {6}},
      {"Phasors damaged. ", {1, 0, 20, 1, 1, 1}, {3}},
      {"Photon torpedoe tubes damaged.", {1, 1, -20, 1, 1, 1}, {4}},
      {"All weapons damaged.", {1, 0, -20, 1, 1, 1}, {4, 3}},
      {"Shields damaged ", {1, 1, 20, -1, 1, 1}, {2}},
      {"Life support damaged ", {1, 1, 20, 1, 0, 1}, {7}},
      {"Crystals deterioriating ", {1, 1, 20, 1, 1, 0}, {8}},
  };
  enum { kNone, kComputer, kPhasors, kTubes, kAllWeapons, kShields, kLife, kCrystals };
  const struct {
    const char* name;
    double seed;
    int skip;
    float spercent;
    int result;            // the test that passes, counted from 1, or kNone
    float torpedoes = 20;  // negative: the tubes are already damaged
  } kCases[] = {
      {"computer, draw just above 1 x SPERCENT", 1, 0, 0.1054f, kComputer},
      {"computer, draw just below 1 x SPERCENT", 1, 0, 0.1055f, kPhasors},
      {"computer, draw equal to 1 x SPERCENT", 23690.5, 254, 0.5f, kTubes},
      {"computer, draw 0 with SPERCENT 0", 24202.5, 254, 0, kPhasors},
      {"phasors, draw just above 1 x SPERCENT", 1, 0, 0.6134f, kPhasors},
      {"phasors, draw just below 1 x SPERCENT", 1, 0, 0.6135f, kTubes},
      {"tubes, already damaged, draw just above 1 x SPERCENT", 1, 0, 0.9377f, kTubes, -20},
      {"tubes, draw just below 1 x SPERCENT", 1, 0, 0.9378f, kNone},
      {"all weapons, tubes already damaged, draw just above 10 x SPERCENT", 1533, 0, 0.09256f,
       kAllWeapons, -20},
      {"all weapons, draw just below 10 x SPERCENT", 1533, 0, 0.0926f, kShields},
      {"shields, draw just above 1 x SPERCENT", 1533, 0, 0.3255f, kShields},
      {"shields, draw just below 1 x SPERCENT", 1533, 0, 0.3256f, kNone},
      {"life support, draw just above 10 x SPERCENT", 25924, 193, 0.02322f, kLife},
      {"life support, draw just below 10 x SPERCENT", 25924, 193, 0.02323f, kCrystals},
      {"crystals, draw just above 20 x SPERCENT", 25924, 193, 0.04792f, kCrystals},
      {"crystals, draw just below 20 x SPERCENT", 25924, 193, 0.04793f, kNone},
  };
  ASSERT_EQ(DrawsAfterSeed(23690.5, 256)[255], 0.5f);
  ASSERT_EQ(DrawsAfterSeed(24202.5, 256)[255], 0.0f);
  static float spercent = 0;
  static float torpedoes = 0;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const Result& result = kResults[c.result];
    // The cloak's draw, the tests' draws up to the one that passes (all seven
    // when none does), then its repair draws.
    const int testsDrawn = c.result == kNone ? 7 : c.result;
    const std::vector<float> r = DrawsAfterSeed(c.seed, c.skip + 10);
    const auto draw = [&](int i) { return r.at(static_cast<std::size_t>(c.skip + i)); };
    spercent = c.spercent;
    torpedoes = c.torpedoes;
    HeadlessFrontEnd fe = Volley(
        c.seed,
        [] {
          Place(4, 4, "K", 1000);
          G.SPERCENT = spercent;
          G.TORPEDOES = torpedoes;
          for (float entry = 1; entry <= 8; entry++) G.DLEN(entry) = entry;
          G.ENEMY = 1;
          G.KLINGS = 1;
        },
        c.skip);

    EXPECT_EQ(Trimmed(fe, 21), " 250  unit Phasor hit from Klingon at sector  4 , 4");
    // The message's own trailing blank is in red; nothing follows it.
    const std::string message = result.message;
    EXPECT_EQ(fe.Row(22), message + std::string(80 - message.size(), ' '));
    ExpectCells(fe, 22, 1, message, kColorSet.RED, kBg);
    EXPECT_EQ((Devices{G.COMPUTER, G.PHASORS, G.TORPEDOES, G.SHIELDS, G.LIFE, G.CRYSTALS}),
              result.devices);
    std::vector<float> dlen = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    int next = 1 + testsDrawn;
    for (float entry : result.repairs) {
      dlen[static_cast<std::size_t>(entry)] = draw(next++) * 0.25f + entry;
    }
    for (std::size_t entry = 1; entry <= 8; ++entry) {
      EXPECT_EQ(G.DLEN(static_cast<float>(entry)), dlen[entry]) << entry;
    }
    // The tests after the one that passes are not drawn.
    EXPECT_EQ(gDrawAfter, draw(next));
    // Only a hit that damages nothing puts the ship on red alert.
    EXPECT_EQ(G.CONDITION, c.result == kNone ? 3 : 1);
    EXPECT_EQ(G.SHENERGY, 9750);
  }
}

// A hit that damages nothing puts the ship on red alert while regular ships
// are counted in the quadrant, and so undocks a docked ship; a Commander is
// not counted. Docked, the closing redraw refills the shields.
TEST(Kattacks, HitThatDamagesNothingUndocksOnlyWhileRegularShipsAreHere) {
  const struct {
    const char* name;
    const char* code;
    float klings;
    float condition;
    const char* panel;
    float shenergy;
  } kCases[] = {
      {"a regular ship fires", "K", 1, 3, "RED", 9750},
      {"a Commander alone fires", "C", 0, -1, "DOCKED", 10000},
  };
  static const char* code = nullptr;
  static float klings = 0;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    code = c.code;
    klings = c.klings;
    HeadlessFrontEnd fe = Volley(5, [] {
      G.SEC(5, 2) = "B";
      G.CONDITION = -1;
      Place(4, 4, code, 1000);
      G.ENEMY = 1;
      G.KLINGS = klings;
    });
    EXPECT_EQ(Trimmed(fe, 22), "");
    EXPECT_EQ(G.CONDITION, c.condition);
    EXPECT_NE(fe.Row(16).find(std::string("CONDITION : ") + c.panel), std::string::npos);
    EXPECT_EQ(G.SHENERGY, c.shenergy);
  }
}

// Shields give out only when a hit leaves their energy below 0; one that
// leaves exactly 0 keeps them raised, so that hit damages nothing.
TEST(Kattacks, ShieldsThatGiveOutProtectNothingAgainstTheSameHit) {
  const std::vector<float> r = DrawsAfterSeed(5, 3);
  ASSERT_GT(r[1], 0.0f);
  const struct {
    const char* name;
    float shenergy;  // before the hit of 250
    bool givenOut;
  } kCases[] = {
      {"far below 0", 100, true},
      {"just below 0", 249.99998f, true},
      {"exactly 0", 250, false},
  };
  static float shenergy = 0;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    shenergy = c.shenergy;
    HeadlessFrontEnd fe = Volley(5, [] {
      Place(4, 4, "K", 1000);
      G.SHENERGY = shenergy;
      G.ENEMY = 1;
      G.KLINGS = 1;
    });
    EXPECT_EQ(Trimmed(fe, 21), " 250  unit Phasor hit from Klingon at sector  4 , 4");
    EXPECT_EQ(Trimmed(fe, 22), c.givenOut ? "Computer Damaged" : "");
    EXPECT_EQ(G.SHIELDS, c.givenOut ? 0 : 1);
    EXPECT_EQ(G.SHENERGY, 0);
    EXPECT_EQ(G.COMPUTER, c.givenOut ? 0 : 1);
    EXPECT_EQ(G.DLEN(6), c.givenOut ? r[2] * 0.25f : 0);
    EXPECT_EQ(G.CONDITION, c.givenOut ? 1 : 3);
    EXPECT_EQ(G.ENERGY, 20000);
  }
}

// Only raised shields take the hit; lowered or damaged ones leave their
// energy as it was.
TEST(Kattacks, LoweredOrDamagedShieldsAreNotDrained) {
  for (float shields : {0.0f, -1.0f}) {
    SCOPED_TRACE(shields);
    static float set = 0;
    set = shields;
    HeadlessFrontEnd fe = Volley(5, [] {
      Place(4, 4, "K", 1000);
      G.SHIELDS = set;
      G.ENEMY = 1;
      G.KLINGS = 1;
    });
    EXPECT_EQ(Trimmed(fe, 21), " 250  unit Phasor hit from Klingon at sector  4 , 4");
    EXPECT_EQ(G.SHENERGY, 10000);
    EXPECT_EQ(G.SHIELDS, shields);
    EXPECT_EQ(G.ENERGY, 20000);
  }
}

TEST(Kattacks, SweepTakesWrecksOffTheMapWithTheirCounts) {
  const struct Case {
    const char* name;
    bool nextGeneration;
    void (*arrange)();
    const char* lines[3];
    float enemy, klingons, klings, commanders, supers, romulans;
    const char* chart;
  } kCases[] = {
      {"regular ship, Commander and Super Commander",
       false,
       [] {
         Place(3, 5, "K", 0);
         Place(5, 5, "C", -10);
         Place(8, 8, "S", 0);
         G.HGAL(3, 5) = "2B2";
         G.GAL(3, 5) = "2B2";
         G.ENEMY = 3;
         G.KLINGS = 2;
       },
       {"Chekov reports, 'Enemy wessel at  3 , 5  just exploded, Sir.'",
        "Chekov reports, 'Enemy wessel at  5 , 5  just exploded, Sir.'",
        "Chekov reports, 'Enemy wessel at  8 , 8  just exploded, Sir.'"},
       0,
       52,
       1,
       3,
       0,
       0,
       "1B2"},
      {"Romulan, and a regular ship where none was counted",
       true,
       [] {
         Place(2, 9, "R", 0);
         Place(6, 1, "K", -3);
         G.HGAL(3, 5) = "004";
         G.GAL(3, 5) = "004";
         G.ENEMY = 2;
         G.ROMULANS = 3;
       },
       {"Warf reports, 'Enemy vessel at  2 , 9  just exploded, Sir.'",
        "Warf reports, 'Enemy vessel at  6 , 1  just exploded, Sir.'", ""},
       0,
       53,
       0,
       4,
       1,
       2,
       "004"},
      // Fault: KLINGS was written over the chart's count, so the ships that a
      // time warp had given back to the ship's quadrant vanished from it.
      {"regular ship on a chart that a time warp restored",
       false,
       [] {
         Place(3, 5, "K", 0);
         G.HGAL(3, 5) = "8B2";
         G.GAL(3, 5) = "8B2";
         G.ENEMY = 1;
         G.KLINGS = 1;
       },
       {"Chekov reports, 'Enemy wessel at  3 , 5  just exploded, Sir.'", "", ""},
       0,
       54,
       0,
       4,
       1,
       0,
       "7B2"},
  };
  static const Case* current = nullptr;
  static bool nextGeneration = false;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    current = &c;
    nextGeneration = c.nextGeneration;
    HeadlessFrontEnd fe = Volley(5, [] {
      if (nextGeneration) UseNameSet(kNextGenerationNames);
      current->arrange();
    });
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Trimmed(fe, 21 + i), c.lines[i]);
    ExpectCells(fe, 21, 1, nextGeneration ? "Warf" : "Chekov", kColorSet.RED, kBg);
    EXPECT_EQ(G.ENEMY, c.enemy);
    EXPECT_EQ(G.KLINGONS, c.klingons);
    EXPECT_EQ(G.KLINGS, c.klings);
    EXPECT_EQ(G.COMMANDERS, c.commanders);
    EXPECT_EQ(G.SUPERS, c.supers);
    EXPECT_EQ(G.ROMULANS, c.romulans);
    EXPECT_EQ(G.HGAL(3, 5), c.chart);
    EXPECT_EQ(G.GAL(3, 5), c.chart);
    EXPECT_EQ(SectorMapText(),
              ".........\n...E.....\n.........\n.........\n.........\n"
              ".........\n.........\n.........\n.........\n");
    // A wreck does not fire.
    EXPECT_EQ(G.SHENERGY, 10000);
  }
}

TEST(Kattacks, WreckClearsOnlyTheFirstListEntryOfThisQuadrant) {
  Volley(5, [] {
    Place(5, 5, "C", 0);
    Place(6, 6, "S", 0);
    G.SUPI(1) = 1;
    G.SUPJ(1) = 1;
    G.SUPI(2) = 3;
    G.SUPJ(2) = 5;
    G.COMI(1) = 3;
    G.COMJ(1) = 4;
    G.COMI(2) = 3;
    G.COMJ(2) = 5;
    G.COMI(3) = 3;
    G.COMJ(3) = 5;
  });
  EXPECT_EQ(G.COMI(1), 3);
  EXPECT_EQ(G.COMJ(1), 4);
  EXPECT_EQ(G.COMI(2) + G.COMJ(2), 0);
  EXPECT_EQ(G.COMI(3), 3);
  EXPECT_EQ(G.COMJ(3), 5);
  EXPECT_EQ(G.SUPI(1), 1);
  EXPECT_EQ(G.SUPI(2) + G.SUPJ(2), 0);
}

// Seed 2 draws below 0.9 for the cloak, seed 28 above; seeds 200 and 141 draw
// just either side of it, seed 4369.5 exactly 0.9 after 141 draws. A Super
// Commander is looked for in every column and row.
TEST(Kattacks, CloakHidesTheShipUnlessASuperCommanderIsHere) {
  ASSERT_LT(DrawsAfterSeed(2, 1)[0], 0.9f);
  ASSERT_GE(DrawsAfterSeed(28, 1)[0], 0.9f);
  const float justBelow = DrawsAfterSeed(200, 1)[0];
  ASSERT_LT(justBelow, 0.9f);
  ASSERT_GT(justBelow, 0.8999f);
  const float justAbove = DrawsAfterSeed(141, 1)[0];
  ASSERT_GE(justAbove, 0.9f);
  ASSERT_LT(justAbove, 0.9004f);
  ASSERT_EQ(DrawsAfterSeed(4369.5, 142)[141], 0.9f);
  const struct {
    const char* name;
    double seed;
    float superAt[2];  // a Super Commander's wreck, or none at (0, 0)
    bool fired;
    int skip = 0;
  } kCases[] = {
      {"hidden", 2, {0, 0}, false},
      {"seen by a Super Commander", 2, {9, 1}, true},
      {"seen by a Super Commander in the first column, last row", 2, {1, 9}, true},
      {"the one volley in ten", 28, {0, 0}, true},
      {"hidden by a draw just below 0.9", 200, {0, 0}, false},
      {"seen with a draw just above 0.9", 141, {0, 0}, true},
      {"seen with a draw of exactly 0.9", 4369.5, {0, 0}, true, 141},
  };
  static const float* superAt = nullptr;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    superAt = c.superAt;
    HeadlessFrontEnd fe = Volley(
        c.seed,
        [] {
          G.ECLOAK = 1;
          Place(4, 4, "K", 1000);
          Place(7, 7, "C", 0);  // a wreck stays while the ship is hidden
          if (superAt[0] != 0) Place(superAt[0], superAt[1], "S", 0);
          G.ENEMY = 2;
          G.KLINGS = 1;
        },
        c.skip);
    EXPECT_EQ(G.SHENERGY, c.fired ? 9750 : 10000);
    EXPECT_EQ(G.SEC(7, 7), c.fired ? "." : "C");
    EXPECT_EQ(Trimmed(fe, 21).empty(), !c.fired);
    // Hidden, not even the main screen is drawn.
    EXPECT_EQ(Trimmed(fe, 14).empty(), !c.fired);
  }
}

}  // namespace

namespace {

// Whole games at the emeritus level: the volleys after each command, and the
// repair step that ends each turn, raise no run-time error.
TEST(Kattacks, VolleysInPlayRaiseNoErrorBox) {
  int gamesFiredAt = 0;
  for (double seconds : {30000.0, 30001.0, 41234.0, 50000.0, 61111.0, 72000.0}) {
    SCOPED_TRACE(seconds);
    HeadlessFrontEnd fe;
    fe.SetTime(seconds);
    TypeStartAnswers(fe, {.level = "E"});
    fe.Type("P\r").Type("SH\r").Type("WA\r").Type("CL\r").Type("T 1\r").Type("SE\r");
    RunGame(fe, [] {
      RESTARTPOINT();
      COMMANDLOOP();
    });
    EXPECT_TRUE(fe.Errors().empty());
    EXPECT_TRUE(fe.ScriptDone());
    if (G.SHENERGY < 10000) ++gamesFiredAt;
  }
  EXPECT_GT(gamesFiredAt, 0);
}

}  // namespace
