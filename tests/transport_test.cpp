// The transporter: orbit and shield refusals, beaming a landing party down and
// up, installing the crystals it brings.
#include <gtest/gtest.h>

#include <string>
#include <utility>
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

// The ship at sector (4, 2) of quadrant (3, 5), shields lowered, beside a
// planet at (5, 3) with one harvest left. Entry 1 of the planet list lies in
// another quadrant, entry 2 in the ship's.
void SetUpOrbit() {
  SetUpShip();
  SetTextWindow(21, 24);
  SetTimerHandler(1000, [] {});
  G.SHIELDS = 0;
  G.SEC(5, 3) = "P";
  G.PLANETS = 2;
  G.PLANI(1) = 1;
  G.PLANJ(1) = 1;
  G.PLANC(1) = 3;
  G.PLANI(2) = 3;
  G.PLANJ(2) = 5;
  G.PLANC(2) = 1;
}

void (*gChange)() = nullptr;
double gSeed = 1;
int gSkip = 0;
int gCalls = 1;

void Transport() {
  SetUpOrbit();
  SeedRandom(gSeed);
  for (int i = 0; i < gSkip; ++i) RandomNumber();
  if (gChange != nullptr) gChange();
  for (int i = 0; i < gCalls; ++i) TRANSPORT();
}

struct Transported {
  explicit Transported(void (*change)(), int calls = 1, double seed = 1, int skip = 0) {
    gChange = change;
    gCalls = calls;
    gSeed = seed;
    gSkip = skip;
    RunGame(fe, &Transport);
    EXPECT_TRUE(fe.Errors().empty());
  }
  HeadlessFrontEnd fe;
};

// The message area, trimmed rows, empty rows dropped.
std::vector<std::string> Messages(const HeadlessFrontEnd& fe) {
  std::vector<std::string> lines;
  for (int row = 21; row <= 24; ++row) {
    const std::string line = TrimmedLine(fe.LastScreen(), row);
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

using Lines = std::vector<std::string>;

TEST(Transport, RefusedWhenNotOrbitingOrShieldsRaised) {
  const struct Case {
    const char* name;
    void (*change)();
    const char* report;
    float partyDown = 0;  // the party stays where it was
  } kCases[] = {
      {"planet two sectors away",
       [] {
         G.SEC(5, 3) = ".";
         G.SEC(6, 2) = "P";
       },
       "Sulu reports, 'We are not orbiting a planet, Captian.'"},
      // The border cells around a ship in a corner never count.
      {"ship in a corner, no planet",
       [] {
         G.SEC(5, 3) = ".";
         G.EX = 9;
         G.EY = 9;
       },
       "Sulu reports, 'We are not orbiting a planet, Captian.'"},
      {"shields raised", [] { G.SHIELDS = 1; },
       "Sulu reports, 'We cannot transport you with raised shields, Captian.'"},
      {"party down, shields raised",
       [] {
         G.SHIELDS = 1;
         G.TDOWN = 1;
         G.HEREWEARE = 1;
       },
       "Sulu reports, 'We cannot transport you with raised shields, Captian.'", 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Transported run(c.change);
    EXPECT_EQ(Messages(run.fe), Lines{c.report});
    ExpectCells(run.fe, 21, 1, "Sulu", kColorSet.RED, kColorSet.BACKGROUND);
    EXPECT_EQ(G.TDOWN, c.partyDown);
    EXPECT_EQ(G.HEREWEARE, c.partyDown);
    EXPECT_EQ(G.PLANC(2), 1);
  }
}

// Damaged shields, a planet on a diagonal or beside a ship in a corner: the
// party goes down.
TEST(Transport, OrbitsAnyNeighbouringPlanet) {
  const struct Case {
    const char* name;
    void (*change)();
  } kCases[] = {
      {"diagonal neighbour, shields damaged", [] { G.SHIELDS = -1; }},
      {"corner",
       [] {
         G.EX = 1;
         G.EY = 1;
         G.SEC(5, 3) = ".";
         G.SEC(2, 2) = "P";
       }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Transported run(c.change);
    EXPECT_EQ(G.TDOWN, 1);
    EXPECT_EQ(Messages(run.fe).front(), "TRANSPORTING DOWN...");
  }
}

TEST(Transport, CrystalsCollectedAndInstalled) {
  Transported run(
      [] {
        G.ENERGY = 1500;
        G.TORPEDOES = -4;  // damaged tubes get the crystals' torpedoes all the same
        G.SHENERGY = 300;
        G.SDATE = 5100;
        G.CRYSTALS = 0;
      },
      2);
  EXPECT_EQ(G.TDOWN, 0);
  EXPECT_EQ(G.HEREWEARE, 0);
  EXPECT_EQ(G.PLANC(2), 0);
  EXPECT_EQ(G.PLANC(1), 3);  // the planet of another quadrant is left alone
  EXPECT_EQ(G.ENERGY, 21500);
  EXPECT_EQ(G.TORPEDOES, 16);
  EXPECT_EQ(G.SHENERGY, 10000);
  EXPECT_EQ(G.CRYSTALS, 0);  // reserves added; the ship's own crystals stay unstable
  EXPECT_GT(G.SDATE, 5100);
  EXPECT_LT(G.SDATE, 5101);
  // Four lines fill the message area: the first has scrolled away.
  EXPECT_EQ(Messages(run.fe),
            (Lines{"Spock reports, 'Crystals are all over the ground. We will collect some.'",
                   "TRANSPORTING UP...",
                   "Scotty reports, 'Crystals installed and adding to ship reserves.'"}));
  ExpectCells(run.fe, 22, 1, "TRANSPORTING UP...", kColorSet.RED, kColorSet.BACKGROUND);
  ExpectCells(run.fe, 23, 1, "Scotty", kColorSet.RED, kColorSet.BACKGROUND);
  // The return with crystals redraws the panel.
  ExpectCells(run.fe, 16, 10, " 21500 ", kColorSet.BLACK, kColorSet.BACKGROUND);
  ExpectCells(run.fe, 18, 41, " 10000 ", kColorSet.BLACK, kColorSet.BACKGROUND);
}

// The limits are twice the class maxima, tested before installing; a ship over
// them loses the crystals, and the clock advances either way.
TEST(Transport, InstallingLimitsByShipClass) {
  const struct Case {
    const char* name;
    void (*change)();
    bool installed;
    float energy, torpedoes, shieldEnergy;
  } kCases[] = {
      {"Enterprise at its limits",
       [] {
         G.ENERGY = 40000;
         G.TORPEDOES = 40;
       },
       true, 60000, 60, 10000},
      {"Enterprise energy over", [] { G.ENERGY = 40001; }, false, 40001, 20, 2000},
      {"Enterprise torpedoes over", [] { G.TORPEDOES = 41; }, false, 20000, 41, 2000},
      // Damaged tubes, a count below 0, are below the limit however many they hold.
      {"Enterprise with damaged tubes", [] { G.TORPEDOES = -60; }, true, 40000, -40, 10000},
      {"Quahog at its limits",
       [] {
         G.SHIP = kQuahog.name;
         G.ENERGY = 20000;
         G.TORPEDOES = 20;
       },
       true, 30000, 30, 5000},
      {"Quahog energy over",
       [] {
         G.SHIP = kQuahog.name;
         G.ENERGY = 20001;
         G.TORPEDOES = 3;
       },
       false, 20001, 3, 2000},
      // The redraw that closes the return tops a docked ship up to its maxima.
      {"docked Enterprise",
       [] {
         G.CONDITION = -1;
         G.ENERGY = 100;
       },
       true, 20000, 20, 10000},
  };
  static void (*caseChange)() = nullptr;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    caseChange = c.change;
    Transported run([] {
      G.SHENERGY = 2000;
      G.TDOWN = 1;
      G.HEREWEARE = 1;
      caseChange();
    });
    EXPECT_EQ(G.ENERGY, c.energy);
    EXPECT_EQ(G.TORPEDOES, c.torpedoes);
    EXPECT_EQ(G.SHENERGY, c.shieldEnergy);
    EXPECT_GT(G.SDATE, 5123);
    EXPECT_EQ(G.HEREWEARE, 0);
    EXPECT_EQ(G.TDOWN, 0);
    const std::string report =
        c.installed ? "Scotty reports, 'Crystals installed and adding to ship reserves.'"
                    : "Scotty reports, 'Installing these crystals will destroy the ship!'";
    EXPECT_EQ(Messages(run.fe).back(), report);
  }
}

// A planet without harvests gives one of three reports by the draw, and keeps
// none; the weapons officer's joke is the Classic crew's only. The thirds end
// at 0.33333334f and 0.6666667f; the generator's draws are the multiples of
// 2^-24, and the rows at the bounds take the draws next to them (0.6666667f
// is itself one).
TEST(Transport, NothingFoundReports) {
  const Lines kUpper{
      "Sulu reports, 'There is nothing but barren wasteland. Similar to New Jersey.'"};
  const Lines kMiddle{"Chekov reports, 'Is fifteen below zero and raining acid.'",
                      "'Is much like Siberian beach resort, Captian.'"};
  const Lines kNothingHere{"Warf reports, 'Nothing here, Captain.'"};
  const Lines kLower{"Spock reports, 'There is nothing of interest here. There is only copious",
                     "quantities of nude humanoid females with large mammaries.",
                     "They are quite friendly. They seem to be interested my undergarments.'"};
  const struct Case {
    const char* name;
    double seed;
    int skip;    // after which the landing's draw is `draw`
    float draw;  // exactly
    bool nextGeneration;
    Lines reports;
  } kCases[] = {
      {"upper third", 1, 0, 0.764873683f, false, kUpper},
      {"middle third, Classic", 6, 0, 0.388042629f, false, kMiddle},
      {"middle third, Next Generation", 6, 0, 0.388042629f, true, kNothingHere},
      {"lower third", 4, 0, 0.26340884f, false, kLower},
      {"just above 0.6666667f", 102872, 171, 0.666666746f, false, kUpper},
      {"0.6666667f", 19497, 72, 0.666666687f, false, kMiddle},
      {"just above 0.33333334f", 110028, 125, 0.333333373f, false, kMiddle},
      {"just below 0.33333334f", 75112, 2, 0.333333313f, false, kLower},
  };
  static bool nextGeneration = false;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(DrawsAfterSeed(c.seed, c.skip + 1)[static_cast<std::size_t>(c.skip)], c.draw);
    nextGeneration = c.nextGeneration;
    Transported run(
        [] {
          if (nextGeneration) UseNameSet(kNextGenerationNames);
          G.PLANC(2) = -1;
          G.HEREWEARE = 1;  // from a party that docking recalled: lost now
        },
        1, c.seed, c.skip);
    Lines shown = Messages(run.fe);
    for (std::string& line : shown) line.erase(0, line.find_first_not_of(' '));
    // The longest report scrolls "TRANSPORTING DOWN..." away.
    Lines expected{"TRANSPORTING DOWN..."};
    expected.insert(expected.end(), c.reports.begin(), c.reports.end());
    if (expected.size() > 3) expected.erase(expected.begin());
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(G.TDOWN, 1);
    EXPECT_EQ(G.HEREWEARE, 0);
    EXPECT_EQ(G.PLANC(2), 0);
  }
}

// Makes the tick due when the console looks at the clock right after `line`
// was closed: the cursor at the start of the empty row under it.
class TickRightAfter final : public RelayFrontEnd {
 public:
  TickRightAfter(FrontEnd& inner, std::string line)
      : RelayFrontEnd(inner), line_(std::move(line)) {}
  double Monotonic() override {
    const Screen& screen = CurrentScreen();
    const int row = screen.cursorRow;
    if (row > 1 && screen.cursorColumn == 1 && TrimmedLine(screen, row).empty() &&
        TrimmedLine(screen, row - 1) == line_) {
      due_ = true;
    }
    return RelayFrontEnd::Monotonic() + (due_ ? 5000.0 : 0.0);
  }

 private:
  std::string line_;
  bool due_ = false;
};

// Fault pinned: each line of a report set RED anew, so after a tick whose
// redraw came between two lines (it leaves BLUE) the rest was red again.
TEST(Transport, TickBetweenTheLinesOfAReportLeavesTheRestBlue) {
  // The console looks at the clock only every so many steps: the landing is
  // tried after 0, 1, 2, ... steps until one look falls between the lines.
  static int lead;
  static int ticks;
  for (lead = 0; lead < 200; ++lead) {
    HeadlessFrontEnd fe;
    TickRightAfter relay(
        fe, "Spock reports, 'There is nothing of interest here. There is only copious");
    RunGame(relay, [] {
      SetUpOrbit();
      G.LEVEL = 1;
      G.PLANC(2) = 0;
      SeedRandom(4);  // the lower third: three lines
      ticks = 0;
      SetTimerHandler(20, [] {
        ++ticks;
        TICKHANDLER();
      });
      EnableTimerEvent();
      for (int i = 0; i < lead; ++i) PollEvents();
      TRANSPORT();
    });
    if (ticks == 0) continue;
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(fe.Errors().empty());
    ExpectCells(fe, 21, 1, "Spock reports", kColorSet.RED, kColorSet.BACKGROUND);
    ExpectCells(fe, 22, 10, "quantities", kColorSet.BLUE, kColorSet.BACKGROUND);
    ExpectCells(fe, 23, 10, "They are", kColorSet.BLUE, kColorSet.BACKGROUND);
    return;
  }
  FAIL() << "no tick came between the lines";
}

// Beaming up empty-handed takes no time, no draw and no redraw.
TEST(Transport, EmptyHandedReturn) {
  HeadlessFrontEnd fe;
  RunGame(fe, [] {
    SetUpOrbit();
    SeedRandom(1);
    G.TDOWN = 1;
    TRANSPORT();
    EXPECT_NEAR(RandomNumber(), 0.7649f, 0.0001f);  // still the first draw of the seed
  });
  EXPECT_EQ(Messages(fe), Lines{"TRANSPORTING UP..."});
  EXPECT_EQ(G.TDOWN, 0);
  EXPECT_EQ(G.SDATE, 5123);
  EXPECT_EQ(TrimmedLine(fe.LastScreen(), 14), "");
  EXPECT_TRUE(fe.Errors().empty());
}

// The planet used is the first entry of the ship's quadrant, whichever planet
// cell the ship orbits; with no entry there the party goes down and keeps
// what it held.
TEST(Transport, PlanetEntryOfTheQuadrant) {
  Transported first([] {
    G.SEC(3, 1) = "P";  // a second planet cell beside the ship
    G.PLANETS = 3;
    G.PLANI(3) = 3;
    G.PLANJ(3) = 5;
    G.PLANC(3) = 2;
  });
  EXPECT_EQ(G.PLANC(2), 0);
  EXPECT_EQ(G.PLANC(3), 2);
  EXPECT_EQ(G.HEREWEARE, 1);

  // The search begins at entry 1.
  Transported firstEntry([] {
    G.PLANI(1) = 3;
    G.PLANJ(1) = 5;
  });
  EXPECT_EQ(G.PLANC(1), 2);
  EXPECT_EQ(G.PLANC(2), 1);

  Transported none([] {
    G.PLANI(2) = 0;
    G.PLANJ(2) = 0;
    G.HEREWEARE = 1;
  });
  EXPECT_EQ(Messages(none.fe), Lines{"TRANSPORTING DOWN..."});
  EXPECT_EQ(G.TDOWN, 1);
  EXPECT_EQ(G.HEREWEARE, 1);
}

}  // namespace
