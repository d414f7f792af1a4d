// The photon torpedo command: refusals, reading the count and the courses, the
// flight, hits on every kind, stars, novas and the ship caught in one.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "console/headless.h"
#include "display_check.h"
#include "game/procedures.h"
#include "game/state.h"
#include "game_fixture.h"
#include "seeded_draws.h"

namespace {

const Text kBerserker(1, '\x15');
const Text kStar(1, '\x0F');

// The draws after a seed, read one by one in the order the command makes them.
class Draws {
 public:
  explicit Draws(const std::vector<float>& draws) : draws_(draws) {}
  float Next() { return draws_.at(next_++); }
  // Draws that the test does not care about.
  void Skip(int count) { next_ += static_cast<std::size_t>(count); }

 private:
  const std::vector<float>& draws_;
  std::size_t next_ = 0;
};

// A seed whose draws satisfy `wanted`.
double SeedFor(const std::function<bool(Draws&)>& wanted) {
  return FirstSeedWhere(0x10000, 16, [&wanted](const std::vector<float>& draws) {
    Draws d(draws);
    return wanted(d);
  });
}

// The seed that sets the generator's state to `word` << 8 at the start of a
// run.
double SeedWord(std::uint32_t word) { return std::bit_cast<double>(std::uint64_t{word} << 32); }

// No aiming error for `torpedoes` torpedoes.
bool AimedTrue(Draws& d, int torpedoes) {
  for (int i = 0; i < torpedoes; ++i) {
    if (d.Next() < 0.1f) return false;
  }
  return true;
}

void Put(float x, float y, const Text& cell, float strength = 1000000) {
  G.SEC(x, y) = cell;
  G.STRENGTH(x, y) = strength;
}

// One torpedo command: the ship of SetUpShip (quadrant 3, 5, sector 4, 2,
// cloaked), its quadrant charted "1B3", then `arrange`, then the seed.
struct Shot {
  Text line;
  double seed = 0.0;
  std::function<void()> arrange;
  int skip = 0;  // draws after the seed, before the command
};
Shot gShot;
bool gReturned = false;

void FireShot() {
  SetUpShip();
  SetTextWindow(21, 24);
  SetTimerHandler(1000, [] {});
  G.HGAL(3, 5) = "1B3";
  G.GAL(3, 5) = "1B3";
  G.ECLOAK = 1;
  if (gShot.arrange) gShot.arrange();
  SeedRandom(gShot.seed);
  for (int i = 0; i < gShot.skip; ++i) RandomNumber();
  G.C = gShot.line;
  gReturned = false;
  PTORPEDOES();
  gReturned = true;
}

// Runs the shot and keeps every screen shown on the way.
std::vector<Screen> Fire(HeadlessFrontEnd& fe, Shot shot) {
  gShot = std::move(shot);
  RecordingFrontEnd recording(fe);
  RunGame(recording, &FireShot);
  EXPECT_TRUE(fe.Errors().empty()) << "error box " << fe.Errors().front().code;
  return recording.Screens();
}

// Some screen showed `text` in the message area.
bool Shown(const std::vector<Screen>& screens, const std::string& text) {
  for (const Screen& screen : screens) {
    for (int row = 21; row <= 24; ++row) {
      if (ScreenLine(screen, row).find(text) != std::string::npos) return true;
    }
  }
  return false;
}

// The lines of the message area that hold text, in the order printed, pieced
// together from the screens shown. A screen holds only the last few, and its
// last line may still be in the making.
std::vector<std::string> MessageLog(const std::vector<Screen>& screens) {
  std::vector<std::string> log;
  for (const Screen& screen : screens) {
    std::vector<std::string> rows;
    for (int row = 21; row <= 24; ++row) {
      std::string line = TrimmedLine(screen, row);
      if (!line.empty()) rows.push_back(line);
    }
    // The longest tail of the log that the screen begins with is in it
    // already; the last line of that tail may have grown since.
    const auto overlaps = [&](std::size_t k) {
      for (std::size_t i = 0; i < k; ++i) {
        const std::string& had = log[log.size() - k + i];
        if (i + 1 < k ? had != rows[i] : rows[i].rfind(had, 0) != 0) return false;
      }
      return true;
    };
    std::size_t k = std::min(log.size(), rows.size());
    while (k > 0 && !overlaps(k)) --k;
    if (k > 0) log.back() = rows[k - 1];
    log.insert(log.end(), rows.begin() + static_cast<std::ptrdiff_t>(k), rows.end());
  }
  return log;
}

// `lines` were printed one after the other.
bool PrintedInOrder(const std::vector<Screen>& screens, const std::vector<std::string>& lines) {
  const std::vector<std::string> log = MessageLog(screens);
  return std::search(log.begin(), log.end(), lines.begin(), lines.end()) != log.end();
}

// The symbol of sector (x, y) on the sector map.
char MapCell(const Screen& screen, int x, int y) {
  return ScreenLine(screen, y + 3)[static_cast<std::size_t>(46 + 3 * x)];
}

bool MapDrawn(const HeadlessFrontEnd& fe) { return TrimmedLine(fe.LastScreen(), 3) != ""; }

TEST(TorpedoCommand, RefusalsCountsAndParseErrors) {
  const char kUnderstood[] = "Fire Control Reporting, Sir. We did'nt understand that last command.";
  const struct Case {
    const char* line;
    float torpedoes;
    float computer;
    const char* message;  // "" for none
    float torpedoesAfter;
    float ecloakAfter;
    bool drawn;  // the maps were redrawn
    bool missed;
  } kCases[] = {
      {"T 1 5 5", -1, 1, "Fire Control reporting, Sir. The Photon Tubes won't fire.", -1, 1, false,
       false},
      {"T 1 5 5", 0, 1, "Fire Control reporting, Sir. No Photons left down here.", 0, 1, false,
       false},
      {"T 1 5 5", 20, 0,
       "Chekov reports, 'The Photon tubes cannot be aimed with a damaged computer.'", 20, 1, false,
       false},
      // Courses too short to read: one torpedo back, the rest stay spent.
      {"T 3", 20, 1, kUnderstood, 18, 0, false, false},
      {"T 1 45", 20, 1, kUnderstood, 20, 0, false, false},
      // Fault: the torpedo given back for a count of 0 had never been taken.
      {"T 0", 20, 1, kUnderstood, 20, 0, false, false},
      {"T 5 1 1", 2, 1, "Fire Control reporting, Sir. FIRING ALL REMAINING TORPEDOES.", 0, 0, true,
       true},
      {"T 2 1 1", 20, 1, "", 18, 0, true, true},
      // A count equal to what is left fires it all without the report.
      {"T 2 5 5 6 6", 2, 1, "", 0, 0, true, true},
      // Fault: a count above three indexed past the salvo's slots; three fly.
      {"T 4 1 1", 20, 1, "", 17, 0, true, true},
      {"T 99 1 1", 20, 1, "Fire Control reporting, Sir. FIRING ALL REMAINING TORPEDOES.", 17, 0,
       true, true},
      // The count as typed decides the report, before the salvo's cut to three.
      {"T 5 1 1", 3, 1, "Fire Control reporting, Sir. FIRING ALL REMAINING TORPEDOES.", 0, 0, true,
       true},
      // A count of 0 fires nothing, yet the ship shows and the maps are drawn.
      {"T 0 5 5", 20, 1, "", 20, 0, true, false},
      // Fault: a count below 0 or a fraction put torpedoes, or part of one, into
      // the tubes. Such a count is one below 1: nothing fired, the ship shown.
      {"T -2 5 5", 20, 1, "", 20, 0, true, false},
      {"T -1 5 5", 20, 1, "", 20, 0, true, false},
      {"T .5 5 5", 20, 1, "", 20, 0, true, false},
      // Nor is a fraction rounded up to a whole torpedo.
      {"T .6 5 5", 20, 1, "", 20, 0, true, false},
      {"T -2", 20, 1, kUnderstood, 20, 0, false, false},
      // Fault: the torpedo given back for a fraction had never been taken.
      {"T .5", 20, 1, kUnderstood, 20, 0, false, false},
  };
  const double seed = SeedFor([](Draws& d) { return AimedTrue(d, 3); });
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.line) + " with " + std::to_string(c.torpedoes));
    HeadlessFrontEnd fe;
    const auto screens = Fire(fe, {c.line, seed, [&c] {
                                     G.TORPEDOES = c.torpedoes;
                                     G.COMPUTER = c.computer;
                                   }});
    if (*c.message != '\0') {
      EXPECT_TRUE(Shown(screens, c.message));
    }
    EXPECT_EQ(Shown(screens, "FIRING ALL"),
              std::string(c.message).find("FIRING ALL") != std::string::npos);
    EXPECT_EQ(G.TORPEDOES, c.torpedoesAfter);
    EXPECT_EQ(G.ECLOAK, c.ecloakAfter);
    EXPECT_EQ(MapDrawn(fe), c.drawn);
    // The four empty lines at the flight's end leave the cursor on the last row
    // of a message area they have cleared.
    if (c.drawn) {
      EXPECT_EQ(fe.LastScreen().cursorRow, 24);
      for (int row = 21; row <= 24; ++row) EXPECT_EQ(TrimmedLine(fe.LastScreen(), row), "") << row;
    }
    EXPECT_EQ(Shown(screens, "MISSED"), c.missed);
  }
}

// Adjacent planets show where each torpedo was aimed: fields are two
// characters wide, and missing pairs repeat the last one.
TEST(TorpedoCommand, CourseFieldsAndTheirFillRules) {
  const struct Case {
    const char* line;
    const char* planetsLeft;  // of (4,4) (6,6) (4,6) (6,4) (7,7) (5,9)
    float torpedoesAfter;
    bool missed;
  } kCases[] = {
      {"T 3 4 4", "-PPPPP", 17, true},
      {"T 2 4 4", "-PPPPP", 18, true},
      // The third torpedo flies through the second's kill to (7, 7).
      {"T 3 4 4 6 6", "--PP-P", 17, false},
      {"T 3 4 4 6 6 4 6", "---PPP", 17, false},
      {"T 1 6 4", "PPP-PP", 19, false},
      {"T 2 4 4 6", "-PPPPP", 18, true},  // the second row field is empty: row 0
      // The later two fly through the first's kill, not towards (0, 0).
      {"T 3 4 6", "PP-PPP", 17, true},
      // Two-digit fields: the aims (10, 1) and (1, 12).
      {"T 1 10 10", "PPP-PP", 19, false},
      {"T 1 1 12", "PPPPPP", 19, true},
      // Aimed at the ship's own sector: straight down to row 9.
      {"T 1 5 5", "PPPPP-", 19, false},
      // Half a row to go rounds to the even row: at column 4, row 4.5 is row 4.
      {"T 1 3 4", "-PPPPP", 19, false},
  };
  const double seed = SeedFor([](Draws& d) { return AimedTrue(d, 3); });
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    HeadlessFrontEnd fe;
    const auto screens = Fire(fe, {c.line, seed, [] {
                                     G.EX = 5;
                                     G.EY = 5;
                                     G.PLANETS = 6;
                                     Put(4, 4, "P");
                                     Put(6, 6, "P");
                                     Put(4, 6, "P");
                                     Put(6, 4, "P");
                                     Put(7, 7, "P");
                                     Put(5, 9, "P");
                                   }});
    std::string left;
    for (const auto& [x, y] : {std::pair{4, 4}, {6, 6}, {4, 6}, {6, 4}, {7, 7}, {5, 9}}) {
      left += G.SEC(static_cast<float>(x), static_cast<float>(y)) == "P" ? 'P' : '-';
    }
    EXPECT_EQ(left, c.planetsLeft) << SectorMapText();
    EXPECT_EQ(G.TORPEDOES, c.torpedoesAfter);
    EXPECT_EQ(Shown(screens, "MISSED"), c.missed);
  }
}

// From (4, 2); the torpedo ends on the planet at the aim as shifted and cut.
TEST(TorpedoCommand, AimingProblemsShiftTheAimWithinTheQuadrant) {
  const struct Case {
    const char* line;
    bool right, left, down, up;  // the error's shifts, in the order drawn
    float x, y;                  // the planet
    const char* hit;
    int close = -1;  // the shift whose draw lies within 0.01 of one half
  } kCases[] = {
      // A column, cut back to 9, and a row.
      {"T 1 9 2", true, false, true, false, 9, 3, "Planet at  9, 3 Destroyed."},
      // Uncut, the aims (10, 8) and (6, 10) would pass beside the planet and
      // leave the map.
      {"T 1 9 8", true, false, false, false, 9, 8, "Planet at  9, 8 Destroyed."},
      {"T 1 6 9", false, false, true, false, 6, 9, "Planet at  6, 9 Destroyed."},
      // Uncut, the aim (0, 0) would leave the map beside the planet.
      {"T 1 1 1", false, true, false, true, 1, 1, "Planet at  1, 1 Destroyed."},
      // One sector each way, for a draw just either side of one half: a shift
      // of two, or a second shift undoing the first, passes by the planet.
      {"T 1 6 5", true, false, false, false, 7, 5, "Planet at  7, 5 Destroyed.", 0},
      {"T 1 6 5", true, false, false, false, 7, 5, "Planet at  7, 5 Destroyed.", 1},
      {"T 1 6 5", false, true, false, false, 5, 5, "Planet at  5, 5 Destroyed.", 1},
      {"T 1 6 5", false, true, false, false, 5, 5, "Planet at  5, 5 Destroyed.", 0},
      {"T 1 6 5", false, false, true, false, 6, 6, "Planet at  6, 6 Destroyed.", 2},
      {"T 1 6 5", false, false, true, false, 6, 6, "Planet at  6, 6 Destroyed.", 3},
      {"T 1 6 5", false, false, false, true, 6, 4, "Planet at  6, 4 Destroyed.", 3},
      {"T 1 6 5", false, false, false, true, 6, 4, "Planet at  6, 4 Destroyed.", 2},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.line) + " close " + std::to_string(c.close));
    const double seed = SeedFor([&c](Draws& d) {
      if (d.Next() >= 0.1f) return false;
      const bool shifts[] = {c.right, c.left, c.down, c.up};
      for (int i = 0; i < 4; ++i) {
        const float r = d.Next();
        if ((r > 0.5f) != shifts[i]) return false;
        if (i == c.close && std::abs(r - 0.5f) > 0.01f) return false;
      }
      return true;
    });
    HeadlessFrontEnd fe;
    const auto screens = Fire(fe, {c.line, seed, [&c] { Put(c.x, c.y, "P"); }});
    EXPECT_TRUE(Shown(screens, "Fire Control reporting, Sir. WE ARE HAVING AIMING PROBLEMS."));
    EXPECT_TRUE(Shown(screens, c.hit));
  }
}

// Passes on to the test's front end, and ends the run once the game has idled
// far longer than any flight could: with the clock standing still, a timed
// wait would never end.
class IdleGuard final : public RelayFrontEnd {
 public:
  using RelayFrontEnd::RelayFrontEnd;
  void Wait(double seconds, bool keyWanted) override {
    if (!keyWanted && ++idleWaits_ > 1000) throw ProgramExit{};
    RelayFrontEnd::Wait(seconds, keyWanted);
  }

 private:
  int idleWaits_ = 0;
};

// The redraws alone show the torpedo on its way: each step's "*" is drawn,
// then cleared.
// Fault: the flight paused between passes, and waited for ever while the
// clock stood still.
TEST(TorpedoCommand, TrailShownStepByStepThenAMissWithTheClockStandingStill) {
  const double seed = SeedFor([](Draws& d) { return AimedTrue(d, 1); });
  HeadlessFrontEnd fe;
  fe.SetStep(0);
  IdleGuard guard(fe);
  RecordingFrontEnd recording(guard);
  gShot = {"T 1 9 2", seed, nullptr};
  RunGame(recording, &FireShot);
  EXPECT_TRUE(gReturned);
  EXPECT_TRUE(fe.Errors().empty());
  const auto& screens = recording.Screens();
  int next = 5;  // the column where the trail should show next
  for (const Screen& screen : screens) {
    if (next <= 9 && MapCell(screen, next, 2) == '*') ++next;
  }
  EXPECT_EQ(next, 10) << "the trail was not shown at column " << next;
  EXPECT_TRUE(Shown(screens, "MISSED"));
  for (int x = 1; x <= 9; ++x) EXPECT_NE(MapCell(fe.LastScreen(), x, 2), '*') << x;
  EXPECT_EQ(G.SEC(4, 2), "E");
  // The trail starts at the ship's sector: the map's border is left empty.
  EXPECT_EQ(G.SEC(0, 2), "");
  EXPECT_EQ(G.TORPEDOES, 19);
}

// Fault: "MISSED " was left open in the colour in force, and the next report
// ran on behind it.
TEST(TorpedoCommand, MissedIsAClosedRedLine) {
  // Torpedo 1 leaves the quadrant to the left in the fourth pass; torpedo 2,
  // straight down the ship's column, reaches the planet at (4, 8) later.
  const double seed = SeedFor([](Draws& d) { return AimedTrue(d, 2) && d.Next() * 5300 > 0; });
  HeadlessFrontEnd fe;
  const auto screens = Fire(fe, {"T 2 1 2 4 9", seed, [] { Put(4, 8, "P"); }});
  EXPECT_TRUE(PrintedInOrder(screens, {"MISSED", "Planet at  4, 8 Destroyed."}));
  bool red = false;
  for (const Screen& screen : screens) {
    for (int row = 21; row <= 24; ++row) {
      if (TrimmedLine(screen, row) != "MISSED") continue;
      red = true;
      for (int column = 1; column <= 7; ++column) {
        const Cell& cell = screen.At(row, column);
        red = red && cell.foreground == kColorSet.RED && cell.background == kColorSet.BACKGROUND;
      }
    }
  }
  EXPECT_TRUE(red);
  EXPECT_EQ(G.SEC(4, 8), ".");
}

// Wrecks leave the map before the command is read, even when it cannot be.
TEST(TorpedoCommand, SweepRemovesWrecksFirst) {
  HeadlessFrontEnd fe;
  const auto screens = Fire(fe, {"T 3", 0.0, [] {
                                   Put(3, 7, "K", 0);
                                   Put(1, 6, "R", -5);
                                   Put(7, 1, "C", -100);
                                   Put(9, 9, "S", 0);
                                   Put(8, 8, "K", 1);  // not a wreck
                                   G.KLINGS = 2;
                                   G.ENEMY = 4;
                                   G.ROMULANS = 4;
                                   G.HGAL(3, 5) = "2B3";
                                 }});
  EXPECT_TRUE(Shown(screens, "Chekov reports, 'Enemy wessel at  3 , 7  just exploded, Sir.'"));
  EXPECT_TRUE(Shown(screens, "Chekov reports, 'Enemy wessel at  1 , 6  just exploded, Sir.'"));
  EXPECT_TRUE(Shown(screens, "Chekov reports, 'Enemy wessel at  7 , 1  just exploded, Sir.'"));
  EXPECT_TRUE(Shown(screens, "Chekov reports, 'Enemy wessel at  9 , 9  just exploded, Sir.'"));
  EXPECT_EQ(G.SEC(3, 7), ".");
  EXPECT_EQ(G.SEC(1, 6), ".");
  EXPECT_EQ(G.SEC(7, 1), ".");
  EXPECT_EQ(G.SEC(9, 9), ".");
  EXPECT_EQ(G.SEC(8, 8), "K");
  // The map is redrawn after the sweep, though no torpedo flies.
  EXPECT_EQ(MapCell(fe.LastScreen(), 9, 9), '.');
  EXPECT_EQ(MapCell(fe.LastScreen(), 8, 8), 'K');
  EXPECT_EQ(G.STRENGTH(3, 7), 1000000);
  EXPECT_EQ(G.STRENGTH(1, 6), 1000000);
  EXPECT_EQ(G.KLINGONS, 52);  // all but the Romulan
  EXPECT_EQ(G.ENEMY, 1);
  EXPECT_EQ(G.KLINGS, 1);
  EXPECT_EQ(G.ROMULANS, 3);
  EXPECT_EQ(G.COMMANDERS, 4);
  EXPECT_EQ(G.HGAL(3, 5), "1B3");
  EXPECT_EQ(G.GAL(3, 5), "1B3");
  EXPECT_EQ(G.TORPEDOES, 18);
}

// Everything the hit changes, for a target two columns right of the ship.
struct Kind {
  const char* name;
  const char* cell;
  float strength;
  std::function<bool(Draws&)> draws;  // after the aiming draw
  const char* line;
  const char* cellAfter;
  float strengthAfter;
  float enemy, klings, klingons, commanders, supers, romulans, bases, planetsLost, basesLost;
  const char* chart;
  float listEntry2;  // of the kind's list: cleared to 0 or still 3
};

TEST(TorpedoHit, EachKindWithItsCountsChartAndList) {
  // Just above the limit (within 1.5 %), so that a larger multiplier of the
  // kind, or a smaller factor than 5300, would spare the target.
  auto destroyed = [](float limit) {
    return [limit](Draws& d) {
      const float product = d.Next() * 5300;
      return product > limit && (limit == 0 || product <= limit * 1.015f);
    };
  };
  // The start: ENEMY 5, KLINGS 2, KLINGONS 55, COMMANDERS 4, SUPERS 1,
  // ROMULANS 2, BASES 3, chart "2B3".
  const Kind kKinds[] = {
      {"regular ship", "K", 1000, destroyed(1000), "Klingon at  6, 2 Destroyed.", ".", 1000000, 4,
       1, 54, 4, 1, 2, 3, 0, 0, "1B3", 3},
      {"Commander", "C", 1500, destroyed(3000), "Klingon Commander at  6, 2 Destroyed.", ".",
       1000000, 4, 1, 55, 3, 1, 2, 3, 0, 0, "2B3", 0},
      {"Super Commander worn down", "S", 1000, destroyed(5000),
       "Super Commander at  6, 2 Destroyed.", ".", 1000000, 4, 1, 55, 4, 0, 2, 3, 0, 0, "2B3", 0},
      {"Romulan", "R", 1000, destroyed(2000), "Romulan at  6, 2 Destroyed.", ".", 1000000, 4, 2, 55,
       4, 1, 1, 3, 0, 0, "2B3", 3},
      {"planet", "P", 1000000, destroyed(0), "Planet at  6, 2 Destroyed.", ".", 1000000, 4, 2, 55,
       4, 1, 2, 3, 1, 0, "2B3", 0},
      {"star base", "B", 1000000, destroyed(0), "Star Base  at  6, 2 Destroyed.", ".", 1000000, 4,
       2, 55, 4, 1, 2, 2, 0, 1, "203", 3},
      // Second draws just either side of the limit.
      {"regular ship damaged", "K", 1000,
       [](Draws& d) {
         if (d.Next() * 5300 > 1000) return false;
         const float second = d.Next() * 5300;
         return second > 1000 && second <= 1015;
       },
       "Klingon at  6, 2 Damaged.", "K", -500, 5, 2, 55, 4, 1, 2, 3, 0, 0, "2B3", 3},
      {"regular ship hit", "K", 1000,
       [](Draws& d) {
         if (d.Next() * 5300 > 1000) return false;
         const float second = d.Next() * 5300;
         return second > 985 && second <= 1000;
       },
       "Klingon at  6, 2 Hit.", "K", 0, 5, 2, 55, 4, 1, 2, 3, 0, 0, "2B3", 3},
      {"Super Commander at full strength", "S", 3000, [](Draws& d) { return d.Next() > 0.99f; },
       "Super Commander at  6, 2 Hit.", "S", 2000, 5, 2, 55, 4, 1, 2, 3, 0, 0, "2B3", 3},
      // Worn down to 1000, a first draw just short of 5000 / 5300 spares it,
      // and a second above that damages it.
      {"Super Commander worn down, just spared", "S", 1000,
       [](Draws& d) {
         const float first = d.Next() * 5300;
         return first > 4910 && first <= 5000 && d.Next() * 5300 > 5000;
       },
       "Super Commander at  6, 2 Damaged.", "S", -500, 5, 2, 55, 4, 1, 2, 3, 0, 0, "2B3", 3},
      // Spared by the multiplier 2: a draw that would destroy a regular ship.
      {"Commander hit", "C", 1500,
       [](Draws& d) {
         const float first = d.Next() * 5300;
         return first > 1500 && first <= 3000 && d.Next() * 5300 <= 3000;
       },
       "Klingon Commander at  6, 2 Hit.", "C", 500, 5, 2, 55, 4, 1, 2, 3, 0, 0, "2B3", 3},
      {"Romulan damaged", "R", 1000,
       [](Draws& d) {
         const float first = d.Next() * 5300;
         return first > 1000 && first <= 2000 && d.Next() * 5300 > 2000;
       },
       "Romulan at  6, 2 Damaged.", "R", -500, 5, 2, 55, 4, 1, 2, 3, 0, 0, "2B3", 3},
  };
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.name);
    const double seed = SeedFor([&k](Draws& d) { return AimedTrue(d, 1) && k.draws(d); });
    HeadlessFrontEnd fe;
    const auto screens = Fire(fe, {"T 1 6 2", seed, [&k] {
                                     Put(6, 2, k.cell, k.strength);
                                     G.ENEMY = 5;
                                     G.KLINGS = 2;
                                     G.ROMULANS = 2;
                                     G.BASES = 3;
                                     G.PLANETS = 3;
                                     G.HGAL(3, 5) = "2B3";
                                     G.GAL(3, 5) = "2B3";
                                     // Entry 1 elsewhere, entries 2 and 3 here.
                                     for (float i = 1; i <= 3; i++) {
                                       const float qx = i == 1 ? 1.0f : 3.0f;
                                       G.COMI(i) = qx;
                                       G.COMJ(i) = 5;
                                       G.SUPI(i) = qx;
                                       G.SUPJ(i) = 5;
                                       G.PLANI(i) = qx;
                                       G.PLANJ(i) = 5;
                                     }
                                   }});
    EXPECT_TRUE(Shown(screens, k.line));
    EXPECT_EQ(G.SEC(6, 2), k.cellAfter);
    EXPECT_EQ(G.STRENGTH(6, 2), k.strengthAfter);
    EXPECT_EQ(G.ENEMY, k.enemy);
    EXPECT_EQ(G.KLINGS, k.klings);
    EXPECT_EQ(G.KLINGONS, k.klingons);
    EXPECT_EQ(G.COMMANDERS, k.commanders);
    EXPECT_EQ(G.SUPERS, k.supers);
    EXPECT_EQ(G.ROMULANS, k.romulans);
    EXPECT_EQ(G.BASES, k.bases);
    EXPECT_EQ(G.PLANETSLOST, k.planetsLost);
    EXPECT_EQ(G.BASEDESTROYED, k.basesLost);
    EXPECT_EQ(G.HGAL(3, 5), k.chart);
    EXPECT_EQ(G.GAL(3, 5), k.chart);
    const Text cell = k.cell;
    const float entry2 = cell == "C" ? G.COMI(2) : cell == "S" ? G.SUPI(2) : G.PLANI(2);
    if (cell == "C" || cell == "S" || cell == "P") {
      EXPECT_EQ(entry2, k.listEntry2);
    }
    EXPECT_EQ(G.COMI(1) + G.SUPI(1) + G.PLANI(1), 3) << "an entry elsewhere was cleared";
    EXPECT_EQ(G.COMI(3) + G.SUPI(3) + G.PLANI(3), 9) << "more than one entry was cleared";
  }
}

// The chart's count never goes below "0" when KLINGS has run down already
// (a Commander or Super Commander destroyed here lowers it too).
TEST(TorpedoHit, RegularShipAfterTheCountRanOut) {
  const double seed = SeedFor([](Draws& d) { return AimedTrue(d, 1) && d.Next() * 5300 > 1000; });
  HeadlessFrontEnd fe;
  Fire(fe, {"T 1 6 2", seed, [] {
              Put(6, 2, "K", 1000);
              G.ENEMY = 1;
              G.KLINGS = 0;
              G.CONDITION = -3;
            }});
  EXPECT_EQ(G.KLINGS, 0);
  EXPECT_EQ(G.HGAL(3, 5), "0B3");
  EXPECT_EQ(G.KLINGONS, 54);
  // No enemy left: undocked, so the redraw made no refill.
  EXPECT_EQ(G.CONDITION, 1);
  EXPECT_EQ(G.TORPEDOES, 19);
}

// A planet destroyed where no enemy is counted takes the count below 0: the
// ship comes undocked all the same, as when the last enemy goes.
TEST(TorpedoHit, CountBelowNoughtEndsTheDocking) {
  const double seed = SeedFor([](Draws& d) { return AimedTrue(d, 1) && d.Next() > 0; });
  HeadlessFrontEnd fe;
  const auto screens = Fire(fe, {"T 1 6 2", seed, [] {
                                   Put(6, 2, "P");
                                   G.ENEMY = 0;
                                   G.CONDITION = -1;
                                 }});
  EXPECT_TRUE(Shown(screens, "Planet at  6, 2 Destroyed."));
  EXPECT_EQ(G.ENEMY, -1);
  EXPECT_EQ(G.CONDITION, 1);
  EXPECT_EQ(G.TORPEDOES, 19);  // undocked: no refill
}

// The first torpedo leaves a wreck; the second destroys it whatever its draw.
TEST(TorpedoHit, WreckStruckAgainIsDestroyed) {
  const double seed = SeedFor([](Draws& d) {
    return AimedTrue(d, 2) && d.Next() * 5300 <= 1000 && d.Next() * 5300 <= 1000 && d.Next() < 0.1f;
  });
  HeadlessFrontEnd fe;
  const auto screens = Fire(fe, {"T 2 6 2", seed, [] {
                                   Put(6, 2, "K", 1000);
                                   G.ENEMY = 1;
                                   G.KLINGS = 1;
                                 }});
  EXPECT_TRUE(Shown(screens, "Klingon at  6, 2 Hit."));
  EXPECT_TRUE(Shown(screens, "Klingon at  6, 2 Destroyed."));
  EXPECT_EQ(G.SEC(6, 2), ".");
  EXPECT_EQ(G.KLINGONS, 54);
  EXPECT_EQ(G.HGAL(3, 5), "0B3");
  EXPECT_EQ(G.TORPEDOES, 18);
}

// A target whose strength equals the draw's product is not destroyed, nor
// damaged: the tests are strictly greater.
TEST(TorpedoHit, ProductEqualToTheStrengthIsNoKill) {
  for (int equalDraw : {0, 1}) {
    SCOPED_TRACE(equalDraw);
    float strength = 0;
    const double seed = SeedFor([equalDraw, &strength](Draws& d) {
      if (!AimedTrue(d, 1)) return false;
      const float r1 = d.Next() * 5300;
      const float r2 = d.Next() * 5300;
      strength = equalDraw == 0 ? r1 : r2;
      return r1 <= strength && r2 <= strength && strength > 1000 && strength < 5000;
    });
    HeadlessFrontEnd fe;
    const auto screens = Fire(fe, {"T 1 6 2", seed, [strength] { Put(6, 2, "K", strength); }});
    EXPECT_TRUE(Shown(screens, "Klingon at  6, 2 Hit."));
    EXPECT_EQ(G.STRENGTH(6, 2), strength - 1000);
  }
}

// A wreck goes whatever the draw, even 0, which no product exceeds. The
// first torpedo leaves the Super Commander at 0, a wreck, or at 1, not yet one.
TEST(TorpedoHit, WreckDestroyedByADrawOfNought) {
  const double seed = SeedWord(0xe277);
  const int skip = 251;
  const std::vector<float> draws = DrawsAfterSeed(seed, skip + 5);
  ASSERT_GE(draws[skip], 0.1f);
  ASSERT_GE(draws[skip + 1], 0.1f);
  ASSERT_EQ(draws[skip + 4], 0.0f);
  for (const auto& [strength, outcome] :
       {std::pair{1000.0f, " Destroyed."}, std::pair{1001.0f, " Damaged."}}) {
    SCOPED_TRACE(strength);
    const float put = strength;
    HeadlessFrontEnd fe;
    const auto screens = Fire(fe, {"T 2 6 2", seed, [put] { Put(6, 2, "S", put); }, skip});
    EXPECT_TRUE(PrintedInOrder(screens, {"Super Commander at  6, 2 Hit.",
                                         std::string("Super Commander at  6, 2") + outcome}))
        << testing::PrintToString(MessageLog(screens));
    EXPECT_EQ(G.SEC(6, 2), strength == 1000 ? "." : "S");
  }
}

TEST(TorpedoHit, BerserkerIsAnnoyedAndFollowsAfterAPause) {
  // The pause counts across midnight too.
  for (double start : {12 * 3600.0, 86398.0}) {
    SCOPED_TRACE(start);
    const double seed = SeedFor([](Draws& d) { return AimedTrue(d, 1); });
    HeadlessFrontEnd fe;
    fe.SetTime(start);
    const auto screens = Fire(fe, {"T 1 6 2", seed, [] {
                                     Put(6, 2, kBerserker);
                                     G.ENEMY = 1;
                                     G.BERZERKS = 4;
                                     // Only those of the ship's own quadrant:
                                     // not its column's nor its row's others.
                                     const float where[][2] = {{3, 5}, {3, 1}, {2, 5}, {3, 5}};
                                     for (float i = 1; i <= 4; i++) {
                                       G.BEZI(i) = where[static_cast<int>(i) - 1][0];
                                       G.BEZJ(i) = where[static_cast<int>(i) - 1][1];
                                     }
                                   }});
    EXPECT_TRUE(Shown(screens,
                      "Spock reports, 'Captain, the Doomsday Machine's hull is solid neutronium."));
    EXPECT_TRUE(Shown(screens, "We don't appear to have damaged it, we only seem to annoy it.'"));
    EXPECT_TRUE(Shown(screens, "Doomsday Machine at  6, 2 Hit."));
    EXPECT_EQ(G.SEC(6, 2), kBerserker);
    EXPECT_EQ(G.STRENGTH(6, 2), 9000);
    EXPECT_EQ(G.ENEMY, 1);
    EXPECT_EQ(G.BEZA(1), 1);
    EXPECT_EQ(G.BEZA(2), 0);
    EXPECT_EQ(G.BEZA(3), 0);
    EXPECT_EQ(G.BEZA(4), 1);
    EXPECT_GE(fe.Elapsed(), 5.0);
    EXPECT_LT(fe.Elapsed(), 6.0);
  }
}

// A star absorbs the torpedo for a draw above 0.5 and goes nova otherwise.
// 0.5 is one of the generator's draws: the rows take it and the draw above.
TEST(TorpedoHit, StarAbsorbsTheTorpedoOnlyAboveOneHalf) {
  const struct {
    const char* name;
    double seed;
    int skip;    // after which the aim's draw is true and the star's is `draw`
    float draw;  // exactly, or 0: some draw above 0.5
    bool absorbed;
  } kCases[] = {
      {"above 0.5", SeedFor([](Draws& d) { return AimedTrue(d, 1) && d.Next() > 0.5f; }), 0, 0,
       true},
      {"just above 0.5", 29269, 189, 0.50000006f, true},
      {"0.5", 94760, 254, 0.5f, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    if (c.draw != 0) {
      const std::vector<float> draws = DrawsAfterSeed(c.seed, c.skip + 2);
      ASSERT_GE(draws[static_cast<std::size_t>(c.skip)], 0.1f);
      ASSERT_EQ(draws[static_cast<std::size_t>(c.skip) + 1], c.draw);
    }
    HeadlessFrontEnd fe;
    const auto screens = Fire(fe, {"T 1 6 2", c.seed, [] { Put(6, 2, kStar); }, c.skip});
    EXPECT_EQ(Shown(screens, "Star at  6, 2 absorbed torpedo."), c.absorbed);
    EXPECT_EQ(Shown(screens, "Star at  6, 2 triggered into a nova."), !c.absorbed);
    EXPECT_EQ(G.SEC(6, 2), c.absorbed ? kStar : ".");
    EXPECT_EQ(G.HGAL(3, 5), c.absorbed ? "1B3" : "1B2");
  }
}

// The galaxy roster as a nova leaves it.
struct Roster {
  float enemy, klings, klingons, commanders, supers, romulans, bases, basesLost, planetsLost,
      berserkersKilled;
  const char* chart;
};

Roster RosterNow() {
  return {G.ENEMY,
          G.KLINGS,
          G.KLINGONS,
          G.COMMANDERS,
          G.SUPERS,
          G.ROMULANS,
          G.BASES,
          G.BASEDESTROYED,
          G.PLANETSLOST,
          G.KBERZERKERS,
          G.HGAL(3, 5).c_str()};
}

// A star at (6, 5), struck from (1, 5) along row 5; its neighbours are put by
// each case. Before the shot: ENEMY 6, KLINGS 2, KLINGONS 55, COMMANDERS 4,
// SUPERS 1, ROMULANS 1, BASES 3, chart "2B3"; every list's first entry here.
void StarWithNeighbours(const std::function<void()>& neighbours) {
  G.EX = 1;
  G.EY = 5;
  Put(6, 5, kStar);
  Put(4, 4, "K", 1000);  // outside the blast
  G.ENEMY = 6;
  G.KLINGS = 2;
  G.ROMULANS = 1;
  G.BASES = 3;
  G.PLANETS = 1;
  G.BERZERKS = 1;
  G.PLANI(1) = 3;
  G.PLANJ(1) = 5;
  G.BEZI(1) = 3;
  G.BEZJ(1) = 5;
  G.COMI(1) = 3;
  G.COMJ(1) = 5;
  G.SUPI(1) = 3;
  G.SUPJ(1) = 5;
  G.BEZA(1) = 1;
  G.HGAL(3, 5) = "2B3";
  G.GAL(3, 5) = "2B3";
  neighbours();
}

TEST(TorpedoNova, DestroysTheNeighboursInOrder) {
  const char kNova[] = "Star at  6, 5 triggered into a nova.";
  const char kBerserkerLine[] = "Berserker at  7 , 5 destroyed.";
  const auto berserker = [] { Put(7, 5, kBerserker, 9000); };
  const Roster kBerserkerGone{5, 2, 55, 4, 1, 1, 3, 0, 0, 1, "2B2"};
  const Roster kBerserkerSpared{6, 2, 55, 4, 1, 1, 3, 0, 0, 0, "2B2"};
  const struct Case {
    const char* name;
    std::function<void()> neighbours;
    float berserkerDraw;  // 0: none wanted; else the draw lies between it and 0.5
    std::vector<std::string> lines;
    Roster after;
  } kCases[] = {
      {"ships",
       [] {
         Put(5, 4, "K", 1000);
         Put(5, 6, "R", 1200);
         Put(6, 6, "S", 3000);
       },
       0,
       {kNova, "Klingon at  5 , 4 destroyed.", "Romulan at  5 , 6 destroyed.",
        "Super Commander at  6 , 6 destroyed."},
       // A Romulan lowers ENEMY, not ROMULANS.
       {3, 1, 54, 4, 0, 1, 3, 0, 0, 0, "1B2"}},
      {"planet, base and Commander",
       [] {
         Put(6, 4, "P");
         Put(7, 4, "B");
         Put(7, 6, "C", 1500);
       },
       0,
       {kNova, "Planet at  6 , 4  destroyed.", "Star Base at  7 , 4 destroyed.",
        "Commander at  7 , 6 destroyed."},
       // A planet or base lowers no ENEMY.
       {5, 2, 55, 3, 1, 1, 2, 1, 1, 0, "202"}},
      {"Berserker destroyed", berserker, 0.9f, {kNova, kBerserkerLine}, kBerserkerGone},
      {"Berserker spared", berserker, 0.1f, {kNova}, kBerserkerSpared},
      // One chance in two: a draw just either side of 0.5.
      {"Berserker destroyed just above one half",
       berserker,
       0.51f,
       {kNova, kBerserkerLine},
       kBerserkerGone},
      {"Berserker spared just below one half", berserker, 0.49f, {kNova}, kBerserkerSpared},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const double seed = SeedFor([&c](Draws& d) {
      if (!AimedTrue(d, 1) || d.Next() > 0.5f) return false;
      if (c.berserkerDraw == 0) return true;
      const float r = d.Next();
      return c.berserkerDraw > 0.5f ? r > 0.5f && r <= c.berserkerDraw
                                    : r <= 0.5f && r >= c.berserkerDraw;
    });
    HeadlessFrontEnd fe;
    const auto screens = Fire(fe, {"T 1 6 5", seed, [&c] { StarWithNeighbours(c.neighbours); }});
    EXPECT_TRUE(PrintedInOrder(screens, c.lines)) << testing::PrintToString(MessageLog(screens));
    const Roster now = RosterNow();
    const Roster& want = c.after;
    EXPECT_EQ(now.enemy, want.enemy);
    EXPECT_EQ(now.klings, want.klings);
    EXPECT_EQ(now.klingons, want.klingons);
    EXPECT_EQ(now.commanders, want.commanders);
    EXPECT_EQ(now.supers, want.supers);
    EXPECT_EQ(now.romulans, want.romulans);
    EXPECT_EQ(now.bases, want.bases);
    EXPECT_EQ(now.basesLost, want.basesLost);
    EXPECT_EQ(now.planetsLost, want.planetsLost);
    EXPECT_EQ(now.berserkersKilled, want.berserkersKilled);
    EXPECT_EQ(G.HGAL(3, 5), want.chart);
    EXPECT_EQ(G.GAL(3, 5), want.chart);
    // Each kill clears its list entry; a spared Berserker keeps following.
    EXPECT_EQ(G.PLANI(1) == 0, want.planetsLost == 1);
    EXPECT_EQ(G.COMI(1) == 0, want.commanders == 3);
    EXPECT_EQ(G.SUPI(1) == 0, want.supers == 0);
    EXPECT_EQ(G.BEZA(1) == 0, want.berserkersKilled == 1);
    EXPECT_EQ(G.BEZI(1) == 0, want.berserkersKilled == 1);
    // Only the star's neighbours go.
    int left = 0;
    for (float x = 5; x <= 7; x++) {
      for (float y = 4; y <= 6; y++) left += G.SEC(x, y) != "." ? 1 : 0;
    }
    EXPECT_EQ(left, c.berserkerDraw > 0 && c.berserkerDraw <= 0.5f ? 1 : 0) << SectorMapText();
    EXPECT_EQ(G.SEC(4, 4), "K");
    if (G.SEC(7, 5) == kBerserker) {
      EXPECT_EQ(G.STRENGTH(7, 5), 1000000);
    }
    EXPECT_EQ(fe.Tones(), 0);
  }
}

// A nova in a corner reaches the sectors beside it inside the quadrant, and
// no further. At the 1, 1 corner each border sector of row or column 0 that it
// visited would cost a draw, and the Berserker's draw would come later and
// spare it; at the 9, 9 corner a visit beyond the edge raises the out-of-range
// error box, which Fire checks for.
TEST(TorpedoNova, CornerNovaReachesTheEdgeSectorsOnly) {
  const struct Case {
    const char* name;
    const char* line;
    float shipX, shipY, starX, starY;  // fired along the diagonal
    float planetX, planetY, berserkerX, berserkerY;
    const char* planetLine;
  } kCases[] = {
      {"column and row 9", "T 1 9 9", 1, 1, 9, 9, 8, 9, 9, 8, "Planet at  8 , 9  destroyed."},
      {"column and row 1", "T 1 1 1", 9, 9, 1, 1, 1, 2, 2, 1, "Planet at  1 , 2  destroyed."},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The Berserker's draw is its neighbourhood's second; the two and three
    // after it would spare it.
    const double seed = SeedFor([](Draws& d) {
      if (!AimedTrue(d, 1) || d.Next() > 0.5f) return false;
      d.Skip(1);
      if (d.Next() <= 0.5f) return false;
      d.Skip(1);
      return d.Next() <= 0.5f && d.Next() <= 0.5f;
    });
    HeadlessFrontEnd fe;
    const auto screens = Fire(fe, {c.line, seed, [&c] {
                                     G.EX = c.shipX;
                                     G.EY = c.shipY;
                                     Put(c.starX, c.starY, kStar);
                                     Put(c.planetX, c.planetY, "P");
                                     Put(c.berserkerX, c.berserkerY, kBerserker, 9000);
                                     G.ENEMY = 1;
                                   }});
    EXPECT_TRUE(Shown(screens, c.planetLine));
    EXPECT_TRUE(Shown(screens, "Berserker at "));
    EXPECT_EQ(G.SEC(c.planetX, c.planetY), ".");
    EXPECT_EQ(G.SEC(c.berserkerX, c.berserkerY), ".");
    EXPECT_EQ(G.KBERZERKERS, 1);
  }
}

// The chart's star count loses the star, and never goes below 0 (a black hole
// in a quadrant charted without stars).
TEST(TorpedoNova, ChartLosesOneStar) {
  const double seed = SeedFor([](Draws& d) { return AimedTrue(d, 1) && d.Next() <= 0.5f; });
  for (const auto& [before, after] :
       {std::pair{"1B3", "1B2"}, {"1B2", "1B1"}, {"0B1", "0B0"}, {"1B0", "1B0"}}) {
    SCOPED_TRACE(before);
    const Text chart = before;
    HeadlessFrontEnd fe;
    const auto screens = Fire(fe, {"T 1 6 2", seed, [chart] {
                                     Put(6, 2, " ");
                                     G.HGAL(3, 5) = chart;
                                     G.GAL(3, 5) = chart;
                                   }});
    EXPECT_TRUE(Shown(screens, "Black Hole at  6, 2 triggered into a nova."));
    EXPECT_EQ(G.HGAL(3, 5), after);
    EXPECT_EQ(G.GAL(3, 5), after);
  }
}

// The Berserker beside the nova needs a draw above one half: 0.5 spares it.
TEST(TorpedoNova, BerserkerSparedByADrawOfOneHalf) {
  const double seed = SeedWord(0x6277);
  const int skip = 253;
  const std::vector<float> draws = DrawsAfterSeed(seed, skip + 3);
  ASSERT_GE(draws[skip], 0.1f);
  ASSERT_LE(draws[skip + 1], 0.5f);
  ASSERT_EQ(draws[skip + 2], 0.5f);
  HeadlessFrontEnd fe;
  Fire(fe,
       {"T 1 6 5", seed, [] { StarWithNeighbours([] { Put(7, 5, kBerserker, 9000); }); }, skip});
  EXPECT_EQ(G.SEC(6, 5), ".");
  EXPECT_EQ(G.SEC(7, 5), kBerserker);
  EXPECT_EQ(G.KBERZERKERS, 0);
}

// Fault: a kill wrote KLINGS over the chart's count, so the ships that a time
// warp had given back to the ship's quadrant vanished from the chart.
TEST(TorpedoKill, ChartLosesOnlyTheRegularShipTakenOff) {
  const struct Case {
    const char* name;
    const char* line;
    std::function<bool(Draws&)> draws;
    std::function<void()> arrange;
  } kCases[] = {
      {"direct hit", "T 1 6 2", [](Draws& d) { return AimedTrue(d, 1) && d.Next() * 5300 > 1000; },
       [] { Put(6, 2, "K", 1000); }},
      {"wreck swept", "T 3", [](Draws&) { return true; }, [] { Put(3, 7, "K", 0); }},
      {"nova", "T 1 6 5", [](Draws& d) { return AimedTrue(d, 1) && d.Next() <= 0.5f; },
       [] {
         StarWithNeighbours([] { Put(5, 4, "K", 1000); });
         G.SEC(4, 4) = ".";
       }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    HeadlessFrontEnd fe;
    // The chart as created, the map with what is left of it.
    Fire(fe, {c.line, SeedFor(c.draws), [&c] {
                c.arrange();
                G.ENEMY = 1;
                G.KLINGS = 1;
                G.HGAL(3, 5) = "8B3";
                G.GAL(3, 5) = "8B3";
              }});
    EXPECT_EQ(G.KLINGS, 0);
    EXPECT_EQ(TextLength(G.HGAL(3, 5)), 3);
    EXPECT_EQ(TextToNumber(LeftText(G.HGAL(3, 5), 1)), 7);
    EXPECT_EQ(G.GAL(3, 5), G.HGAL(3, 5));
  }
}

// The ship at (5, 5) beside a star at (6, 5), thrown to (2, 8), outside the
// blast. Raised shields; damage to the computer, then the shields, after which
// life support and the crystals fail too.
void ShipBesideAStar() {
  G.EX = 5;
  G.EY = 5;
  Put(6, 5, kStar);
}

bool ThrownTo2And8(Draws& d) {
  return AimedTrue(d, 1) && d.Next() <= 0.5f && d.Next() <= 0.95f &&
         static_cast<int>(d.Next() * 8 + 1) == 2 && static_cast<int>(d.Next() * 8 + 1) == 8;
}

TEST(TorpedoNova, ShipThrownWithCostTimeAndDamage) {
  const struct Case {
    float speed;
    float energy;
    float sdate;
    const char* damage;
    float energyBefore = 20000;
    float klings = 1;
    float cloak = 1;
  } kCases[] = {
      // sqrt(18) / 10 quadrants at warp 7 with raised shields and the cloak on
      {7, 20000 - 343 * 0.42426407f * 2.55f, 5123 + 0.42426407f / 49,
       "Computer Damaged Shields Damaged Life support damaged Crystals deterioriating"},
      // Fault: at warp 0 the time charge divided by zero; no time, no cost
      {0, 20000, 5123, ""},
      // Fault: at a warp factor this small the time charged was infinite
      {1E-20f, 20000, 5123,
       "Computer Damaged Shields Damaged Life support damaged Crystals deterioriating"},
      // A cost just above the energy left leaves none, not less; a count of
      // regular ships below 0 is not 0 either.
      {7, 0, 5123 + 0.42426407f / 49,
       "Computer Damaged Shields Damaged Life support damaged Crystals deterioriating", 371, -1},
      // A damaged cloak (-1) takes its half off the factor: 1.55.
      {7, 20000 - 343 * 0.42426407f * 1.55f, 5123 + 0.42426407f / 49,
       "Computer Damaged Shields Damaged Life support damaged Crystals deterioriating", 20000, 1,
       -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.speed);
    const double seed = SeedFor([](Draws& d) {
      return ThrownTo2And8(d) && d.Next() > 0.5f && d.Next() >= 0 && d.Next() >= 0 &&
             d.Next() > 0.75f && d.Next() >= 0 && d.Next() > 0 && d.Next() >= 0 && d.Next() > 0;
    });
    HeadlessFrontEnd fe;
    const auto screens = Fire(fe, {"T 1 6 5", seed, [&c] {
                                     ShipBesideAStar();
                                     G.SPEED = c.speed;
                                     G.ENERGY = c.energyBefore;
                                     G.KLINGS = c.klings;
                                     G.CLOAK = c.cloak;
                                     G.ENEMY = 1;
                                   }});
    EXPECT_EQ(fe.Tones(), 1);
    EXPECT_TRUE(Shown(screens, "U.S.S. ENTERPRISE thrown by force of nova blast to  2 , 8 ."));
    EXPECT_EQ(G.EX, 2);
    EXPECT_EQ(G.EY, 8);
    EXPECT_EQ(G.SEC(2, 8), "E");
    EXPECT_EQ(G.SEC(5, 5), ".");
    EXPECT_NEAR(G.ENERGY, c.energy, 0.01f);
    EXPECT_NEAR(G.SDATE, c.sdate, 0.001f);
    EXPECT_EQ(G.CONDITION, 3);
    const bool damaged = *c.damage != '\0';
    if (damaged) {
      EXPECT_TRUE(Shown(screens, c.damage));
    }
    EXPECT_EQ(G.COMPUTER, damaged ? 0 : 1);
    EXPECT_EQ(G.SHIELDS, damaged ? -1 : 1);
    EXPECT_EQ(G.LIFE, damaged ? 0 : 1);
    EXPECT_EQ(G.CRYSTALS, damaged ? 0 : 1);
    EXPECT_EQ(G.PHASORS, 1);
    EXPECT_EQ(G.TORPEDOES, 19);
    EXPECT_EQ(G.DLEN(6) > 0, damaged);
    EXPECT_EQ(G.DLEN(8) > 0, damaged);
    // The damage line stays open; the flight's closing lines clear it away too.
    for (int row = 21; row <= 24; ++row) EXPECT_EQ(TrimmedLine(fe.LastScreen(), row), "") << row;
    EXPECT_TRUE(gReturned);
  }
}

// The blast goes on after the throw in the redraw's blue. The ship thrown
// back onto its own sector is not blasted there again: that costs no draw, so
// the Berserker after it takes the draw that destroys it.
TEST(TorpedoNova, ShipThrownBackOntoItsOwnSectorTakesNoDraw) {
  const double seed = SeedFor([](Draws& d) {
    if (!AimedTrue(d, 1) || d.Next() > 0.5f || d.Next() > 0.95f) return false;
    if (static_cast<int>(d.Next() * 8 + 1) != 5 || static_cast<int>(d.Next() * 8 + 1) != 5) {
      return false;
    }
    if (d.Next() > 0.5f) return false;   // the computer holds
    d.Skip(1);                           // all weapons: never while the shields are up
    if (d.Next() > 0.75f) return false;  // the shields hold
    d.Skip(2);                           // life support and crystals: never with them up
    d.Skip(1);                           // the planet's sector
    return d.Next() > 0.5f && d.Next() <= 0.5f;
  });
  HeadlessFrontEnd fe;
  const auto screens = Fire(fe, {"T 1 6 5", seed, [] {
                                   ShipBesideAStar();
                                   Put(7, 4, "P");
                                   Put(7, 6, kBerserker);
                                   G.ENEMY = 1;
                                 }});
  EXPECT_TRUE(Shown(screens, "U.S.S. ENTERPRISE thrown by force of nova blast to  5 , 5 ."));
  EXPECT_EQ(G.SHIELDS, 1);
  // The throw's redraw leaves blue: the blast's later lines come in it.
  bool planetLine = false;
  for (const Screen& screen : screens) {
    for (int row = 21; row <= 24 && !planetLine; ++row) {
      if (ScreenLine(screen, row).starts_with("Planet at  7 , 4  destroyed.")) {
        planetLine = true;
        EXPECT_EQ(screen.At(row, 1).foreground, kColorSet.BLUE);
      }
    }
  }
  EXPECT_TRUE(planetLine);
  EXPECT_TRUE(Shown(screens, "Berserker at  7 , 6 destroyed."));
  EXPECT_EQ(G.SEC(7, 6), ".");
  EXPECT_EQ(G.SEC(5, 5), "E");
  EXPECT_TRUE(gReturned);
}

// Fault: at a warp factor this small the crystals' repair time was infinite,
// so they stayed unstable for ever.
TEST(TorpedoNova, CrystalsKeepARepairTimeAtTheSmallestWarp) {
  const double seed = SeedFor([](Draws& d) {
    return ThrownTo2And8(d) && d.Next() > 0.5f && d.Next() >= 0 && d.Next() >= 0 &&
           d.Next() > 0.75f && d.Next() >= 0 && d.Next() > 0 && d.Next() >= 0 && d.Next() > 0;
  });
  HeadlessFrontEnd fe;
  Fire(fe, {"T 1 6 5", seed, [] {
              ShipBesideAStar();
              G.SPEED = 1E-39f;
            }});
  EXPECT_EQ(G.EX, 2);
  EXPECT_EQ(G.SHIELDS, -1);
  EXPECT_EQ(G.CRYSTALS, 1);
  EXPECT_TRUE(std::isfinite(G.DLEN(8)));
  EXPECT_TRUE(fe.Errors().empty());
}

// Raised shields at warp 7: the throw damages the computer for a draw above
// one half. The ship lands outside the blast, so it is thrown once.
TEST(TorpedoNova, ThrowDamagesTheComputerForADrawAboveOneHalf) {
  const struct Case {
    const char* name;
    float above, upTo;  // the computer's draw
    bool damaged;
  } kCases[] = {
      {"just above one half", 0.5f, 0.51f, true},
      {"just below one half", 0.49f, 0.5f, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    float repair = 0;
    const double seed = SeedFor([&c, &repair](Draws& d) {
      if (!AimedTrue(d, 1) || d.Next() > 0.5f || d.Next() > 0.95f) return false;
      const int x = static_cast<int>(d.Next() * 8 + 1);
      const int y = static_cast<int>(d.Next() * 8 + 1);
      if (x >= 5 && x <= 7 && y >= 4 && y <= 6) return false;
      const float r = d.Next();
      if (r <= c.above || r > c.upTo) return false;
      repair = c.damaged ? d.Next() : 0.0f;
      d.Skip(1);                 // all weapons: never while the shields are up
      return d.Next() <= 0.75f;  // the shields hold
    });
    HeadlessFrontEnd fe;
    const auto screens = Fire(fe, {"T 1 6 5", seed, [] { ShipBesideAStar(); }});
    EXPECT_EQ(fe.Tones(), 1);
    EXPECT_TRUE(Shown(screens, "U.S.S. ENTERPRISE thrown by force of nova blast to "));
    EXPECT_EQ(Shown(screens, "Computer Damaged"), c.damaged);
    EXPECT_EQ(G.COMPUTER, c.damaged ? 0 : 1);
    EXPECT_EQ(G.DLEN(6), repair * 7);
    EXPECT_EQ(G.SHIELDS, 1);
    EXPECT_EQ(G.PHASORS, 1);
    EXPECT_TRUE(gReturned);
  }
}

// Raised shields save the ship beside the nova for a draw up to 0.95.
TEST(TorpedoNova, RaisedShieldsHoldUpToADrawOf095) {
  const struct Case {
    const char* name;
    float above, upTo;  // the ship's draw, or exactly 0.95 when both are 0
    bool lost;
  } kCases[] = {
      {"just above 0.95", 0.95f, 0.96f, true},
      {"just below 0.95", 0.94f, 0.9499f, false},
      {"0.95", 0, 0, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    double seed = SeedWord(0x7a51);
    int skip = 174;
    if (c.upTo == 0) {
      const std::vector<float> draws = DrawsAfterSeed(seed, skip + 3);
      ASSERT_GE(draws[skip], 0.1f);
      ASSERT_LE(draws[skip + 1], 0.5f);
      ASSERT_EQ(draws[skip + 2], 0.95f);
    } else {
      skip = 0;
      // Thrown, the ship lands outside the blast.
      seed = SeedFor([&c](Draws& d) {
        if (!AimedTrue(d, 1) || d.Next() > 0.5f) return false;
        const float r = d.Next();
        if (r <= c.above || r > c.upTo) return false;
        const int x = static_cast<int>(d.Next() * 8 + 1);
        const int y = static_cast<int>(d.Next() * 8 + 1);
        return x < 5 || x > 7 || y < 4 || y > 6;
      });
    }
    HeadlessFrontEnd fe;
    if (c.lost) fe.Type("y\r");
    const auto screens = Fire(fe, {"T 1 6 5", seed, [] { ShipBesideAStar(); }, skip});
    EXPECT_EQ(fe.Tones(), 1);
    EXPECT_EQ(G.ENDOFGAME == 1, c.lost);
    EXPECT_EQ(Shown(screens, "U.S.S. ENTERPRISE thrown by force of nova blast to "), !c.lost);
    EXPECT_EQ(G.EX == 5 && G.EY == 5, c.lost);
  }
}

// Lowered shields: any draw above 0 is the end; damaged ones (-1) hold for no
// draw, not even one that raised shields would hold.
TEST(TorpedoNova, ShipCaughtEndsTheGame) {
  const double seed = SeedFor([](Draws& d) {
    if (!AimedTrue(d, 1) || d.Next() > 0.5f) return false;
    const float r = d.Next();
    return r > 0 && r <= 0.5f;
  });
  for (float shields : {0.0f, -1.0f}) {
    SCOPED_TRACE(shields);
    HeadlessFrontEnd fe;
    fe.Type("y\r");
    const auto screens = Fire(fe, {"T 1 6 5", seed, [shields] {
                                     ShipBesideAStar();
                                     G.SHIELDS = shields;
                                   }});
    EXPECT_EQ(fe.Tones(), 1);
    EXPECT_TRUE(gReturned);
    EXPECT_EQ(G.ENDOFGAME, 1);
    bool sheet = false;
    for (const Screen& screen : screens) {
      if (TrimmedLine(screen, 1) == "Your score for this game is as follows:") sheet = true;
    }
    EXPECT_TRUE(sheet);
    EXPECT_EQ(G.EX, 5);  // not thrown
  }
}

}  // namespace

namespace {

// Real games at the emeritus level (Berserkers, black holes, crowded
// quadrants): every kind of torpedo line typed at the prompt, in and out of
// range, until the tubes are empty. No error box may appear.
TEST(TorpedoPlay, NoErrorBoxFromAnyLine) {
  const char* kLines[] = {
      "t 3 1 1 9 9 5 5\r", "T 4 9 1\r", "T 99 1 9\r",    "T 1 0 0\r",  "T 3 -9 99 .5 99\r",
      "T 2 12 3\r",        "T 3\r",     "T 1 45\r",      "T -1 5 5\r", "T 3 9 9 1 1\r",
      "T 3 5 1 5 9 1 5\r", "T 2 9 5\r", "T 3 1 5 9 5\r", "T 1 5 5\r",  "T 3 3 3\r",
  };
  for (double seconds : {3600.0, 30000.0, 45678.0, 70001.0}) {
    SCOPED_TRACE(seconds);
    HeadlessFrontEnd fe;
    fe.SetTime(seconds);
    TypeStartAnswers(fe, {.level = "E"});
    for (const char* line : kLines) fe.Type(line);
    RunGame(fe, [] {
      RESTARTPOINT();
      COMMANDLOOP();
    });
    EXPECT_TRUE(fe.Errors().empty())
        << "error box " << fe.Errors().front().code << " in " << fe.Errors().front().step;
    // Every line was played, unless a nova took the ship.
    EXPECT_TRUE(fe.ScriptDone() || G.ENDOFGAME == 1);
  }
}

}  // namespace
