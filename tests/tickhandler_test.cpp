// The tick handler: Berserkers closing in, the count of ticks and the timed
// volley, the tractor beam, star bases lost, and when the tick is on.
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
#include "tick_fixture.h"

namespace {

using Sector = std::pair<float, float>;

const Text kBerserker = "\x15";
const Text kStar = "\x0f";

// A quiet level-1 game on its main screen: no Super Commander alive, no star
// base, and a tick count past every volley.
void SetUpTick() {
  SetUpPlay();
  G.SUPERS = 0;
  G.BASES = 0;
  G.KATT = 10;
  G.ENEMY = 0;
  G.KLINGS = 0;
}

void ShipAt(Sector at) {
  G.SEC(G.EX, G.EY) = ".";
  G.EX = at.first;
  G.EY = at.second;
  G.SEC(G.EX, G.EY) = "E";
}

void Follower(Sector at) {
  G.BERZERKS = G.BERZERKS + 1;
  G.BEZI(G.BERZERKS) = G.SX;
  G.BEZJ(G.BERZERKS) = G.SY;
  G.BEZA(G.BERZERKS) = 1;
  G.SEC(at.first, at.second) = kBerserker;
  G.ENEMY = G.ENEMY + 1;
}

std::vector<Sector> Berserkers() {
  std::vector<Sector> found;
  for (float x = 1; x <= 9; x++) {
    for (float y = 1; y <= 9; y++) {
      if (G.SEC(x, y) == kBerserker) found.emplace_back(x, y);
    }
  }
  return found;
}

std::string MessageArea(const Screen& screen) {
  std::string text;
  for (int row = 21; row <= 24; ++row) text += TrimmedLine(screen, row) + "\n";
  return text;
}

// ---- Berserkers -------------------------------------------------------------

TEST(TickBerserkers, FollowTheShipAndReachIt) {
  static Sector start;
  static std::vector<std::vector<Sector>> seen;
  const struct {
    Sector start;
    std::vector<Sector> path;  // after ticks 1 to 3
  } kCases[] = {
      {{2, 5}, {{3, 5}, {4, 5}, {5, 5}}},
      {{2, 2}, {{3, 3}, {4, 4}, {5, 5}}},
      {{9, 9}, {{8, 8}, {7, 7}, {6, 6}}},  // found in the map's last column and row
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.start.first) + "," + std::to_string(c.start.second));
    start = c.start;
    seen.clear();
    HeadlessFrontEnd fe;
    RecordingFrontEnd recording(fe);
    fe.Type("y\r");  // another game, after the score sheet
    RunGame(recording, [] {
      SetUpTick();
      G.EX = 6;
      G.EY = 5;
      Follower(start);
      for (int tick = 1; tick <= 3; ++tick) {
        TICKHANDLER();
        seen.push_back(Berserkers());
      }
      EXPECT_EQ(G.EATEN, 0);
      TICKHANDLER();
      seen.push_back(Berserkers());
    });
    ASSERT_EQ(seen.size(), 4u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(seen[i], (std::vector<Sector>{c.path[i]})) << i;
    // The fourth step reaches the ship: the score sheet, then the old game's
    // tick runs to its end, and its map drawing writes the ship's letter over
    // the Berserker.
    EXPECT_EQ(G.EATEN, 1);
    EXPECT_EQ(G.ENDOFGAME, 1);
    EXPECT_TRUE(seen[3].empty());
    EXPECT_EQ(G.SEC(6, 5), "E");
    bool sheet = false;
    for (const Screen& screen : recording.Screens()) {
      for (int row = 1; row <= 24; ++row) {
        if (TrimmedLine(screen, row) == "For letting a Doomsday Machine kill you : -2000") {
          sheet = true;
        }
      }
    }
    EXPECT_TRUE(sheet);
    EXPECT_TRUE(fe.Errors().empty());
  }
}

// What a Berserker does to the occupant of the sector it steps onto.
TEST(TickBerserkers, StepOntoAnOccupiedSector) {
  static Text occupant;
  const struct {
    const char* name;
    Text occupant;
    float klingons, klings, enemy, commanders, supers;
    float strength;    // of the sector afterwards
    const char* code;  // the true code afterwards; the chart keeps "1B3"
  } kCases[] = {
      {"regular ship", "K", 54, 0, 2, 4, 1, 0, "0B3"},
      {"Commander", "C", 54, 0, 2, 3, 1, 0, "1B3"},
      {"Super Commander", "S", 54, 0, 2, 4, 0, 0, "1B3"},
      {"star", kStar, 55, 1, 3, 4, 1, 1000000, "1B3"},
      {"planet", "P", 55, 1, 3, 4, 1, 1000000, "1B3"},
      {"star base", "B", 55, 1, 3, 4, 1, 1000000, "1B3"},
      {"Romulan", "R", 55, 1, 3, 4, 1, 1000000, "1B3"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    occupant = c.occupant;
    HeadlessFrontEnd fe;
    RunGame(fe, [] {
      SetUpTick();
      G.EX = 6;
      G.EY = 5;
      Follower({2, 5});
      G.SEC(3, 5) = occupant;
      G.STRENGTH(2, 5) = 10000;
      G.KLINGONS = 55;
      G.KLINGS = 1;
      G.ENEMY = 3;
      G.BASES = 1;
      G.ROMULANS = 1;
      // The quadrant's Commander is the second of the list, its Super
      // Commander the first; the first Commander is elsewhere.
      G.COMMANDERS = 4;
      G.COMI(1) = 1;
      G.COMJ(1) = 1;
      G.COMI(2) = G.SX;
      G.COMJ(2) = G.SY;
      G.SUPERS = 1;
      G.SUPI(1) = G.SX;
      G.SUPJ(1) = G.SY;
      G.HGAL(G.SX, G.SY) = "1B3";
      G.GAL(G.SX, G.SY) = "1B3";
      TICKHANDLER();
    });
    EXPECT_EQ(G.SEC(3, 5), kBerserker);
    EXPECT_EQ(G.SEC(2, 5), ".");
    EXPECT_EQ(G.STRENGTH(3, 5), c.strength);
    EXPECT_EQ(G.STRENGTH(2, 5), 10000);  // the strength stays behind
    EXPECT_EQ(G.KLINGONS, c.klingons);
    EXPECT_EQ(G.KLINGS, c.klings);
    EXPECT_EQ(G.ENEMY, c.enemy);
    EXPECT_EQ(G.COMMANDERS, c.commanders);
    EXPECT_EQ(G.SUPERS, c.supers);
    EXPECT_EQ(G.COMI(1), 1);
    EXPECT_EQ(G.COMI(2), c.occupant == "C" ? 0 : 3);
    EXPECT_EQ(G.SUPI(1), c.occupant == "S" ? 0 : 3);
    EXPECT_EQ(G.BASES, 1);
    EXPECT_EQ(G.ROMULANS, 1);
    EXPECT_EQ(G.HGAL(3, 5), c.code);
    EXPECT_EQ(G.GAL(3, 5), "1B3");
    EXPECT_TRUE(fe.Errors().empty());
  }
}

// Fault pinned: the true code kept a regular ship that a Berserker destroyed,
// so the chart stayed one too high and the quadrant, entered again, held a
// ship that KLINGONS no longer counted.
TEST(TickBerserkers, RegularShipDestroyedIsGoneFromTheQuadrant) {
  static bool anotherKill;
  const struct {
    const char* name;
    bool anotherKill;
    float left;
  } kCases[] = {
      {"another kill, then back", true, 1},
      {"straight back", false, 2},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    anotherKill = c.anotherKill;
    HeadlessFrontEnd fe;
    RunGame(fe, [] {
      SetUpTick();
      // Three regular ships, the galaxy's last; the ship at (4, 2) draws the
      // Berserker at (7, 2) onto the one at (6, 2).
      for (Sector at : {Sector{6, 2}, Sector{8, 8}, Sector{1, 9}}) {
        G.SEC(at.first, at.second) = "K";
        G.STRENGTH(at.first, at.second) = 1000;
      }
      G.KLINGS = 3;
      G.ENEMY = 3;
      G.KLINGONS = 3;
      G.HGAL(3, 5) = "300";
      G.GAL(3, 5) = "300";
      Follower({7, 2});
      TICKHANDLER();
      EXPECT_EQ(G.GAL(3, 5), "300");  // not charted until the quadrant is again
      if (anotherKill) {
        G.STRENGTH(8, 8) = 0;  // a wreck, swept by the volley
        KATTACKS();
      }
      G.SY = 6;
      INITSECT();
      G.SY = 5;
      INITSECT();
    });
    int ships = 0;
    for (float x = 1; x <= 9; x++) {
      for (float y = 1; y <= 9; y++) ships += G.SEC(x, y) == "K" ? 1 : 0;
    }
    EXPECT_EQ(ships, c.left) << SectorMapText();
    EXPECT_EQ(G.GAL(3, 5), std::to_string(ships) + "00");
    EXPECT_EQ(G.KLINGONS, c.left);
    EXPECT_EQ(G.KLINGS, c.left);
    EXPECT_TRUE(fe.Errors().empty());
  }
}

// The Berserker found last moves first; one that falls into a black hole ends
// the moves of the tick, and the first follower of the roster stops following.
TEST(TickBerserkers, BlackHoleEndsTheMoves) {
  HeadlessFrontEnd fe;
  RunGame(fe, [] {
    SetUpTick();
    G.EX = 5;
    G.EY = 8;
    Follower({1, 4});
    Follower({7, 2});
    G.SEC(6, 3) = " ";
    TICKHANDLER();
  });
  EXPECT_EQ(Berserkers(), (std::vector<Sector>{{1, 4}}));
  EXPECT_EQ(G.SEC(6, 3), " ");
  EXPECT_EQ(G.SEC(7, 2), ".");
  EXPECT_EQ(G.KBERZERKERS, 1);
  EXPECT_EQ(G.BEZA(1), 0);
  EXPECT_EQ(G.BEZA(2), 1);
  EXPECT_EQ(G.ENEMY, 2);
  EXPECT_NE(MessageArea(fe.LastScreen())
                .find("Spock reports, 'Doomsday Machine just fell down a Black Hole, Captain.'"),
            std::string::npos)
      << MessageArea(fe.LastScreen());
  EXPECT_TRUE(fe.Errors().empty());
}

// A Berserker that falls into a black hole releases the roster's first
// follower, wherever in the roster that is: here the last of three entries.
TEST(TickBerserkers, BlackHoleReleasesTheFirstFollowerOfTheRoster) {
  HeadlessFrontEnd fe;
  RunGame(fe, [] {
    SetUpTick();
    G.EX = 6;
    G.EY = 5;
    // Two Berserkers of quadrant 1, 1, not following.
    G.BERZERKS = 2;
    for (float i = 1; i <= 2; i++) {
      G.BEZI(i) = 1;
      G.BEZJ(i) = 1;
      G.BEZA(i) = 0;
    }
    Follower({2, 5});
    G.SEC(3, 5) = " ";
    TICKHANDLER();
  });
  EXPECT_EQ(G.BERZERKS, 3);
  EXPECT_EQ(G.BEZA(1), 0);
  EXPECT_EQ(G.BEZA(2), 0);
  EXPECT_EQ(G.BEZA(3), 0);
  EXPECT_EQ(G.KBERZERKERS, 1);
}

// A slot that this tick's scan does not fill keeps the position of an earlier
// tick and is moved all the same.
TEST(TickBerserkers, SlotsKeepTheirContentsBetweenTicks) {
  HeadlessFrontEnd fe;
  RunGame(fe, [] {
    SetUpTick();
    G.EX = 9;
    G.EY = 9;
    Follower({1, 1});
    Follower({1, 5});
    TICKHANDLER();  // (1, 5) in slot 1 to (2, 6), (1, 1) in slot 2 to (2, 2)
    G.SEC(2, 6) = ".";
    TICKHANDLER();  // (2, 2) now in slot 2; slot 1 still holds (2, 6)
  });
  EXPECT_EQ(Berserkers(), (std::vector<Sector>{{3, 3}, {3, 7}}));
  EXPECT_TRUE(fe.Errors().empty());
}

// Fault: Berserkers that do not follow the ship can outnumber the slots; the
// scan stored them below slot 0 and raised a subscript error in play.
TEST(TickBerserkers, MoreBerserkersThanSlotsRaiseNoError) {
  HeadlessFrontEnd fe;
  RunGame(fe, [] {
    SetUpTick();
    G.EX = 9;
    G.EY = 9;
    Follower({1, 1});
    G.SEC(1, 3) = kBerserker;
    G.SEC(1, 5) = kBerserker;
    TICKHANDLER();
  });
  EXPECT_EQ(Berserkers(), (std::vector<Sector>{{1, 3}, {1, 5}, {2, 2}}));
  EXPECT_TRUE(fe.Errors().empty());
}

// ---- Tick count and volley ----------------------------------------------------

// The volley comes when the count equals 2 or 3 as the tick's first draw
// decides; a count past 3 is never matched again.
TEST(TickVolley, CountAndVolley) {
  static float katt;
  static int skip;
  const struct {
    const char* name;
    float before;
    bool lowDraw;  // floor(2r) + 2 is 2
    float after;
  } kCases[] = {
      {"2 drawn at 2", 1, true, 0}, {"3 drawn at 2", 1, false, 2}, {"3 drawn at 3", 2, false, 0},
      {"2 drawn at 3", 2, true, 3}, {"past 3", 3, true, 4},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    katt = c.before;
    skip = DrawsToSkip(
        [&](const std::vector<float>& d, std::size_t n) { return (d[n] < 0.5f) == c.lowDraw; });
    ASSERT_GE(skip, 0);
    HeadlessFrontEnd fe;
    RunGame(fe, [] {
      SetUpTick();
      G.KATT = katt;
      SkipDraws(skip);
      TICKHANDLER();
    });
    EXPECT_EQ(G.KATT, c.after);
  }
  // Once past 3 no tick brings a volley for the rest of the game.
  HeadlessFrontEnd fe;
  RunGame(fe, [] {
    SetUpTick();
    G.KATT = 4;
    for (int i = 0; i < 40; ++i) TICKHANDLER();
  });
  EXPECT_EQ(G.KATT, 44);
  EXPECT_TRUE(fe.Errors().empty());
}

// ---- Super Commanders ---------------------------------------------------------

struct PullCase {
  const char* name;
  float level, energy, shields, condition;
  bool pulled;
};

TEST(TickTractorBeam, WhoIsPulled) {
  static PullCase pull;
  static int skip;
  const PullCase kCases[] = {
      {"low energy", 2, 2999, 1, 1, true},
      {"enough energy", 2, 3000, 1, 1, false},
      {"docked", 2, 2999, 1, -1, false},
      {"beginner", 1, 2999, -1, 1, false},
      {"damaged shields", 3, 20000, -1, 1, true},  // with a draw above 1/3
      {"damaged shields, docked", 3, 20000, -1, -1, false},
      {"lowered shields", 3, 20000, 0, 1, false},  // the same draw; only damage counts
  };
  // The second test's draw is the tick's second: above 1/3, and the third
  // (the star base) harmless.
  skip = DrawsToSkip([](const std::vector<float>& d, std::size_t n) { return d[n + 1] > 0.5f; });
  ASSERT_GE(skip, 0);
  for (const PullCase& c : kCases) {
    SCOPED_TRACE(c.name);
    pull = c;
    HeadlessFrontEnd fe;
    RunGame(fe, [] {
      SetUpTick();
      G.LEVEL = pull.level;
      G.ENERGY = pull.energy;
      G.SHIELDS = pull.shields;
      G.CONDITION = pull.condition;
      G.SUPERS = 2;
      G.SUPI(2) = 7;
      G.SUPJ(2) = 8;
      G.SUPI(3) = 1;
      G.SUPJ(3) = 1;
      G.HGAL(7, 8) = "000";
      SkipDraws(skip);
      TICKHANDLER();
    });
    EXPECT_EQ(G.SX, c.pulled ? 7 : 3);
    EXPECT_EQ(G.SY, c.pulled ? 8 : 5);
    EXPECT_EQ(G.EX, 4);  // the ship keeps its sector
    EXPECT_EQ(G.EY, 2);
    EXPECT_TRUE(fe.Errors().empty());
  }
}

// The pull goes to the first of the three entries still alive, and none comes
// while any entry shares the ship's quadrant (3, 5), column and row both.
TEST(TickTractorBeam, FirstLivingEntryOfTheThree) {
  static const Sector* supers;
  const struct {
    const char* name;
    Sector supers[3];
    Sector quadrant;  // the ship's afterwards
  } kCases[] = {
      {"only the third alive", {{0, 0}, {0, 0}, {9, 9}}, {9, 9}},
      {"the first alive", {{1, 9}, {0, 0}, {7, 8}}, {1, 9}},
      {"the third in the ship's quadrant", {{7, 8}, {0, 0}, {3, 5}}, {3, 5}},
      {"one in the ship's column", {{3, 9}, {0, 0}, {0, 0}}, {3, 9}},
      {"one in the ship's row", {{9, 5}, {0, 0}, {0, 0}}, {9, 5}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    supers = c.supers;
    HeadlessFrontEnd fe;
    RunGame(fe, [] {
      SetUpTick();
      G.LEVEL = 2;
      G.ENERGY = 2999;
      G.SUPERS = 0;
      for (float i = 1; i <= 3; i++) {
        const Sector at = supers[static_cast<int>(i) - 1];
        G.SUPI(i) = at.first;
        G.SUPJ(i) = at.second;
        if (at.first != 0) {
          G.SUPERS = G.SUPERS + 1;
          G.HGAL(at.first, at.second) = "000";
        }
      }
      TICKHANDLER();
    });
    EXPECT_EQ(G.SX, c.quadrant.first);
    EXPECT_EQ(G.SY, c.quadrant.second);
    EXPECT_TRUE(fe.Errors().empty());
  }
}

// With damaged shields the pull needs r × LEVEL above 1, r the tick's second
// draw: above 1/3 on level 3, above 0.5 on level 2, where 0.5 itself is too
// little.
TEST(TickTractorBeam, DamagedShieldsPullForADrawAboveOneOverLevel) {
  static float level;
  static int skip;
  const struct {
    float level;
    float low, high;  // the second draw, both included
    bool pulled;
  } kCases[] = {
      {3, 0.34f, 0.49f, true},
      {2, 0.34f, 0.49f, false},
      {2, 0.5f, 0.5f, false},
      {2, 0.51f, 0.74f, true},
  };
  constexpr double kSeed = 94760;  // its draws include 0.5 exactly
  const std::vector<float> draws = DrawsAfterSeed(kSeed, 400);
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.level << " " << c.low);
    level = c.level;
    skip = -1;
    for (std::size_t n = 0; n + 1 < draws.size() && skip < 0; ++n) {
      if (draws[n + 1] >= c.low && draws[n + 1] <= c.high) skip = static_cast<int>(n);
    }
    ASSERT_GE(skip, 0);
    HeadlessFrontEnd fe;
    RunGame(fe, [] {
      SetUpTick();
      G.LEVEL = level;
      G.SHIELDS = -1;
      G.SUPERS = 1;
      G.SUPI(1) = 7;
      G.SUPJ(1) = 8;
      G.HGAL(7, 8) = "000";
      SeedRandom(kSeed);
      SkipDraws(skip);
      TICKHANDLER();
    });
    EXPECT_EQ(G.SX, c.pulled ? 7 : 3);
    EXPECT_TRUE(fe.Errors().empty());
  }
}

// A Berserker ends the game and the tick goes on with the old game: the pull
// still comes. Fault pinned: the pull put the cursor back on the score sheet,
// outside the message area: an error box.
TEST(TickTractorBeam, PullAfterTheGameHasEndedRaisesNoError) {
  HeadlessFrontEnd fe;
  fe.Type("y\r");  // another game, after the score sheet
  RunGame(fe, [] {
    SetUpTick();
    G.LEVEL = 2;
    G.ENERGY = 2999;
    G.SUPERS = 2;
    G.SUPI(2) = 7;
    G.SUPJ(2) = 8;
    G.HGAL(7, 8) = "000";
    Follower({G.EX + 1, G.EY});
    TICKHANDLER();
  });
  EXPECT_EQ(G.EATEN, 1);
  EXPECT_EQ(G.ENDOFGAME, 1);
  EXPECT_EQ(G.SX, 7);
  EXPECT_EQ(G.SY, 8);
  EXPECT_EQ(G.GAL(7, 8), "000");
  EXPECT_EQ(fe.LastScreen().cursorRow, 24);
  EXPECT_TRUE(fe.Errors().empty());
}

// Idling at the prompt with low energy: the next tick pulls the ship into the
// quadrant of the first Super Commander alive, with the report.
TEST(TickTractorBeam, PullFromThePrompt) {
  HeadlessFrontEnd fe;
  fe.Pass(10.5);
  RunGame(fe, [] {
    SetUpTick();
    G.LEVEL = 2;
    G.ENERGY = 2999;
    G.SUPERS = 2;
    G.SUPI(2) = 7;
    G.SUPJ(2) = 8;
    G.HGAL(7, 8) = "000";
    SetTimerHandler(10, &TICKHANDLER);
    COMMANDLOOP();
  });
  EXPECT_EQ(G.SX, 7);
  EXPECT_EQ(G.SY, 8);
  EXPECT_EQ(G.GAL(7, 8), "000");  // the new quadrant is built and charted
  EXPECT_EQ(G.SEC(4, 2), "E");
  int supers = 0;
  for (float x = 1; x <= 9; x++) {
    for (float y = 1; y <= 9; y++) supers += G.SEC(x, y) == "S" ? 1 : 0;
  }
  EXPECT_EQ(supers, 1);
  EXPECT_EQ(MessageArea(fe.LastScreen()),
            "Command ? U.S.S. ENTERPRISE pulled to quadrant  7 , 8\n"
            " by long range tractor beam.\n"
            "Command ?\n"
            "\n");
  EXPECT_EQ(fe.LastScreen().cursorRow, 23);  // put back behind "Command ?"
  EXPECT_EQ(fe.LastScreen().cursorColumn, 10);
  EXPECT_EQ(fe.Row(1).substr(51, 20), "  Sector 7 , 8  Map ");
  EXPECT_TRUE(fe.Errors().empty());
}

// ---- Star bases -----------------------------------------------------------------

struct BaseCase {
  const char* name;
  float level, supers;
  Sector ship;      // the ship's quadrant
  Sector lost;      // the quadrant whose base is destroyed; (0, 0) for none
  float bases = 3;  // BASES, whatever the chart shows
};

// Three bases on the player's chart. The search goes by column, so the base
// at stake is the one at (2, 7) unless the ship stands there.
struct ChartedBase {
  Sector at;
  const char* gal;
  const char* hgal;
  const char* lost;  // both charts once its base is destroyed
};
const ChartedBase kChartedBases[] = {
    {{3, 5}, "-B-", "0B1", "001"},
    {{2, 7}, "-B-", "3B5", "305"},
    {{4, 1}, "1B3", "1B3", "103"},
};

void ChartThreeBases() {
  G.BASES = 3;
  for (const ChartedBase& base : kChartedBases) {
    G.GAL(base.at.first, base.at.second) = base.gal;
    G.HGAL(base.at.first, base.at.second) = base.hgal;
    G.CGAL(base.at.first, base.at.second) = 5123;
  }
}

// A tick on the intermediate level with a Super Commander elsewhere, so a
// base on the chart can be lost.
void SetUpTickWithASuperCommanderElsewhere() {
  SetUpTick();
  G.LEVEL = 2;
  G.SUPERS = 1;
  G.SUPI(1) = 8;
  G.SUPJ(1) = 8;
}

TEST(TickStarBase, LostToTheEnemy) {
  static BaseCase base;
  static int skip;
  const BaseCase kCases[] = {
      {"found", 2, 1, {3, 5}, {2, 7}},
      {"no Super Commander left", 2, 0, {3, 5}, {0, 0}},
      {"beginner", 1, 1, {3, 5}, {0, 0}},
      // The first base on the chart is the ship's own: the next one goes.
      {"the ship at the first base", 2, 1, {2, 7}, {3, 5}},
      // Only the ship's quadrant is skipped, not its column or its row.
      {"the ship in the first base's column", 2, 1, {2, 3}, {2, 7}},
      {"the ship in the first base's row", 2, 1, {1, 7}, {2, 7}},
      {"one base left", 2, 1, {3, 5}, {2, 7}, 1},
      // The chart still shows bases that no longer exist.
      {"no base left", 2, 1, {3, 5}, {0, 0}, 0},
  };
  // Three draws before the base number: the volley's, the second pull
  // test's, and the one that puts a base at stake.
  skip = DrawsToSkip([](const std::vector<float>& d, std::size_t n) {
    return d[n + 2] >= 0.48f && d[n + 2] <= 0.5f;
  });
  ASSERT_GE(skip, 0);
  for (const BaseCase& c : kCases) {
    SCOPED_TRACE(c.name);
    base = c;
    const bool destroyed = c.lost.first != 0;
    HeadlessFrontEnd fe;
    RunGame(fe, [] {
      SetUpTick();
      G.LEVEL = base.level;
      G.SUPERS = base.supers;
      G.SUPI(1) = base.supers > 0 ? 8 : 0;
      G.SUPJ(1) = base.supers > 0 ? 8 : 0;
      G.SX = base.ship.first;
      G.SY = base.ship.second;
      ChartThreeBases();
      G.BASES = base.bases;
      PrintText("Command ? ");
      SkipDraws(skip);
      TICKHANDLER();
    });
    const std::string area = MessageArea(fe.LastScreen());
    EXPECT_EQ(G.BASES, destroyed ? c.bases - 1 : c.bases);
    for (const ChartedBase& charted : kChartedBases) {
      SCOPED_TRACE(charted.hgal);
      const float x = charted.at.first;
      const float y = charted.at.second;
      const bool lost = charted.at == c.lost;
      EXPECT_EQ(G.HGAL(x, y), lost ? charted.lost : charted.hgal);
      EXPECT_EQ(G.GAL(x, y), lost ? charted.lost : charted.gal);
      EXPECT_EQ(G.CGAL(x, y), lost ? 0 : 5123);
    }
    if (destroyed) {
      const std::size_t at = area.find("Uhura reports, 'StarFeet reports StarBase ");
      ASSERT_NE(at, std::string::npos) << area;
      const int x = static_cast<int>(c.lost.first);
      const int y = static_cast<int>(c.lost.second);
      const std::string quadrant = "in quadrant  " + std::to_string(x) + " , " + std::to_string(y);
      EXPECT_NE(area.find(quadrant, at), std::string::npos) << area;
      EXPECT_NE(area.find(" is DESTROYED !'\nCommand ?", at), std::string::npos) << area;
      // The galaxy map shows it.
      EXPECT_EQ(fe.Row(y + 3).substr(static_cast<std::size_t>(4 * x), 3),
                G.HGAL(c.lost.first, c.lost.second));
    } else {
      EXPECT_EQ(area.find("DESTROYED"), std::string::npos) << area;
    }
    // The prompt is printed again when a base was searched for.
    EXPECT_EQ(area.find("Command ? Command ?") != std::string::npos,
              c.name == std::string("no Super Commander left"))
        << area;
    if (destroyed || (base.level > 1 && base.bases > 0)) {
      EXPECT_EQ(TrimmedLine(fe.LastScreen(), 25), kHintLine);
    }
    EXPECT_TRUE(fe.Errors().empty());
  }
}

// A base is at stake only for a draw from 0.48f to 0.5, both included. The
// generator's draws are the multiples of 2^-24: 0.48f lies between two of
// them and 0.5 is one, so each row takes the draw next to a bound.
TEST(TickStarBase, AtStakeOnlyForDrawsFromPoint48ToPoint5) {
  static double seed;
  static int skip;
  static float drawAfter;
  const struct {
    const char* name;
    double seed;
    int skip;    // after which the tick's third draw is `draw`
    float draw;  // exactly
    bool lost;
  } kCases[] = {
      {"just below 0.48", 60939, 146, 0.479999959f, false},
      {"just above 0.48", 15680, 133, 0.480000019f, true},
      {"0.5", 94760, 253, 0.5f, true},
      {"just above 0.5", 29269, 188, 0.50000006f, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The volley's draw and the second pull test's come first.
    const std::vector<float> draws = DrawsAfterSeed(c.seed, c.skip + 5);
    const std::size_t first = static_cast<std::size_t>(c.skip);
    ASSERT_EQ(draws[first + 2], c.draw);
    seed = c.seed;
    skip = c.skip;
    HeadlessFrontEnd fe;
    RunGame(fe, [] {
      SetUpTickWithASuperCommanderElsewhere();
      ChartThreeBases();
      PrintText("Command ? ");
      SeedRandom(seed);
      SkipDraws(skip);
      TICKHANDLER();
      drawAfter = RandomNumber();
    });
    // A lost base's number takes one more draw.
    EXPECT_EQ(drawAfter, draws[first + (c.lost ? 4 : 3)]);
    EXPECT_EQ(G.BASES, c.lost ? 2 : 3);
    EXPECT_EQ(G.HGAL(2, 7), c.lost ? "305" : "3B5");
    EXPECT_EQ(G.GAL(2, 7), c.lost ? "305" : "-B-");
    EXPECT_EQ(MessageArea(fe.LastScreen()).find("is DESTROYED !'") != std::string::npos, c.lost);
    EXPECT_TRUE(fe.Errors().empty());
  }
}

// The report numbers the lost base floor(1 + 20r), from 1 to 20, with the
// draw after the one that put a base at stake.
TEST(TickStarBase, ReportedBaseNumberFrom1To20) {
  static int skip;
  const struct {
    float low, high;  // the number's draw
    const char* report;
  } kCases[] = {
      {0.0f, 0.04f, "StarBase  1 in quadrant"},
      {0.96f, 1.0f, "StarBase  20 in quadrant"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.report);
    skip = DrawsToSkip([&](const std::vector<float>& d, std::size_t n) {
      return d[n + 2] >= 0.48f && d[n + 2] <= 0.5f && d[n + 3] >= c.low && d[n + 3] < c.high;
    });
    ASSERT_GE(skip, 0);
    HeadlessFrontEnd fe;
    RunGame(fe, [] {
      SetUpTickWithASuperCommanderElsewhere();
      ChartThreeBases();
      SkipDraws(skip);
      TICKHANDLER();
    });
    EXPECT_NE(MessageArea(fe.LastScreen()).find(c.report), std::string::npos)
        << MessageArea(fe.LastScreen());
    EXPECT_TRUE(fe.Errors().empty());
  }
}

// The search goes over the whole chart: a base in its first or last column or
// row is found when it is the only one.
TEST(TickStarBase, SearchReachesTheChartsEdges) {
  static Sector at;
  static int skip;
  skip = DrawsToSkip([](const std::vector<float>& d, std::size_t n) {
    return d[n + 2] >= 0.48f && d[n + 2] <= 0.5f;
  });
  ASSERT_GE(skip, 0);
  for (Sector base : {Sector{1, 9}, Sector{9, 1}, Sector{9, 9}}) {
    SCOPED_TRACE(testing::Message() << base.first << "," << base.second);
    at = base;
    HeadlessFrontEnd fe;
    RunGame(fe, [] {
      SetUpTickWithASuperCommanderElsewhere();
      G.BASES = 1;
      G.GAL(at.first, at.second) = "-B-";
      G.HGAL(at.first, at.second) = "2B4";
      SkipDraws(skip);
      TICKHANDLER();
    });
    EXPECT_EQ(G.BASES, 0);
    EXPECT_EQ(G.HGAL(at.first, at.second), "204");
    EXPECT_TRUE(fe.Errors().empty());
  }
}

// A tick that destroys no base puts the cursor back where it found it after
// its own reports, also on the message area's first row.
TEST(TickStarBase, NoLossPutsTheCursorBack) {
  HeadlessFrontEnd fe;
  RunGame(fe, [] {
    SetUpTick();
    G.EX = 6;
    G.EY = 5;
    Follower({2, 5});
    G.SEC(3, 5) = " ";
    ClearScreen();
    PrintText("Command ? ");
    TICKHANDLER();
  });
  EXPECT_EQ(fe.LastScreen().cursorRow, 21);
  EXPECT_EQ(fe.LastScreen().cursorColumn, 11);
  EXPECT_TRUE(fe.Errors().empty());
}

// ---- When the tick is on -------------------------------------------------------

// An undocked player idling at the prompt gets a tick every period; a docked
// one gets none until the next pass of the command loop, and a Super Commander
// sharing the quadrant stops them too.
TEST(TickSwitching, IdlingAtThePrompt) {
  static float condition;
  static bool superHere;
  const struct {
    const char* name;
    float condition;
    bool superHere;
    bool command;  // a command after 65 s, then 25 s more
    float ticks;
  } kCases[] = {
      {"undocked", 1, false, false, 3},
      {"docked", -1, false, false, 1},
      {"docked, then a command", -1, false, true, 2},
      {"Super Commander here", 1, true, false, 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    condition = c.condition;
    superHere = c.superHere;
    HeadlessFrontEnd fe;
    fe.Pass(65);
    if (c.command) fe.Type("x\r").Pass(25);
    RunGame(fe, [] {
      SetUpTick();
      G.CONDITION = condition;
      if (superHere) {
        G.SUPERS = 1;
        G.SUPI(1) = G.SX;
        G.SUPJ(1) = G.SY;
      }
      COMMANDLOOP();
    });
    EXPECT_EQ(G.KATT - 10, c.ticks);
    EXPECT_TRUE(fe.Errors().empty());
  }
}

// The help pages switch the tick off: a tick due while they are shown is
// dropped, and the period starts anew when they end.
TEST(TickSwitching, HelpPagesDropADueTick) {
  for (double after : {15.0, 25.0}) {
    SCOPED_TRACE(after);
    HeadlessFrontEnd fe;
    fe.Pass(15).Key(kScanF1).Pass(10).Type("123456789").Pass(after);
    RunGame(fe, [] {
      SetUpTick();
      COMMANDLOOP();
    });
    EXPECT_EQ(G.KATT - 10, after < 20 ? 0 : 1);
  }
}

TEST(TickSwitching, PeriodByLevel) {
  const struct {
    const char* level;
    double period;
  } kCases[] = {{"B", 20}, {"I", 10}, {"E", 5}};
  for (const auto& c : kCases) {
    for (double idle : {c.period - 0.3, c.period + 0.3}) {
      SCOPED_TRACE(std::string(c.level) + " " + std::to_string(idle));
      HeadlessFrontEnd fe;
      fe.SetTime(12 * 3600.0);
      TypeStartAnswers(fe, StartAnswers{c.level, "Y", "C"});
      fe.Pass(idle);
      RunGame(fe, [] {
        RESTARTPOINT();
        COMMANDLOOP();
      });
      EXPECT_EQ(G.KATT, idle < c.period ? 0 : 1);
      EXPECT_TRUE(fe.Errors().empty());
    }
  }
}

}  // namespace

namespace {

// A Berserker next to the ship at the prompt: its first tick ends the game,
// and the next game starts.
void EatenThenAnotherStart() {
  SetUpTick();
  ShipAt({6, 5});
  Follower({5, 5});
  EnableTimerEvent();
  COMMANDLOOP();
  RESTARTPOINT();
}

// Fault: a tick whose Berserker ended the game finishes on the old game and
// switches the tick on again; the next game's start-up then got ticks that
// drew the sector map over the questions and squeezed them into rows 21 to 24.
TEST(TickSwitching, NoTickDuringTheNextStartUp) {
  HeadlessFrontEnd fe;
  WatchingFrontEnd watching(fe);
  fe.Pass(20.5).Type("y\r");  // eaten at the prompt; another game
  fe.Pass(45);                // the level question waits
  TypeStartAnswers(fe, StartAnswers{});
  RunGame(watching, &EatenThenAnotherStart);
  EXPECT_EQ(G.KATT, 0);
  // The questions after the long wait stand under the title, with no map.
  ASSERT_GE(watching.KeyScreens().size(), 5u);
  const Screen& asked = watching.KeyScreens()[4];  // at the colour answer
  EXPECT_EQ(ScreenLine(asked, 1).find("Sector"), std::string::npos);
  EXPECT_TRUE(RowStartsWith(asked, 1, "Zarv  (ZARV32)  Version 3.2"));
  EXPECT_TRUE(RowStartsWith(asked, 23, "Is this a color monitor"));
  EXPECT_TRUE(fe.Errors().empty());
}

// Fault: the tick did nothing for the whole start-up of the next game, also
// once its galaxy existed. It does nothing only while the questions are
// asked; on the orders screen it runs on the new game.
TEST(TickSwitching, TicksOnTheNextGamesOrdersScreen) {
  HeadlessFrontEnd fe;
  WatchingFrontEnd watching(fe);
  fe.Pass(20.5).Type("y\r");  // eaten at the prompt; another game
  fe.Type("B\rY\rC\r");       // answered before the tick left on comes again
  fe.Pass(25).Type(" ");      // which it does while the orders wait
  RunGame(watching, &EatenThenAnotherStart);
  EXPECT_TRUE(fe.ScriptDone());
  EXPECT_EQ(G.KATT, 1);
  // Its sector-map redraw stands over the orders page, which waits on.
  const Screen& orders = watching.KeyScreens().back();
  EXPECT_TRUE(RowStartsWith(orders, 1, "STARFLEET ORDERS, STARDATE:"));
  EXPECT_EQ(ScreenLine(orders, 1).substr(53, 6), "Sector");
  EXPECT_TRUE(RowStartsWith(orders, 10, "Strike any key to begin your mission..."));
  // The cursor stayed in the message area: no error 5 for a row above it.
  EXPECT_TRUE(fe.Errors().empty());
  // Fault: the redraw's narrow window made the clear after the orders miss
  // the page, and its lines showed through the main screen.
  for (int row = 1; row <= 25; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(fe.Row(row).find("Congratulations"), std::string::npos);
  }
}

}  // namespace
