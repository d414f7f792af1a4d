// Building the sector map of the quadrant the ship enters.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/print.h"
#include "game/tables.h"
#include "game_fixture.h"
#include "seeded_draws.h"

namespace {

constexpr float kQx = 4.0f;  // the quadrant the ship enters
constexpr float kQy = 5.0f;

// What the entered quadrant holds besides its code; every list also gets one
// entry elsewhere, which the build must leave alone.
struct Quadrant {
  float level = 1.0f;
  const char* code = "000";
  float ex = 4.0f;
  float ey = 4.0f;
  float condition = 1.0f;
  int commanders = 0;
  int supers = 0;
  int berserkers = 0;  // listed in this quadrant
  int followers = 0;   // following the ship from another quadrant
  int planets = 0;
  float romulans = 0.0f;
  bool nextGeneration = false;
};

void Prepare(const Quadrant& q) {
  ResetProgramState();
  const NameSet& names = q.nextGeneration ? kNextGenerationNames : kClassicNames;
  G.SOFFICER = names.SOFFICER;
  G.WOFFICER = names.WOFFICER;
  G.MENEMIES = names.MENEMIES;
  G.BENEMIES = names.BENEMIES;
  G.BACKGROUND = kColorSet.BACKGROUND;
  G.RED = kColorSet.RED;
  G.BLUE = kColorSet.BLUE;
  G.GREEN = kColorSet.GREEN;
  G.LEVEL = q.level;
  G.SX = kQx;
  G.SY = kQy;
  G.EX = q.ex;
  G.EY = q.ey;
  G.CONDITION = q.condition;
  G.HGAL(kQx, kQy) = q.code;
  G.GAL(kQx, kQy) = "---";
  G.ROMULANS = q.romulans;

  auto fill = [](auto& xs, auto& ys, float& count, int here) {
    count = static_cast<float>(here) + 1.0f;
    for (float i = 1.0f; i <= count; i += 1.0f) {
      xs(i) = kQx;
      ys(i) = kQy;
    }
    // Second in the list, so that the first entry is here, and the last one
    // too where two are.
    const float elsewhere = here > 0 ? 2.0f : 1.0f;
    xs(elsewhere) = 1.0f;
    ys(elsewhere) = 2.0f;
  };
  fill(G.COMI, G.COMJ, G.COMMANDERS, q.commanders);
  fill(G.SUPI, G.SUPJ, G.SUPERS, q.supers);
  fill(G.PLANI, G.PLANJ, G.PLANETS, q.planets);
  fill(G.BEZI, G.BEZJ, G.BERZERKS, q.berserkers);
  for (int i = 0; i < q.followers; ++i) {
    G.BERZERKS = G.BERZERKS + 1.0f;
    G.BEZI(G.BERZERKS) = 8.0f;
    G.BEZJ(G.BERZERKS) = 8.0f;
    G.BEZA(G.BERZERKS) = 1.0f;
  }
}

HeadlessFrontEnd Build(const Quadrant& q, double seed, void (*adjust)() = nullptr) {
  Prepare(q);
  if (adjust != nullptr) adjust();
  HeadlessFrontEnd fe;
  // The build at the seed, then a mark that shows the colours it left.
  RunGame(fe, [seed] {
    SeedRandom(seed);
    UseColor(G.GREEN);
    INITSECT();
    PrintText("#");
  });
  EXPECT_TRUE(fe.Errors().empty());
  return fe;
}

std::map<std::string, int> CountCells() {
  std::map<std::string, int> counts;
  for (float x = 1.0f; x <= 9.0f; x += 1.0f) {
    for (float y = 1.0f; y <= 9.0f; y += 1.0f) ++counts[G.SEC(x, y)];
  }
  return counts;
}

const std::string kBerserker(1, '\x15');
const std::string kStar(1, '\x0F');

TEST(Initsect, PlacesTheQuadrantOnFreeSectorsAndCountsIt) {
  const Quadrant kCases[] = {
      {.level = 1.0f, .code = "3B2", .ex = 9.0f, .ey = 9.0f, .commanders = 1},
      {.level = 2.0f,
       .code = "806",
       .ex = 1.0f,
       .ey = 1.0f,
       .supers = 1,
       .berserkers = 1,
       .planets = 2,
       .romulans = 1.0f},
      {.level = 3.0f,
       .code = "5B4",
       .ex = 8.0f,
       .ey = 7.0f,
       .commanders = 2,
       .supers = 1,
       .berserkers = 1,
       .followers = 2,
       .planets = 2,
       .romulans = 9.0f},
      // Hostile ships without regular ones.
      {.level = 2.0f, .code = "002", .ex = 5.0f, .ey = 8.0f, .supers = 1, .followers = 1},
      // Romulans, planets and a base alone are no hostile ships.
      {.level = 3.0f, .code = "0B3", .planets = 1, .romulans = 9.0f},
  };
  int romulansSeen = 0;
  int blackHolesSeen = 0;
  for (const Quadrant& q : kCases) {
    for (int seed = 0; seed < 25; ++seed) {
      SCOPED_TRACE(testing::Message() << q.code << " on level " << q.level << ", seed " << seed);
      Build(q, 1000.0 + 977.3 * seed);
      SCOPED_TRACE(SectorMapText());
      const std::string code = q.code;
      std::map<std::string, int> cells = CountCells();

      EXPECT_EQ(cells["E"], 1);
      EXPECT_EQ(G.SEC(q.ex, q.ey), "E");
      EXPECT_EQ(cells["K"], code[0] - '0');
      EXPECT_EQ(cells["B"], code[1] == 'B' ? 1 : 0);
      EXPECT_EQ(cells[kStar], code[2] - '0');
      EXPECT_EQ(cells["C"], q.commanders);
      EXPECT_EQ(cells["S"], q.supers);
      EXPECT_EQ(cells[kBerserker], q.berserkers + q.followers);
      EXPECT_EQ(cells["P"], q.planets);
      EXPECT_LE(cells["R"], std::min(2.0f, q.romulans));
      EXPECT_LE(cells[" "], q.level == 1.0f ? 0.0f : q.level);
      romulansSeen += cells["R"];
      blackHolesSeen += cells[" "];

      EXPECT_EQ(G.KLINGS, static_cast<float>(cells["K"]));
      const int hostile = cells["K"] + cells["C"] + cells["S"] + cells[kBerserker];
      EXPECT_EQ(G.ENEMY, static_cast<float>(hostile));
      EXPECT_EQ(G.CONDITION, hostile > 0 ? 3.0f : q.condition);
      EXPECT_EQ(G.BFLAG, static_cast<float>(q.followers));
      for (float i = 1.0f; i <= G.BERZERKS; i += 1.0f) {
        if (G.BEZA(i) != 1.0f) continue;
        EXPECT_EQ(G.BEZI(i), kQx);
        EXPECT_EQ(G.BEZJ(i), kQy);
      }
      EXPECT_EQ(G.GAL(kQx, kQy), code);

      for (float x = 0.0f; x <= 10.0f; x += 1.0f) {
        for (float y = 0.0f; y <= 10.0f; y += 1.0f) {
          SCOPED_TRACE(testing::Message() << "sector " << x << "," << y);
          const Text cell = G.SEC(x, y);
          if (x == 0.0f || y == 0.0f || x == 10.0f || y == 10.0f) {
            EXPECT_EQ(cell, "");
            continue;
          }
          if (cell != "." && cell != "E") {
            EXPECT_LE(x, 8.0f);
            EXPECT_LE(y, 7.0f);
          }
          const float strength = G.STRENGTH(x, y);
          if (cell == "K") {
            EXPECT_EQ(strength, 1000.0f);
          } else if (cell == "C") {
            EXPECT_EQ(strength, 1500.0f);
          } else if (cell == "S") {
            EXPECT_EQ(strength, 3000.0f);
          } else if (cell == "R") {
            EXPECT_GE(strength, 1000.0f);
            EXPECT_LT(strength, 2500.0f);
          } else {
            EXPECT_EQ(strength, 1000000.0f);
          }
        }
      }
    }
  }
  EXPECT_GT(romulansSeen, 0);
  EXPECT_GT(blackHolesSeen, 0);
}

TEST(Initsect, DockedArrivalFindsItsBaseOnADiagonal) {
  const struct {
    float ex, ey;
    const char* code;
    float condition;            // after the build
    float bx, by;               // the base's sector where only one diagonal lies inside
    std::size_t diagonals = 0;  // seen over the seeds, where all four lie inside
  } kCases[] = {
      {1.0f, 1.0f, "000", -1.0f, 2.0f, 2.0f},
      {9.0f, 1.0f, "003", -1.0f, 8.0f, 2.0f},
      {9.0f, 9.0f, "0B0", -1.0f, 8.0f, 8.0f},  // no second base for the code's "B"
      {1.0f, 5.0f, "000", -1.0f, 2.0f, 0.0f},
      {5.0f, 5.0f, "100", 3.0f, 0.0f, 0.0f},  // hostile ships end the docking
      // Next to the edges, the base may stand on them.
      {2.0f, 2.0f, "000", -1.0f, 0.0f, 0.0f, 4},
      {8.0f, 8.0f, "000", -1.0f, 0.0f, 0.0f, 4},
  };
  for (const auto& c : kCases) {
    std::set<std::pair<float, float>> seen;
    for (int seed = 0; seed < 16; ++seed) {
      SCOPED_TRACE(testing::Message() << "ship at " << c.ex << "," << c.ey << ", seed " << seed);
      Build({.level = 2.0f, .code = c.code, .ex = c.ex, .ey = c.ey, .condition = -1.0f},
            500.0 + 3001.1 * seed);
      SCOPED_TRACE(SectorMapText());
      EXPECT_EQ(CountCells()["B"], 1);
      EXPECT_EQ(G.CONDITION, c.condition);
      for (float x = 1.0f; x <= 9.0f; x += 1.0f) {
        for (float y = 1.0f; y <= 9.0f; y += 1.0f) {
          if (G.SEC(x, y) != "B") continue;
          seen.emplace(x, y);
          EXPECT_EQ(std::fabs(x - c.ex), 1.0f);
          EXPECT_EQ(std::fabs(y - c.ey), 1.0f);
          if (c.bx != 0.0f) {
            EXPECT_EQ(x, c.bx);
          }
          if (c.by != 0.0f) {
            EXPECT_EQ(y, c.by);
          }
        }
      }
    }
    if (c.diagonals != 0) {
      EXPECT_EQ(seen.size(), c.diagonals) << c.ex << "," << c.ey;
    }
  }
}

TEST(Initsect, CrewReports) {
  const struct {
    Quadrant q;
    const char* line1;
    const char* line2;
  } kCases[] = {
      {{.code = "300"}, "Chekov reports, ' 3  Klingons in this quadrant !'", ""},
      {{.code = "100", .nextGeneration = true},
       "Warf reports, ' 1  Ferengis in this quadrant !'",
       ""},
      {{.code = "000", .followers = 1},
       "Spock reports, 'That Doomsday Machine we annoyed has followed",
       "us to this quadrant, Captain.'"},
      {{.code = "000", .followers = 2, .nextGeneration = true},
       "'Fascinating !' exclaims Data. 'There are now  2  of them following us.",
       "The Borgs seem to be cooperating in order to destroy us.'"},
      {{.level = 3.0f, .code = "0B6", .planets = 1, .romulans = 3.0f}, "", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line1);
    const HeadlessFrontEnd fe = Build(c.q, 4321.0);
    const Screen& screen = fe.LastScreen();
    const bool reported = *c.line1 != '\0';
    const int lines = *c.line2 != '\0' ? 2 : (reported ? 1 : 0);
    EXPECT_EQ(TrimmedLine(screen, 1), reported ? c.line1 : "#");
    if (lines == 2) {
      EXPECT_EQ(TrimmedLine(screen, 2), c.line2);
    }
    if (reported) {
      EXPECT_EQ(screen.At(1, 1).foreground, kColorSet.RED);
      EXPECT_EQ(screen.At(1, 1).background, kColorSet.BACKGROUND);
    }
    // The colours after the build: BLUE after a report, else as they were.
    const Cell& mark = screen.At(lines + 1, 1);
    EXPECT_EQ(mark.glyph, '#');
    EXPECT_EQ(mark.foreground, reported ? kColorSet.BLUE : kColorSet.GREEN);
  }
}

// Black holes on levels 2 and 3: round(LEVEL × r), r the build's second draw
// here, after the Romulan test.
TEST(Initsect, BlackHolesRoundLevelTimesTheDraw) {
  const struct {
    float level;
    float low, high;  // the draw, both included
    int holes;
  } kCases[] = {
      {3.0f, 0.84f, 0.99f, 3},
      {2.0f, 0.76f, 0.99f, 2},
      {2.0f, 0.26f, 0.74f, 1},
      {2.0f, 0.01f, 0.24f, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.level << " " << c.low);
    const double seed = FirstSeedWhere(
        1000, 2, [&c](const std::vector<float>& d) { return d[1] >= c.low && d[1] <= c.high; });
    Build({.level = c.level, .code = "000"}, seed);
    EXPECT_EQ(CountCells()[" "], c.holes) << SectorMapText();
  }
}

// Crowded beyond the 56 sectors that objects may take, the build places what
// fits and counts only what it placed, instead of drawing forever.
TEST(Initsect, OvercrowdedQuadrantFillsUpAndStops) {
  // Every list full and all of it here: 57 objects for the 55 sectors left
  // beside the ship.
  auto crowd = [] {
    G.COMMANDERS = 20.0f;
    G.SUPERS = 3.0f;
    G.BERZERKS = 5.0f;
    G.PLANETS = 10.0f;
    for (float i = 1.0f; i <= 20.0f; i += 1.0f) {
      G.COMI(i) = kQx;
      G.COMJ(i) = kQy;
    }
    for (float i = 1.0f; i <= 3.0f; i += 1.0f) {
      G.SUPI(i) = kQx;
      G.SUPJ(i) = kQy;
    }
    for (float i = 1.0f; i <= 5.0f; i += 1.0f) {
      G.BEZI(i) = kQx;
      G.BEZJ(i) = kQy;
    }
    for (float i = 1.0f; i <= 10.0f; i += 1.0f) {
      G.PLANI(i) = kQx;
      G.PLANJ(i) = kQy;
    }
  };
  // The seeds leave the last free sector in the first row or the last row or
  // column of the candidates too.
  for (int seed = 0; seed < 20; ++seed) {
    SCOPED_TRACE(seed);
    Build({.level = 3.0f, .code = "9B9", .romulans = 5.0f}, 777.0 + 1013.0 * seed, crowd);
    SCOPED_TRACE(SectorMapText());
    for (float x = 1.0f; x <= 8.0f; x += 1.0f) {
      for (float y = 1.0f; y <= 7.0f; y += 1.0f) EXPECT_NE(G.SEC(x, y), ".");
    }
    std::map<std::string, int> cells = CountCells();
    EXPECT_EQ(G.KLINGS, static_cast<float>(cells["K"]));
    EXPECT_EQ(G.ENEMY,
              static_cast<float>(cells["K"] + cells["C"] + cells["S"] + cells[kBerserker]));
    EXPECT_EQ(G.GAL(kQx, kQy), "9B9");
  }
}

// The Romulan test is the build's first draw here, the number 3r its second:
// none for a first draw up to 0.2 or a number below 1, else floor(3r), never
// more than ROMULANS.
TEST(Initsect, RomulansByTheTwoDraws) {
  const struct {
    float romulans;
    float low0, high0, low1, high1;  // the two draws, both included
    int placed;
  } kCases[] = {
      {9.0f, 0.1f, 0.2f, 0.7f, 0.99f, 0},   {1.0f, 0.21f, 0.3f, 0.84f, 0.99f, 1},
      {9.0f, 0.21f, 0.3f, 0.67f, 0.99f, 2}, {9.0f, 0.5f, 0.99f, 0.5f, 0.66f, 1},
      {9.0f, 0.5f, 0.99f, 0.01f, 0.33f, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.romulans << " " << c.low0 << " " << c.low1);
    const double seed = FirstSeedWhere(1000, 2, [&c](const std::vector<float>& d) {
      return d[0] >= c.low0 && d[0] <= c.high0 && d[1] >= c.low1 && d[1] <= c.high1;
    });
    Build({.level = 2.0f, .code = "000", .romulans = c.romulans}, seed);
    EXPECT_EQ(CountCells()["R"], c.placed) << SectorMapText();
  }
}

}  // namespace
