// Start-up: the galaxy and the ship as the first command finds them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/tables.h"
#include "game_fixture.h"

namespace {

struct Range {
  float low;
  float high;
};

void ExpectIn(float value, Range range, const char* what) {
  EXPECT_GE(value, range.low) << what;
  EXPECT_LE(value, range.high) << what;
}

void ExpectWhole(float value, Range range, const char* what) {
  ExpectIn(value, range, what);
  EXPECT_EQ(value, FloorValue(value)) << what;
}

// Entries 1..count lie from 1 to 8, the rest of the table holds 0.
template <typename T>
void ExpectPositions(const T& xs, const T& ys, float count, float last, const char* what) {
  for (float i = 0.0f; i <= last; i += 1.0f) {
    SCOPED_TRACE(testing::Message() << what << " " << i);
    if (i >= 1.0f && i <= count) {
      ExpectWhole(xs(i), {1.0f, 8.0f}, "x");
      ExpectWhole(ys(i), {1.0f, 8.0f}, "y");
    } else {
      EXPECT_EQ(xs(i), 0.0f);
      EXPECT_EQ(ys(i), 0.0f);
    }
  }
}

TEST(StartUpGalaxy, InvariantsOfEveryLevel) {
  const struct {
    const char* answer;
    float level;
    Range klingons, romulans, commanders, supers, berzerks, planets, bases;
  } kLevels[] = {
      {"B", 1.0f, {10, 19}, {0, 0}, {0, 1}, {0, 0}, {0, 0}, {2, 2}, {2, 4}},
      {"I", 2.0f, {50, 79}, {0, 9}, {0, 4}, {1, 1}, {0, 2}, {0, 6}, {2, 4}},
      {"E", 3.0f, {85, 114}, {0, 19}, {0, 19}, {1, 2}, {1, 5}, {0, 10}, {2, 6}},
  };
  for (const auto& level : kLevels) {
    for (int seed = 0; seed < 15; ++seed) {
      const double seconds = 11.0 + 5000.7 * seed;
      SCOPED_TRACE(testing::Message() << "level " << level.answer << " at " << seconds);
      HeadlessFrontEnd fe;
      StartGame(fe, {.level = level.answer}, seconds);
      ASSERT_TRUE(fe.Errors().empty());

      EXPECT_EQ(G.LEVEL, level.level);
      ExpectWhole(G.KLINGONS, level.klingons, "KLINGONS");
      ExpectWhole(G.ROMULANS, level.romulans, "ROMULANS");
      ExpectWhole(G.COMMANDERS, level.commanders, "COMMANDERS");
      ExpectWhole(G.SUPERS, level.supers, "SUPERS");
      ExpectWhole(G.BERZERKS, level.berzerks, "BERZERKS");
      ExpectWhole(G.PLANETS, level.planets, "PLANETS");
      EXPECT_GE(G.PLANETS, G.BERZERKS);
      ExpectWhole(G.BASES, level.bases, "BASES");
      EXPECT_EQ(G.OKLINGONS, G.KLINGONS);
      EXPECT_EQ(G.OROMULANS, G.ROMULANS);
      EXPECT_EQ(G.OCOMMANDERS, G.COMMANDERS);
      EXPECT_EQ(G.OSUPERS, G.SUPERS);

      // Quadrant codes and the player's chart.
      float ships = 0.0f;
      float bases = 0.0f;
      for (float x = 0.0f; x <= 9.0f; x += 1.0f) {
        for (float y = 0.0f; y <= 9.0f; y += 1.0f) {
          SCOPED_TRACE(testing::Message() << "quadrant " << x << "," << y);
          const Text& code = G.HGAL(x, y);
          if (x == 0.0f || y == 0.0f) {
            EXPECT_EQ(code, "");
            EXPECT_EQ(G.OGAL(x, y), "");
            EXPECT_EQ(G.GAL(x, y), "");
            EXPECT_EQ(G.CGAL(x, y), 0.0f);
            continue;
          }
          ASSERT_EQ(code.size(), 3u);
          EXPECT_EQ(G.OGAL(x, y), code);
          EXPECT_TRUE(code[0] >= '0' && code[0] <= '8');
          EXPECT_TRUE(code[1] == '0' || code[1] == 'B');
          EXPECT_TRUE(code[2] >= '0' && code[2] <= '6');
          ships += static_cast<float>(code[0] - '0');
          const bool base = code[1] == 'B';
          if (base) {
            bases += 1.0f;
            EXPECT_LE(x, 8.0f);
            EXPECT_LE(y, 8.0f);
          }
          if (x == G.SX && y == G.SY) {
            EXPECT_EQ(G.GAL(x, y), code);
          } else {
            EXPECT_EQ(G.GAL(x, y), base ? "-B-" : "---");
          }
          EXPECT_EQ(G.CGAL(x, y), G.SDATE);
        }
      }
      EXPECT_EQ(ships, G.KLINGONS);
      EXPECT_EQ(bases, G.BASES);

      // The roster.
      ExpectPositions(G.COMI, G.COMJ, G.COMMANDERS, 20.0f, "Commander");
      ExpectPositions(G.SUPI, G.SUPJ, G.SUPERS, 3.0f, "Super Commander");
      ExpectPositions(G.BEZI, G.BEZJ, G.BERZERKS, 5.0f, "Berserker");
      ExpectPositions(G.PLANI, G.PLANJ, G.PLANETS, 10.0f, "planet");
      for (float i = 1.0f; i <= 10.0f; i += 1.0f) {
        SCOPED_TRACE(testing::Message() << "planet " << i);
        const float harvests = G.PLANC(i);
        if (i <= G.BERZERKS) {
          EXPECT_EQ(G.PLANI(i), G.BEZI(i));
          EXPECT_EQ(G.PLANJ(i), G.BEZJ(i));
          EXPECT_TRUE(harvests == 0.0f || harvests == 2.0f || harvests == 3.0f);
          EXPECT_EQ(G.BEZA(i), 0.0f);
        } else if (i <= G.PLANETS) {
          EXPECT_TRUE(harvests == 0.0f || harvests == 1.0f);
        } else {
          EXPECT_EQ(harvests, 0.0f);
        }
      }

      // The ship, its devices and the clock.
      ExpectWhole(G.SX, {1.0f, 8.0f}, "SX");
      ExpectWhole(G.SY, {1.0f, 8.0f}, "SY");
      ExpectWhole(G.EX, {1.0f, 8.0f}, "EX");
      ExpectWhole(G.EY, {1.0f, 8.0f}, "EY");
      ExpectWhole(G.SDATE, {5000.0f, 5199.0f}, "SDATE");
      EXPECT_EQ(G.IDATE, G.SDATE);
      EXPECT_EQ(G.ODATE, 0.0f);
      EXPECT_EQ(G.SHIP, "U.S.S. ENTERPRISE");
      const float ship[] = {G.ENERGY,    G.SHENERGY,      G.TORPEDOES,   G.SPERCENT,  G.SPEED,
                            G.DRIVE,     G.SHIELDS,       G.CLOAK,       G.PHASORS,   G.COMPUTER,
                            G.LIFE,      G.CRYSTALS,      G.TRANSPORTER, G.TDOWN,     G.HEREWEARE,
                            G.HELPCOUNT, G.ECLOAK,        G.KATT,        G.ENDOFGAME, G.KBERZERKERS,
                            G.EATEN,     G.BASEDESTROYED, G.PLANETSLOST};
      const float wanted[] = {20000, 10000, 20, 100, 7, 2, 1, 1, 1, 1, 1, 1,
                              1,     0,     0,  0,   0, 0, 0, 0, 0, 0, 0};
      for (std::size_t i = 0; i < std::size(ship); ++i) EXPECT_EQ(ship[i], wanted[i]) << i;
      for (float d = 0.0f; d <= 8.0f; d += 1.0f) EXPECT_EQ(G.DLEN(d), 0.0f);
      EXPECT_EQ(G.C, "");
      EXPECT_EQ(G.CONDITION, G.ENEMY > 0.0f ? 3.0f : 1.0f);

      // The start quadrant's map; its border stays empty.
      EXPECT_EQ(G.SEC(G.EX, G.EY), "E");
      for (float i = 0.0f; i <= 10.0f; i += 1.0f) {
        EXPECT_EQ(G.SEC(i, 0.0f), "");
        EXPECT_EQ(G.SEC(i, 10.0f), "");
        EXPECT_EQ(G.SEC(0.0f, i), "");
        EXPECT_EQ(G.SEC(10.0f, i), "");
      }
    }
  }
}

// A planet without a Berserker gets crystals for a draw above 0.7f, which is
// one of the generator's draws. Seeding keeps the generator's low byte, so the
// draws made before a start (an earlier game's) and the time of day together
// choose where its draws begin. No start we found gives the draw just above
// 0.7f to a planet, so the row above takes the next one.
TEST(StartUpGalaxy, PlanetHasCrystalsOnlyForADrawAbovePoint7) {
  static int before = 0;
  static std::size_t count = 0;
  static std::vector<float> draws;
  const struct {
    const char* name;
    double seconds;
    int before;         // draws before the start
    std::size_t index;  // of the planet's draw among the start's
    float planet;
    float draw;  // exactly
    bool crystals;
  } kCases[] = {
      {"0.7f", 38398, 4, 1196, 7, 0.699999988f, false},
      {"above 0.7f", 49903, 88, 1290, 6, 0.700000107f, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    before = c.before;
    count = c.index + 1;
    draws.clear();
    HeadlessFrontEnd drawing;
    drawing.SetTime(c.seconds);
    RunGame(drawing, [] {
      for (int i = 0; i < before; ++i) RandomNumber();
      SeedRandom(static_cast<double>(SecondsSinceMidnight()));
      for (std::size_t i = 0; i < count; ++i) draws.push_back(RandomNumber());
    });
    ASSERT_EQ(draws[c.index], c.draw);

    HeadlessFrontEnd fe;
    fe.SetTime(c.seconds);
    TypeStartAnswers(fe, {.level = "E"});
    RunGame(fe, [] {
      for (int i = 0; i < before; ++i) RandomNumber();
      RESTARTPOINT();
    });
    ASSERT_TRUE(fe.Errors().empty());
    // The planet's position comes from the two draws before its own.
    EXPECT_GT(c.planet, G.BERZERKS);
    EXPECT_EQ(G.PLANI(c.planet), FloorValue(8.0f * draws[c.index - 2]) + 1.0f);
    EXPECT_EQ(G.PLANJ(c.planet), FloorValue(8.0f * draws[c.index - 1]) + 1.0f);
    EXPECT_EQ(G.PLANC(c.planet), c.crystals ? 1.0f : 0.0f);
  }
}

// The level table at times of day whose draws reach both ends of the Klingon,
// Commander and Base rows and, above the beginner level, of the Romulan and
// Berserker rows, except the intermediate Bases' 4 and the emeritus Romulans'
// 19; the emeritus Super Commanders' draw falls below 0.5, in [0.5, 2/3) and
// above 2/3. A factor or an offset one off shows in some count. The planets
// include those of the Berserkers, at most 10.
TEST(StartUpGalaxy, LevelTableCounts) {
  const struct {
    const char* level;
    double seconds;
    float counts[7];  // KLINGONS, ROMULANS, COMMANDERS, SUPERS, BERZERKS, PLANETS, BASES
  } kCases[] = {
      {"B", 10876.0, {19, 0, 1, 0, 0, 2, 2}},    {"B", 20752.0, {18, 0, 1, 0, 0, 2, 4}},
      {"B", 2234.5, {10, 0, 0, 0, 0, 2, 4}},     {"B", 45442.0, {10, 0, 0, 0, 0, 2, 3}},
      {"I", 10876.0, {79, 7, 0, 1, 2, 3, 3}},    {"I", 62725.0, {75, 9, 4, 1, 0, 1, 3}},
      {"I", 23221.0, {76, 3, 0, 1, 2, 6, 3}},    {"I", 17048.5, {65, 7, 4, 1, 2, 4, 2}},
      {"I", 2234.5, {50, 0, 3, 1, 1, 3, 3}},     {"E", 66428.5, {114, 17, 19, 2, 4, 9, 6}},
      {"E", 18283.0, {104, 13, 7, 1, 5, 10, 6}}, {"E", 24455.5, {85, 5, 9, 1, 5, 10, 6}},
      {"E", 8407.0, {98, 13, 19, 2, 4, 10, 5}},  {"E", 34331.5, {91, 1, 16, 1, 5, 10, 2}},
      {"E", 49628.0, {97, 0, 0, 2, 1, 1, 2}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.level << " at " << c.seconds);
    HeadlessFrontEnd fe;
    StartGame(fe, {.level = c.level}, c.seconds);
    const float counts[] = {G.KLINGONS, G.ROMULANS, G.COMMANDERS, G.SUPERS,
                            G.BERZERKS, G.PLANETS,  G.BASES};
    for (std::size_t i = 0; i < std::size(counts); ++i) EXPECT_EQ(counts[i], c.counts[i]) << i;
  }
}

// A Berserker's planet gets 2 or 3 crystals for a draw above 0.2f, the one
// after the Berserker's position; at this start the first Berserker's is just
// above it.
TEST(StartUpGalaxy, BerserkersPlanetHasCrystalsForADrawAbovePoint2) {
  constexpr double kSeconds = 9494.0;
  constexpr std::size_t kIndex = 1067;  // of the draw among the start's
  static std::vector<float> draws;
  draws.clear();
  HeadlessFrontEnd drawing;
  drawing.SetTime(kSeconds);
  RunGame(drawing, [] {
    SeedRandom(static_cast<double>(SecondsSinceMidnight()));
    for (std::size_t i = 0; i <= kIndex + 1; ++i) draws.push_back(RandomNumber());
  });
  ASSERT_EQ(draws[kIndex], 0.217303038f);

  HeadlessFrontEnd fe;
  StartGame(fe, {.level = "E"}, kSeconds);
  ASSERT_TRUE(fe.Errors().empty());
  EXPECT_EQ(G.BEZI(1.0f), FloorValue(8.0f * draws[kIndex - 2]) + 1.0f);
  EXPECT_EQ(G.BEZJ(1.0f), FloorValue(8.0f * draws[kIndex - 1]) + 1.0f);
  EXPECT_EQ(G.PLANC(1.0f), FloorValue(2.0f * draws[kIndex + 1]) + 2.0f);
}

std::string Codes(const Table2<Text, 9, 9>& chart, float y) {
  std::string row;
  for (float x = 1.0f; x <= 9.0f; x += 1.0f) row += (x > 1.0f ? " " : "") + chart(x, y);
  return row;
}

// A fixed time of day gives a fixed game: any change in the order or the
// number of draws shows here. The variant answer is empty, so its draw counts.
TEST(StartUpGalaxy, FixedSeedGivesFixedGame) {
  HeadlessFrontEnd fe;
  StartGame(fe, {.level = "E", .color = "Y", .variant = ""}, 37000.0);

  // Quadrant codes, one line per y, x = 1..9 across.
  const char* const kHgal[9] = {
      "0B0 000 303 002 005 002 000 002 000", "003 006 606 803 004 005 003 004 004",
      "604 006 201 0B0 000 604 004 002 000", "000 000 706 405 000 400 0B6 001 005",
      "400 000 005 002 301 803 000 003 005", "003 002 002 403 005 000 001 205 004",
      "000 003 400 502 000 004 005 0B0 006", "004 001 004 000 005 001 003 004 501",
      "000 000 000 005 003 000 500 004 005",
  };
  for (float y = 1.0f; y <= 9.0f; y += 1.0f) {
    EXPECT_EQ(Codes(G.HGAL, y), kHgal[static_cast<int>(y) - 1]) << "row " << y;
  }
  const float counts[] = {G.KLINGONS, G.ROMULANS, G.COMMANDERS, G.SUPERS, G.BERZERKS, G.PLANETS,
                          G.BASES,    G.SX,       G.SY,         G.EX,     G.EY,       G.SDATE};
  const float kCounts[] = {86, 6, 4, 2, 1, 7, 4, 3, 8, 5, 8, 5115};
  for (std::size_t i = 0; i < std::size(counts); ++i) EXPECT_EQ(counts[i], kCounts[i]) << i;
  EXPECT_EQ(G.MENEMIES, "Klingon");  // the variant's draw was above 0.5

  // The start quadrant: a Berserker (@), a Romulan, a planet, a Commander, a
  // black hole (_) and the four stars (o) of its code.
  EXPECT_EQ(SectorMapText(),
            ".o.....@.\n"
            ".....o...\n"
            "o.._R....\n"
            ".........\n"
            "...o.....\n"
            "P.C......\n"
            ".........\n"
            "....E....\n"
            ".........\n");
  EXPECT_EQ(G.STRENGTH(5.0f, 3.0f), 1374.062255859375f);
  EXPECT_EQ(G.STRENGTH(3.0f, 6.0f), 1500.0f);
  EXPECT_EQ(G.ENEMY, 2.0f);
  EXPECT_EQ(G.CONDITION, 3.0f);
}

}  // namespace
