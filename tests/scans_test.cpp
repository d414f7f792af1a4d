// The short range scan's report and the long range scan's charting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_turn.h"
#include "game/tables.h"
#include "seeded_draws.h"

namespace {

const float kBg = kColorSet.BACKGROUND;

// The last recorded screen that shows `text` on `row`, or null: the whole
// report as it waits for the key.
const Screen* ScreenWith(const RecordingFrontEnd& recording, int row, const std::string& text) {
  const Screen* found = nullptr;
  for (const Screen& screen : recording.Screens()) {
    if (TrimmedLine(screen, row) == text) found = &screen;
  }
  return found;
}

// Every kind of object once, with the enemy strengths the report shows.
void FillQuadrant() {
  G.SEC(2, 1) = "B";
  G.SEC(6, 1) = "K";
  G.STRENGTH(6, 1) = 200;
  G.SEC(4, 2) = "E";
  G.SEC(7, 2) = "S";
  G.STRENGTH(7, 2) = 1234;
  G.SEC(1, 3) = "C";
  G.STRENGTH(1, 3) = 312.5f;
  G.SEC(5, 3) = "P";
  G.SEC(3, 4) = CharText(kBerserkerCode);
  G.SEC(9, 4) = CharText(kStarCode);
  G.SEC(2, 5) = "R";
  G.STRENGTH(2, 5) = 1499.5f;
  G.SEC(3, 5) = "R";  // at full strength: hidden
  G.STRENGTH(3, 5) = 1500;
  G.SEC(4, 5) = "*";
  G.SEC(8, 6) = " ";
  G.SEC(1, 7) = "K";  // a wreck not yet removed
  G.STRENGTH(1, 7) = -50;
  G.BFLAG = 1;
  G.PLANETS = 2;
  G.PLANI(1) = 3;
  G.PLANJ(1) = 5;
  G.PLANC(1) = 1;
  G.PLANI(2) = 3;  // the ship's column of the galaxy, another row: no reading
  G.PLANJ(2) = 4;
  G.PLANC(2) = 1;
  G.ENEMY = 3;
  G.CONDITION = 3;
}

TEST(ShortRangeScan, ListsEveryObjectThenWaitsAndRedraws) {
  HeadlessFrontEnd fe;
  RecordingFrontEnd recording(fe);
  PlayTurns(recording, fe, "S\rx", &FillQuadrant);

  const Screen* report = ScreenWith(recording, 3, "Spock reports :");
  ASSERT_NE(report, nullptr);
  const std::vector<std::string> kLines = {
      "",
      "",
      "Spock reports :",
      "",
      "Star Base at sector  2 , 1 .",
      "Klingon at  6 , 1  of estimated strength of  200  energy units.",
      "U.S.S. ENTERPRISE located at  4 , 2 .",
      // Four digits fill the row to column 80; the next line starts below.
      "Klingon Super Commander at  7 , 2  of estimated strength of  1234  energy units.",
      "Klingon Commander at  1 , 3  of estimated strength of  312.5  energy units.",
      "Planet at  5 , 3  of class M with indications of Dilithium Crystals.",
      "Doomsday Machine at  3 , 4  with a solid Neutronium hull.",
      "     The Doomsday Machine seems annoyed.",
      "Star at  9 , 4 .",
      "Romulan detected at  2 , 5  of estimated strength of  1499.5  energy units.",
      "Black Hole at  8 , 6 .",
      "Klingon at  1 , 7  of estimated strength of -50  energy units.",
      "Hit any key ....",
      "",
  };
  for (std::size_t i = 0; i < kLines.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    SCOPED_TRACE(row);
    EXPECT_EQ(TrimmedLine(*report, row), kLines[i]);
    const Cell& cell = report->At(row, 1);
    EXPECT_EQ(cell.foreground, kColorSet.BLACK);
    EXPECT_EQ(cell.background, kBg);
  }

  // The key ends the report and goes no further; the main screen is back
  // with the message area below it.
  EXPECT_EQ(G.C, "S");
  EXPECT_EQ(fe.Row(1).substr(0, 31), "            Explored Galaxy Map");
  EXPECT_EQ(fe.Row(4).substr(47, 27), "  .  B  .  .  .  K  .  .  .");
  EXPECT_EQ(TrimmedLine(fe.LastScreen(), 24), "Command ?");
  for (int row = 21; row <= 23; ++row) EXPECT_EQ(TrimmedLine(fe.LastScreen(), row), "") << row;
  EXPECT_TRUE(fe.Errors().empty());
}

TEST(ShortRangeScan, OnlyTheShip) {
  HeadlessFrontEnd fe;
  RecordingFrontEnd recording(fe);
  PlayTurns(recording, fe, "S\r", [] { G.SEC(4, 2) = "E"; });
  const Screen* report = ScreenWith(recording, 3, "Spock reports :");
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(TrimmedLine(*report, 5), "U.S.S. ENTERPRISE located at  4 , 2 .");
  EXPECT_EQ(TrimmedLine(*report, 6), "Hit any key ....");
  EXPECT_EQ(TrimmedLine(*report, 7), "");
}

// The report may use the hint line's row: twenty objects fill rows 5 to 24, the
// prompt stands on row 25 and its line end scrolls the first empty line away.
TEST(ShortRangeScan, ReportRunsOntoRow25) {
  HeadlessFrontEnd fe;
  RecordingFrontEnd recording(fe);
  PlayTurns(recording, fe, "S\rx", [] {
    for (float x = 1; x <= 9; x++) {
      G.SEC(x, 1) = CharText(kStarCode);
      G.SEC(x, 3) = CharText(kStarCode);
    }
    G.SEC(1, 4) = CharText(kStarCode);
    G.SEC(4, 2) = "E";
  });
  const Screen* report = ScreenWith(recording, 2, "Spock reports :");
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(TrimmedLine(*report, 4), "Star at  1 , 1 .");
  EXPECT_EQ(TrimmedLine(*report, 23), "Star at  1 , 4 .");
  EXPECT_EQ(TrimmedLine(*report, 24), "Hit any key ....");
  EXPECT_EQ(TrimmedLine(*report, 25), "");
}

// Every planet line carries the readings of every planet in the quadrant: a
// true one for planet 1, a false one for planet 2 when its draw is below 0.3.
// Each planet line draws once per planet of the list, here or not.
TEST(ShortRangeScan, CrystalIndicationsAndTheirDraws) {
  static double gSeed = 0;
  static float gDraws[7];
  static float gAfter = 0;
  // A seed whose draws for planet 2 give a false reading on one line only;
  // every run starts the generator anew.
  for (gSeed = 1; gSeed < 100; gSeed++) {
    HeadlessFrontEnd draws;
    RunGame(draws, [] {
      SeedRandom(gSeed);
      for (float& draw : gDraws) draw = RandomNumber();
    });
    if ((gDraws[1] < 0.3f) != (gDraws[4] < 0.3f)) break;
  }
  ASSERT_NE((gDraws[1] < 0.3f), (gDraws[4] < 0.3f));

  HeadlessFrontEnd fe;
  RecordingFrontEnd recording(fe);
  fe.Type("x");
  RunGame(recording, [] {
    SetUpShip();
    G.SEC(2, 1) = "P";
    G.SEC(6, 8) = "P";
    G.PLANETS = 3;
    G.PLANI(1) = 3, G.PLANJ(1) = 5, G.PLANC(1) = 1;
    G.PLANI(2) = 3, G.PLANJ(2) = 5, G.PLANC(2) = 0;
    G.PLANI(3) = 4, G.PLANJ(3) = 5, G.PLANC(3) = 1;  // another quadrant
    SeedRandom(gSeed);
    SSCAN();
    gAfter = RandomNumber();
  });
  EXPECT_EQ(gAfter, gDraws[6]);  // six draws, three per planet line

  const std::string kIndication = " of class M with indications of Dilithium Crystals.";
  const Screen* report = ScreenWith(recording, 3, "Spock reports :");
  ASSERT_NE(report, nullptr);
  int row = 5;
  for (const bool falseReading : {gDraws[1] < 0.3f, gDraws[4] < 0.3f}) {
    const std::string position = row == 5 ? " 2 , 1 " : " 6 , 8 ";
    SCOPED_TRACE(position);
    EXPECT_EQ(TrimmedLine(*report, row++), "Planet at " + position + kIndication);
    // A second reading does not fit on the row and moves to the next one.
    if (falseReading) {
      EXPECT_EQ(TrimmedLine(*report, row++), kIndication);
    }
  }
  EXPECT_EQ(TrimmedLine(*report, row), "Hit any key ....");
}

// A barren planet reads as rich for a draw below 0.3f. The generator's draws
// are the multiples of 2^-24 and 0.3f is one of them: the rows take it and the
// draw just below. A planet of the Berserkers (2 or 3 in PLANC) gives no
// reading, whatever the draw.
TEST(ShortRangeScan, FalseCrystalReadingOnlyBelowPoint3) {
  static double seed;
  static int skip;
  static float planc;
  const struct {
    const char* name;
    double seed;
    int skip;    // after which the planet's draw is `draw`
    float draw;  // exactly
    float planc;
    bool reading;
  } kCases[] = {
      {"just below 0.3", 85692, 203, 0.299999952f, 0, true},
      {"0.3f, just above 0.3", 53302, 218, 0.300000012f, 0, false},
      {"a Berserker's planet (2), just below 0.3", 85692, 203, 0.299999952f, 2, false},
      {"a Berserker's planet (3), just below 0.3", 85692, 203, 0.299999952f, 3, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(DrawsAfterSeed(c.seed, c.skip + 1)[static_cast<std::size_t>(c.skip)], c.draw);
    seed = c.seed;
    skip = c.skip;
    planc = c.planc;
    HeadlessFrontEnd fe;
    RecordingFrontEnd recording(fe);
    fe.Type("x");
    RunGame(recording, [] {
      SetUpShip();
      G.SEC(2, 1) = "P";
      G.PLANETS = 1;
      G.PLANI(1) = 3;
      G.PLANJ(1) = 5;
      G.PLANC(1) = planc;
      SeedRandom(seed);
      for (int i = 0; i < skip; ++i) RandomNumber();
      SSCAN();
    });
    const Screen* report = ScreenWith(recording, 3, "Spock reports :");
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(TrimmedLine(*report, 5),
              c.reading ? "Planet at  2 , 1  of class M with indications of Dilithium Crystals."
                        : "Planet at  2 , 1");
  }
}

TEST(ShortRangeScan, BerserkerAnnoyedOnlyWhileTheFlagIsOne) {
  for (float flag : {0.0f, 1.0f, 2.0f}) {
    SCOPED_TRACE(flag);
    static float gFlag = 0;
    gFlag = flag;
    HeadlessFrontEnd fe;
    RecordingFrontEnd recording(fe);
    fe.Type("x");
    RunGame(recording, [] {
      SetUpShip();
      G.SEC(1, 1) = CharText(kBerserkerCode);
      G.SEC(9, 9) = CharText(kBerserkerCode);
      G.BFLAG = gFlag;
      SSCAN();
    });
    const Screen& report = *ScreenWith(recording, 3, "Spock reports :");
    const std::string annoyed = "     The Doomsday Machine seems annoyed.";
    EXPECT_EQ(TrimmedLine(report, 5), "Doomsday Machine at  1 , 1  with a solid Neutronium hull.");
    EXPECT_EQ(TrimmedLine(report, 6) == annoyed, flag == 1);
    EXPECT_EQ(TrimmedLine(report, 8) == annoyed, flag == 1);
  }
}

int gTicks = 0;

// The scan, the damage report and the help pages keep the tick off while they
// wait; the damage report and the help pages switch it on at their end, also
// while docked.
TEST(FullScreenReports, TickOffDuringTheWait) {
  const struct {
    const char* name;
    void (*report)();
    const char* keys;  // that end it
    bool tickAfter;
  } kCases[] = {
      {"short range scan", &SSCAN, "x", false},
      {"damage report", &REPAIRSTATUS, "x", true},
      {"help pages", &COMSCREEN, "123456789", true},
  };
  static void (*gReport)() = nullptr;
  static int gTicksDuring = 0;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    gReport = c.report;
    gTicks = 0;
    HeadlessFrontEnd fe;
    fe.Pass(5).Type(c.keys).Pass(5).Type("y");
    RunGame(fe, [] {
      SetUpShip();
      SetTextWindow(21, 24);
      G.CONDITION = -1;
      SetTimerHandler(1, [] { ++gTicks; });
      EnableTimerEvent();
      gReport();
      gTicksDuring = gTicks;
      while (PollKey().empty()) {
      }
    });
    EXPECT_EQ(gTicksDuring, 0);
    EXPECT_EQ(gTicks >= 3, c.tickAfter) << gTicks;
  }
}

TEST(LongRangeScan, ChartsTheNeighboursWithinTheGalaxy) {
  const struct Case {
    float sx, sy;
    int charted;
  } kCases[] = {
      {1, 1, 4}, {9, 9, 4}, {1, 5, 6}, {5, 9, 6}, {3, 5, 9},
  };
  static const Case* current = nullptr;
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.sx) + "," + std::to_string(c.sy));
    current = &c;
    HeadlessFrontEnd fe;
    PlayTurns(fe, c.sx == 1 ? "L\r" : "LONG\r", [] {
      // Row and column 0 of the tables lie outside the galaxy: never charted.
      for (float x = 0; x <= 9; x++) {
        for (float y = 0; y <= 9; y++) {
          G.HGAL(x, y) = NumberToText(x).substr(1) + "B" + NumberToText(y).substr(1);
          G.GAL(x, y) = "---";
        }
      }
      G.SX = current->sx;
      G.SY = current->sy;
      G.GAL(current->sx, current->sy) = "-B-";  // an outdated entry
    });
    int charted = 0;
    for (float x = 0; x <= 9; x++) {
      for (float y = 0; y <= 9; y++) {
        const bool near = x >= 1 && y >= 1 && std::abs(x - c.sx) <= 1 && std::abs(y - c.sy) <= 1;
        EXPECT_EQ(G.GAL(x, y), near ? G.HGAL(x, y) : "---") << x << "," << y;
        charted += near ? 1 : 0;
      }
    }
    EXPECT_EQ(charted, c.charted);
    // The galaxy map shows the charted codes.
    const int row = static_cast<int>(c.sy) + 3;
    const int column = 4 + 4 * (static_cast<int>(c.sx) - 1);
    EXPECT_EQ(fe.Row(row).substr(static_cast<std::size_t>(column), 3), G.HGAL(c.sx, c.sy));
    EXPECT_EQ(TrimmedLine(fe.LastScreen(), 21), "Command ?");
    EXPECT_TRUE(fe.Errors().empty());
  }
}

}  // namespace
