// The phasor command: the line's mode and amount, the refusals, the wreck
// sweep, the threat list and both fire modes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/headless.h"
#include "display_check.h"
#include "game/print.h"
#include "game/procedures.h"
#include "game/state.h"
#include "game/tables.h"
#include "game_fixture.h"
#include "seeded_draws.h"

namespace {

const Text kBerserker = CharText(kBerserkerCode);

struct Enemy {
  Text code;
  float x = 0.0f;
  float y = 0.0f;
  float strength = 0.0f;
};

// The ship sits at sector (4, 2) of quadrant (3, 5).
struct Scenario {
  Text line = "";
  std::vector<Enemy> enemies = {};
  float energy = 5000.0f;
  float shields = 0.0f;  // shields and cloak make the power factor
  float cloak = 0.0f;
  float computer = 1.0f;
  float phasors = 1.0f;
  // When set, the game is seeded with the first seed from 1 on whose first
  // three draws pass this test.
  bool (*draws)(float r1, float r2, float r3) = nullptr;
  void (*more)() = nullptr;  // further state, set last
  bool loop = false;         // the line is typed at the command loop's prompt
};

Scenario gScenario;
double gSeed = 0.0;

// The first seed up to 1000 whose first three draws pass `draws`; a failure
// when none does.
double SeedWhere(bool (*draws)(float, float, float)) {
  return FirstSeedWhere(1000, 3,
                        [draws](const std::vector<float>& r) { return draws(r[0], r[1], r[2]); });
}

// The quadrant as the sector-map build leaves it, the message area as the
// command loop leaves it, then the command.
void RunScenario() {
  const Scenario& s = gScenario;
  if (s.draws != nullptr) SeedRandom(gSeed);
  SetUpShip();
  SetTextWindow(21, 24);
  SetTimerHandler(1000, [] {});  // no tick falls due
  G.SEC(G.EX, G.EY) = "E";
  G.ENERGY = s.energy;
  G.SHIELDS = s.shields;
  G.CLOAK = s.cloak;
  G.COMPUTER = s.computer;
  G.PHASORS = s.phasors;
  G.CONDITION = 3.0f;
  G.ECLOAK = 1.0f;
  G.ROMULANS = 7.0f;
  for (const Enemy& e : s.enemies) {
    G.SEC(e.x, e.y) = e.code;
    G.STRENGTH(e.x, e.y) = e.strength;
    if (e.code == "K" || e.code == "C" || e.code == "S") G.ENEMY = G.ENEMY + 1.0f;
    if (e.code == "K") G.KLINGS = G.KLINGS + 1.0f;
  }
  G.HGAL(3, 5) = TrimLeft(NumberToText(G.KLINGS)) + "10";
  G.GAL(3, 5) = G.HGAL(3, 5);
  if (s.more != nullptr) s.more();
  if (s.loop) {
    COMMANDLOOP();
    return;
  }
  UseColor(G.BLACK);  // the echo of the command's first key
  G.C = s.line;
  PHASOR();
}

void Fire(HeadlessFrontEnd& fe, const Scenario& scenario) {
  gScenario = scenario;
  if (scenario.draws != nullptr) gSeed = SeedWhere(scenario.draws);
  RunGame(fe, &RunScenario);
}

// The message area's lines that hold text.
std::vector<std::string> Messages(const HeadlessFrontEnd& fe) {
  std::vector<std::string> lines;
  for (int row = 21; row <= 24; ++row) {
    std::string line = fe.Row(row);
    line.erase(line.find_last_not_of(' ') + 1);
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

using Lines = std::vector<std::string>;

TEST(PhasorCommand, RefusalsLeaveEverythingAsItWas) {
  const Enemy klingon{"K", 4, 4, 1000};
  const char kWrongSyntax[] = "Wrong syntax";
  const char kMoreEnergy[] =
      "Scotty says, 'But Captain, we need a wee bit more energy to do that !'";
  const struct Case {
    Scenario scenario;
    Lines expected;
  } kCases[] = {
      {{.line = "P"}, {kWrongSyntax}},
      {{.line = "PA"}, {kWrongSyntax}},
      {{.line = "PM"}, {kWrongSyntax}},
      {{.line = "PHOTON"}, {kWrongSyntax}},
      {{.line = "P 500"}, {kWrongSyntax}},
      // The damaged computer is reported before the syntax is looked at.
      {{.line = "P", .computer = 0},
       {"Chekov",
        " reports, 'We cannot fire the phasors on automatic with a damaged computer, Capt",
        "ain.'"}},
      {{.line = "P A 300", .computer = 0},
       {"Chekov",
        " reports, 'We cannot fire the phasors on automatic with a damaged computer, Capt",
        "ain.'"}},
      {{.line = "P A 300", .phasors = 0},
       {"Fire Control reporting, Sir. The Phasor generators won't fire."}},
      {{.line = "P", .phasors = -1},
       {"Fire Control reporting, Sir. The Phasor generators won't fire."}},
      {{.line = "P A 1200", .energy = 1000}, {kMoreEnergy}},
      {{.line = "P A 900", .energy = 800}, {kMoreEnergy}},
      {{.line = "P M 900", .energy = 800}, {kMoreEnergy}},
      {{.line = "P A", .energy = -5}, {kMoreEnergy}},
      // Fault: an amount beyond a float's range was refused with a text of its
      // own. It is infinite, more than 800 units, and raises no overflow box.
      {{.line = "P A 1E39", .energy = 800}, {kMoreEnergy}},
      {{.line = "P M 99999999999999999999999999999999999999999", .energy = 800}, {kMoreEnergy}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.scenario.line + " at " + std::to_string(c.scenario.energy));
    Scenario s = c.scenario;
    s.enemies = {klingon};
    HeadlessFrontEnd fe;
    Fire(fe, s);
    EXPECT_EQ(Messages(fe), c.expected);
    const int lastRow = 20 + static_cast<int>(c.expected.size());
    ExpectCells(fe, lastRow, 1, c.expected.back(), kColorSet.RED, kColorSet.BACKGROUND);
    EXPECT_TRUE(fe.Errors().empty());
    EXPECT_EQ(G.ECLOAK, 1);  // the cloak still hides the ship
    EXPECT_EQ(G.CONDITION, 3);
    EXPECT_EQ(G.ENERGY, s.energy);
    EXPECT_EQ(G.SEC(4, 4), "K");
    EXPECT_EQ(G.STRENGTH(4, 4), 1000);
  }
}

// One target of strength 5000 two sectors away costs 1500, more than any
// budget, so its graze shows the budget halved.
TEST(PhasorCommand, ModeAndBudgetFromTheLine) {
  const struct Case {
    const char* line;
    float energy;
    const char* expected;
  } kCases[] = {
      {"P A", 5000, "Klingon at  4 , 4  hit with  500  units."},
      {"P A 300", 5000, "Klingon at  4 , 4  hit with  150  units."},
      {"P A 2000", 5000, "Klingon at  4 , 4  hit with  500  units."},
      {"P A 1001", 5000, "Klingon at  4 , 4  hit with  500  units."},
      {"P A 1", 5000, "Klingon at  4 , 4  hit with  .5  units."},
      {"P A 2000", 1001, "Klingon at  4 , 4  hit with  500  units."},
      {"P A", 1001, "Klingon at  4 , 4  hit with  500  units."},
      {"P A 0.5", 5000, "Klingon at  4 , 4  hit with  500  units."},
      {"P A", 800, "Klingon at  4 , 4  hit with  200  units."},
      {"P A 300", 800, "Klingon at  4 , 4  hit with  200  units."},
      {"P A 800", 800, "Klingon at  4 , 4  hit with  400  units."},
      // Only an amount below 1 is replaced by half the energy.
      {"P A 1", 1, "Klingon at  4 , 4  hit with  .5  units."},
      {"P A .5", .5, "Klingon at  4 , 4  hit with  .125  units."},
      {"PXA 500", 5000, "Klingon at  4 , 4  hit with  250  units."},
      // The "A" of "ASORS" is the mode letter; "ORS 300" reads as 0.
      {"PHASORS A 300", 5000, "Klingon at  4 , 4  hit with  500  units."},
      // At exactly 1000 units no rule applies: the amount stands as typed.
      {"P A 0.5", 1000, "Klingon at  4 , 4  hit with  .25  units."},
      // Fault: refused with a text of its own. Beyond a float's range the
      // amount is infinite, and the rules cut it or replace it.
      {"P A 1E39", 5000, "Klingon at  4 , 4  hit with  500  units."},
      {"P A -1E39", 5000, "Klingon at  4 , 4  hit with  500  units."},
      {"P A -1E39", 800, "Klingon at  4 , 4  hit with  200  units."},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.line) + " at " + std::to_string(c.energy));
    HeadlessFrontEnd fe;
    Fire(fe, {.line = c.line, .enemies = {{"K", 4, 4, 5000}}, .energy = c.energy});
    EXPECT_EQ(Messages(fe), Lines{c.expected});
    // A graze sets no colour: it shows in the echo's colour.
    ExpectCells(fe, 21, 1, "Klingon", kColorSet.BLACK, kColorSet.BACKGROUND);
    EXPECT_TRUE(fe.Errors().empty());
    EXPECT_EQ(G.ENERGY, c.energy);  // a graze costs nothing
    EXPECT_EQ(G.SEC(4, 4), "K");
    EXPECT_EQ(G.ECLOAK, 0);
  }
}

TEST(PhasorCommand, MIsLookedForFirst) {
  for (const char* line : {"P A M", "P M A", "PHASORS M"}) {
    SCOPED_TRACE(line);
    HeadlessFrontEnd fe;
    fe.Type("\r");
    Fire(fe, {.line = line, .enemies = {{"K", 4, 4, 5000}}});
    EXPECT_EQ(Messages(fe), (Lines{" 5000  units available to fire phasors.",
                                   " 1500  for a kill. Units to fire at Klingon at  4 , 4   ?",
                                   "Klingon at  4 , 4  hit with  0  units."}));
    EXPECT_TRUE(fe.Errors().empty());
  }
}

// Wrecks are removed with the phasor command's own counts; Berserkers and
// cloaked Romulans (above 1500) are no targets.
TEST(PhasorCommand, SweepBerserkerNoteAndHiddenRomulan) {
  HeadlessFrontEnd fe;
  Fire(fe, {.line = "P A",
            .enemies = {
                {"K", 2, 1, 0}, {"R", 6, 6, -5}, {kBerserker, 9, 9, 1000000}, {"R", 8, 8, 1501}}});
  // The last three lines; the Berserker's note is too long for one.
  EXPECT_EQ(Messages(fe), (Lines{"Chekov reports, 'Enemy wesselat  6 , 6  just exploded, Sir.'",
                                 "COMPUTER : Doomsday Machine at  9 , 9",
                                 " has neutronium hull. Phasors usless against it."}));
  ExpectCells(fe, 22, 1, "COMPUTER", kColorSet.RED, kColorSet.BACKGROUND);
  EXPECT_TRUE(fe.Errors().empty());
  EXPECT_EQ(G.SEC(2, 1), ".");
  EXPECT_EQ(G.STRENGTH(2, 1), 1000000);
  EXPECT_EQ(G.SEC(6, 6), ".");
  EXPECT_EQ(G.STRENGTH(6, 6), 1000000);
  EXPECT_EQ(G.SEC(8, 8), "R");
  EXPECT_EQ(G.STRENGTH(8, 8), 1501);
  EXPECT_EQ(G.KLINGONS, 54);  // the regular wreck only
  EXPECT_EQ(G.ROMULANS, 6);
  EXPECT_EQ(G.ENEMY, 0);
  EXPECT_EQ(G.KLINGS, 0);
  EXPECT_EQ(G.HGAL(3, 5), "010");
  EXPECT_EQ(G.GAL(3, 5), "010");
  EXPECT_EQ(G.CONDITION, 1);
  EXPECT_EQ(G.ECLOAK, 0);
}

// Budget 1000, kill costs 600, 700 and 300 in list order: the second is
// grazed with what is left and the third, cheaper, is still killed.
TEST(PhasorAutomatic, KillsInThreatOrderWithinTheBudgetAndGrazesTheRest) {
  HeadlessFrontEnd fe;
  Fire(fe, {.line = "P A", .enemies = {{"K", 2, 2, 2000}, {"K", 4, 6, 2800}, {"K", 6, 2, 1000}}});
  EXPECT_EQ(Messages(fe), (Lines{"Klingon at  2 , 2  DESTROYED.  600  units required.",
                                 "Klingon at  4 , 6  hit with  100  units.",
                                 "Klingon at  6 , 2  DESTROYED.  300  units required."}));
  ExpectCells(fe, 22, 1, "Klingon", kColorSet.RED, kColorSet.BACKGROUND);
  EXPECT_TRUE(fe.Errors().empty());
  EXPECT_EQ(G.ENERGY, 4100);
  EXPECT_EQ(G.STRENGTH(4, 6), 2700);
  EXPECT_EQ(G.SEC(4, 6), "K");
  EXPECT_EQ(G.SEC(2, 2), ".");
  EXPECT_EQ(G.STRENGTH(2, 2), 1000000);
  EXPECT_EQ(G.KLINGONS, 53);
  EXPECT_EQ(G.KLINGS, 1);
  EXPECT_EQ(G.ENEMY, 1);
  EXPECT_EQ(G.HGAL(3, 5), "110");
  EXPECT_EQ(G.CONDITION, 3);
  EXPECT_EQ(G.ECLOAK, 0);
}

// Threat ratios 0.05, 0.1 and 0.15 in scan order: the fire control's passes
// leave them as 0.1, 0.15, 0.05.
TEST(PhasorAutomatic, ListOrderAfterTheFireControlsPasses) {
  HeadlessFrontEnd fe;
  Fire(fe, {.line = "P A", .enemies = {{"K", 2, 2, 100}, {"K", 4, 4, 200}, {"K", 6, 2, 300}}});
  EXPECT_EQ(Messages(fe), (Lines{"Klingon at  4 , 4  DESTROYED.  60  units required.",
                                 "Klingon at  6 , 2  DESTROYED.  90.00001  units required.",
                                 "Klingon at  2 , 2  DESTROYED.  30  units required."}));
  EXPECT_EQ(G.ENEMY, 0);
  EXPECT_EQ(G.CONDITION, 1);  // the last enemy is gone
  EXPECT_EQ(G.HGAL(3, 5), "010");
}

TEST(PhasorAutomatic, PowerFactorAndShownCosts) {
  const struct Case {
    const char* line;
    float y;  // the target's row, in the ship's column
    const char* expected;
    float energy;
    float shields = 1;
    float cloak = 0;
  } kCases[] = {
      // Raised shields: the kill costs 450 and reports the 300 before them.
      {"P A 450", 4, "Klingon at  4 , 4  DESTROYED.  300  units required.", 4550},
      {"P A 449", 4, "Klingon at  4 , 4  hit with  224.5  units.", 5000},
      // Three sectors away the kill needs 400.00003: 400 only grazes.
      {"P A 400", 5, "Klingon at  4 , 5  hit with  133.3333  units.", 5000},
      // A working cloak adds its half as the raised shields do.
      {"P A 450", 4, "Klingon at  4 , 4  DESTROYED.  300  units required.", 4550, 0, 1},
      {"P A 600", 4, "Klingon at  4 , 4  DESTROYED.  300  units required.", 4400, 1, 1},
      {"P A 599", 4, "Klingon at  4 , 4  hit with  299.5  units.", 5000, 1, 1},
      // Damaged shields or a damaged cloak (-1) add nothing.
      {"P A 300", 4, "Klingon at  4 , 4  DESTROYED.  300  units required.", 4700, -1, 0},
      {"P A 300", 4, "Klingon at  4 , 4  DESTROYED.  300  units required.", 4700, 0, -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    HeadlessFrontEnd fe;
    Fire(
        fe,
        {.line = c.line, .enemies = {{"K", 4, c.y, 1000}}, .shields = c.shields, .cloak = c.cloak});
    EXPECT_EQ(Messages(fe), Lines{c.expected});
    EXPECT_EQ(G.ENERGY, c.energy);
  }
}

// Kill costs 700, 300 and 30 in list order. A budget of exactly 0 kills the
// target at hand whatever its cost; once it is below 0 nothing more is fired.
TEST(PhasorAutomatic, BudgetAtZeroKillsThenBelowZeroFiresNoMore) {
  const struct Case {
    const char* line;
    float energy;
    Lines expected;
    float energyAfter;
    float strengths[3];  // of the targets in list order; 1000000 when killed
  } kCases[] = {
      // Fault: the budget of 0 grazed with nothing instead of killing.
      {"P A",
       1000,
       {"Klingon at  4 , 6  DESTROYED.  700  units required."},
       300,
       {1000000, 1000, 100}},
      // Fault: the budget spent to 0 by a kill grazed the next target.
      {"P A 300",
       5000,
       {"Klingon at  4 , 6  hit with  75  units.",
        "Klingon at  2 , 2  DESTROYED.  300  units required.",
        "Klingon at  6 , 2  DESTROYED.  30  units required."},
       4670,
       {2725, 1000000, 1000000}},
      // Fault: refused with a text of its own; an amount below 0 just fires nothing.
      {"P A -50", 1000, {}, 1000, {2800, 1000, 100}},
      {"P A -.5", 1000, {}, 1000, {2800, 1000, 100}},
      {"P A -1E39", 1000, {}, 1000, {2800, 1000, 100}},
  };
  const float kAt[3][2] = {{4, 6}, {2, 2}, {6, 2}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.line) + " at " + std::to_string(c.energy));
    HeadlessFrontEnd fe;
    Fire(fe, {.line = c.line,
              .enemies = {{"K", 2, 2, 1000}, {"K", 4, 6, 2800}, {"K", 6, 2, 100}},
              .energy = c.energy});
    EXPECT_TRUE(fe.Errors().empty());
    EXPECT_EQ(Messages(fe), c.expected);
    EXPECT_EQ(G.ENERGY, c.energyAfter);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(G.STRENGTH(kAt[i][0], kAt[i][1]), c.strengths[i]) << i;
    EXPECT_EQ(G.ECLOAK, 0);
  }
}

// More than 15 targets must not overflow the target list: the first 15 in
// scan order are fired at, the rest wait.
TEST(PhasorAutomatic, SixteenTargetsNoOverflow) {
  Scenario s{.line = "P A"};
  for (float x = 1; x <= 9; x++) {
    for (float y = 4; y <= 5; y++) s.enemies.push_back({"K", x, y, 10});
  }
  s.enemies.resize(16);
  HeadlessFrontEnd fe;
  Fire(fe, s);
  EXPECT_TRUE(fe.Errors().empty());
  EXPECT_EQ(G.ENEMY, 1);
  EXPECT_EQ(G.SEC(8, 5), "K");
  EXPECT_EQ(G.SEC(8, 4), ".");
}

// Kind by kind and mode by mode, what a kill counts and clears.
TEST(PhasorKill, CountsByKindAndMode) {
  const struct Case {
    const char* code;
    bool manual;
    const char* head;  // the line up to the sector
    float klingons, enemy, klings, romulans, commanders, supers;
    float strength = 1000;
    const char* cost = " 300 ";
  } kCases[] = {
      {"K", false, "Klingon at", 54, 0, 0, 7, 4, 1},
      {"K", true, "Klingon at", 54, 0, 0, 7, 4, 1},
      {"C", false, "Klingon Commander at", 54, 0, 0, 7, 3, 1},
      {"S", true, "Klingon Super Commander at", 54, 0, 0, 7, 4, 0},
      {"R", false, "Romulan at", 55, -1, 0, 6, 4, 1},
      {"R", true, "Romulan at", 54, -1, 0, 7, 4, 1},
      // At exactly 1500 a Romulan still shows, so it is a target.
      {"R", false, "Romulan at", 55, -1, 0, 6, 4, 1, 1500, " 450 "},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.code) + (c.manual ? " manual" : " automatic") + " at " +
                 std::to_string(c.strength));
    HeadlessFrontEnd fe;
    if (c.manual) fe.Type("300\r");
    // Two roster entries name the quadrant; only the first is cleared.
    Fire(fe,
         {.line = c.manual ? "P M" : "P A", .enemies = {{c.code, 4, 4, c.strength}}, .more = [] {
            G.COMI(2) = 3;
            G.COMJ(2) = 5;
            G.COMI(3) = 3;
            G.COMJ(3) = 5;
            G.SUPI(1) = 3;
            G.SUPJ(1) = 5;
            G.SUPI(2) = 3;
            G.SUPJ(2) = 5;
            G.CONDITION = -1;  // docked: the last kill ends the docking
          }});
    EXPECT_TRUE(fe.Errors().empty());
    const std::string tail = std::string("  4 , 4  DESTROYED. ") + c.cost +
                             (c.manual ? " units fired." : " units required.");
    const Lines messages = Messages(fe);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), c.head + tail);
    EXPECT_EQ(G.KLINGONS, c.klingons);
    EXPECT_EQ(G.ENEMY, c.enemy);
    EXPECT_EQ(G.KLINGS, c.klings);
    EXPECT_EQ(G.ROMULANS, c.romulans);
    EXPECT_EQ(G.COMMANDERS, c.commanders);
    EXPECT_EQ(G.SUPERS, c.supers);
    EXPECT_EQ(G.SEC(4, 4), ".");
    EXPECT_EQ(G.STRENGTH(4, 4), 1000000);
    EXPECT_EQ(G.HGAL(3, 5), "010");  // every kill rewrites the chart
    const bool commander = std::string(c.code) == "C";
    const bool super = std::string(c.code) == "S";
    EXPECT_EQ(G.COMI(2), commander ? 0 : 3);
    EXPECT_EQ(G.COMI(3), 3);
    EXPECT_EQ(G.SUPI(1), super ? 0 : 3);
    EXPECT_EQ(G.SUPI(2), 3);
    EXPECT_EQ(G.CONDITION, 1);
  }
}

// Fault: a kill wrote KLINGS over the chart's count, so the ships that a time
// warp had given back to the ship's quadrant vanished from the chart.
TEST(PhasorKill, ChartLosesOnlyTheRegularShipTakenOff) {
  const struct Case {
    const char* name;
    const char* line;
    const char* keys;
    Enemy enemy;
    const char* chart;
  } kCases[] = {
      {"automatic kill", "P A", "", {"K", 4, 4, 1000}, "710"},
      {"manual kill", "P M", "300\r", {"K", 4, 4, 1000}, "710"},
      {"wreck swept", "P A", "", {"K", 4, 4, 0}, "710"},
      {"Commander kill", "P A", "", {"C", 4, 4, 1000}, "810"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    HeadlessFrontEnd fe;
    fe.Type(c.keys);
    // The chart as created, the map with what is left of it.
    Fire(fe, {.line = c.line, .enemies = {c.enemy}, .more = [] {
                G.HGAL(3, 5) = "810";
                G.GAL(3, 5) = "810";
              }});
    EXPECT_TRUE(fe.Errors().empty());
    EXPECT_EQ(G.SEC(4, 4), ".");
    EXPECT_EQ(G.KLINGS, 0);
    EXPECT_EQ(G.HGAL(3, 5), c.chart);
    EXPECT_EQ(G.GAL(3, 5), c.chart);
  }
}

// One regular ship two sectors away, raised shields: a kill needs 450.
TEST(PhasorManual, QuestionsCostLinesAndHits) {
  const struct Case {
    const char* name;
    const char* keys;
    float computer;
    Lines expected;  // the last three lines
    float energy;
    float strength;
  } kCases[] = {
      {"kill",
       "450\r",
       1,
       {" 5000  units available to fire phasors.",
        " 450  for a kill. Units to fire at Klingon at  4 , 4   ? 450",
        "Klingon at  4 , 4  DESTROYED.  450  units fired."},
       4550,
       1000000},
      {"one unit short",
       "449\r",
       1,
       {" 5000  units available to fire phasors.",
        " 450  for a kill. Units to fire at Klingon at  4 , 4   ? 449",
        "Klingon at  4 , 4  hit with  224.5  units."},
       4551,
       775.5f},
      {"empty entry, no computer",
       "\r",
       0,
       {" 5000  units available to fire phasors.", "Units to fire at Klingon at  4 , 4   ?",
        "Klingon at  4 , 4  hit with  0  units."},
       5000,
       1000},
      // A negative amount must not give the ship energy: it is asked again.
      {"negative amount",
       "-50\r450\r",
       1,
       {"Chekov reports, 'We cannot fire that amount, Sir.'",
        " 450  for a kill. Units to fire at Klingon at  4 , 4   ? 450",
        "Klingon at  4 , 4  DESTROYED.  450  units fired."},
       4550,
       1000000},
      // An amount too large for a number must not raise an overflow box.
      {"amount too large",
       "1E39\r0\r",
       1,
       {"Chekov reports, 'We cannot fire that amount, Sir.'",
        " 450  for a kill. Units to fire at Klingon at  4 , 4   ? 0",
        "Klingon at  4 , 4  hit with  0  units."},
       5000,
       1000},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    HeadlessFrontEnd fe;
    fe.Type(c.keys);
    Fire(fe, {.line = "P M", .enemies = {{"K", 4, 4, 1000}}, .shields = 1, .computer = c.computer});
    EXPECT_EQ(Messages(fe), c.expected);
    ExpectCells(fe, 23, 1, c.expected[2].substr(0, 7), kColorSet.RED, kColorSet.BACKGROUND);
    EXPECT_TRUE(fe.Errors().empty());
    EXPECT_EQ(G.ENERGY, c.energy);
    EXPECT_EQ(G.STRENGTH(4, 4), c.strength);
    EXPECT_EQ(G.ECLOAK, 0);
  }
}

// Amounts are charged one by one; the energy below 0 is set to 0 at the end.
TEST(PhasorManual, OverdrawnEnergyEndsAtZero) {
  const struct Case {
    const char* keys;
    float strengths[2];
    const char* last;
  } kCases[] = {
      {"400\r400\r", {4800, 4800}, "Klingon at  6 , 2  hit with  200  units."},
      {"499.5\r1\r", {4750.25f, 4999.5f}, "Klingon at  6 , 2  hit with  .5  units."},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.keys);
    HeadlessFrontEnd fe;
    fe.Type(c.keys);
    Fire(fe, {.line = "P M", .enemies = {{"K", 2, 2, 5000}, {"K", 6, 2, 5000}}, .energy = 500});
    EXPECT_EQ(Messages(fe).back(), c.last);
    EXPECT_EQ(G.ENERGY, 0);
    EXPECT_EQ(G.STRENGTH(2, 2), c.strengths[0]);
    EXPECT_EQ(G.STRENGTH(6, 2), c.strengths[1]);
  }
}

// Three targets; the draw after the second decides. Seed 23690.5 draws
// exactly 0.5 as its 256th draw, then 0.26414126.
TEST(PhasorManual, Overheating) {
  const struct Case {
    const char* name;
    const char* keys;
    bool (*draws)(float, float, float);
    void (*more)();
    float energy;
    float phasors;
    float repairTime;
    const char* second = " 600 ";  // the amount typed for the second target
  } kCases[] = {
      {"no overheating", "600\r600\r600\r",
       [](float, float r2, float r3) { return r2 <= 0.5f && r3 <= 0.5f; }, nullptr, 3200, 1, 0},
      {"draw just below 0.5", "600\r600\r600\r",
       [](float, float r2, float r3) { return r2 > 0.49f && r2 <= 0.5f && r3 <= 0.5f; }, nullptr,
       3200, 1, 0},
      {"draw of exactly 0.5", "600\r600\r600\r", nullptr,
       [] {
         SeedRandom(23690.5);
         for (int i = 0; i < 254; ++i) RandomNumber();
       },
       3200, 1, 0},
      {"exactly 1000 units", "600\r400\r600\r",
       [](float, float r2, float r3) { return r2 > 0.5f && r3 <= 0.5f; }, nullptr, 3400, 1, 0},
      // The repair time is the draw's tenth of 30, rounded down.
      {"overheats", "600\r600\r600\r",
       [](float, float r2, float r3) { return r2 > 0.5f && r3 > 29 / 30.0f; }, nullptr, 3800, 0,
       2.9f},
      {"overheats just above 1000 units", "600\r401\r600\r",
       [](float, float r2, float r3) { return r2 > 0.5f && r3 > 29 / 30.0f; }, nullptr, 3999, 0,
       2.9f, " 401 "},
      // A drawn repair time of 0 would leave the phasors broken for ever.
      {"drawn repair time 0", "600\r600\r600\r",
       [](float, float r2, float r3) { return r2 > 0.5f && r3 < 1 / 30.0f; }, nullptr, 3800, 0,
       0.1f},
  };
  ASSERT_EQ(DrawsAfterSeed(23690.5, 256)[255], 0.5f);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    HeadlessFrontEnd fe;
    fe.Type(c.keys);
    Fire(fe, {.line = "P M",
              .enemies = {{"K", 2, 2, 1000}, {"K", 4, 4, 1000}, {"K", 6, 2, 1000}},
              .draws = c.draws,
              .more = c.more});
    EXPECT_TRUE(fe.Errors().empty());
    EXPECT_EQ(G.ENERGY, c.energy);
    EXPECT_EQ(G.PHASORS, c.phasors);
    EXPECT_EQ(G.DLEN(3), c.repairTime);
    if (c.phasors == 1) {
      EXPECT_EQ(Messages(fe).back(), "Klingon at  6 , 2  DESTROYED.  600  units fired.");
      EXPECT_EQ(G.CONDITION, 1);
      continue;
    }
    // The third target is neither fired at nor charged, and keeps the ship
    // on red alert.
    EXPECT_EQ(G.SEC(6, 2), "K");
    EXPECT_EQ(G.CONDITION, 3);
    EXPECT_EQ(Messages(fe),
              (Lines{"Klingon at  2 , 2  DESTROYED.  600  units fired.",
                     std::string("Klingon at  4 , 4  DESTROYED. ") + c.second + " units fired.",
                     "Chekov reports, 'Phasors overheated, Captain !'"}));
  }
}

// Typed at the prompt in small letters: the command loop hands the line over
// and the amount is asked in the message area.
TEST(PhasorCommand, FromTheCommandLoop) {
  HeadlessFrontEnd fe;
  fe.Type("p m\r450\r");
  Fire(fe, {.enemies = {{"K", 4, 4, 1000}}, .shields = 1, .loop = true});
  EXPECT_TRUE(fe.Errors().empty());
  EXPECT_EQ(G.ENERGY, 4550);
  EXPECT_EQ(G.SEC(4, 4), ".");
  EXPECT_EQ(G.CONDITION, 1);
}

}  // namespace
