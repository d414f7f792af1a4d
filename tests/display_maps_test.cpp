// The sector map and the explored galaxy map: layout, symbols, colours, the
// clamps on the ship's coordinates and the tick they leave behind.
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/headless.h"
#include "display_check.h"
#include "game/procedures.h"
#include "game/state.h"

namespace {

// Holds the headless screen that a drawing leaves once `change` has set up the ship. A null
// `change` draws the ship exactly as set up.
struct Drawn {
  Drawn(void (*drawing)(), void (*change)()) { RunOnShip(fe, change, drawing); }
  HeadlessFrontEnd fe;
};

// Every map cell checked in this file is expected on this background.
const float kBg = kColorSet.BACKGROUND;

// Where the symbol of sector (x, y) stands, after its two blanks.
int SymbolColumn(int x) { return 47 + 3 * x; }

// The title carries the quadrant of the default ship set-up (3, 5). Sector rows y = 1..9 sit on
// screen rows y + 3, and their numbers are repeated at columns 46 and 75. Screen row 2 stays
// blank.
TEST(SectorMap, FrameAndRowNumbers) {
  Drawn run(&SECDRAW, nullptr);
  ExpectCells(run.fe, 1, 52, "  Sector 3 , 5  Map", kColorSet.BLUE, kBg);
  ExpectCells(run.fe, 3, 48, "  1  2  3  4  5  6  7  8  9", kColorSet.BLUE, kBg);
  for (int y = 1; y <= 9; ++y) {
    SCOPED_TRACE(y);
    ExpectCells(run.fe, y + 3, 46, " " + std::to_string(y), kColorSet.BLUE, kBg);
    ExpectCells(run.fe, y + 3, 75, "  " + std::to_string(y), kColorSet.BLUE, kBg);
  }
  EXPECT_EQ(run.fe.Row(2), std::string(80, ' '));
  // The 0-based index 47 is screen column 48, which is SymbolColumn(1) - 2. The 27 characters are
  // the nine three-wide cells of sector row 1, each empty one shown as a dot.
  EXPECT_EQ(run.fe.Row(4).substr(47, 27), "  .  .  .  .  .  .  .  .  .");
}

// Each sector code has its own colour. A blank code draws as blanks. An "R" of strength 1500 draws
// orange, but at 1501 it draws as an empty dot in black. The ship at (4, 2) is drawn as "E".
TEST(SectorMap, SymbolsAndColours) {
  const auto fill = [] {
    G.SEC(2, 1) = " ";
    G.SEC(3, 1) = CharText(15);
    G.SEC(5, 1) = CharText(21);
    G.SEC(6, 1) = "K";
    G.SEC(7, 1) = "S";
    G.SEC(8, 1) = "C";
    G.SEC(9, 1) = "P";
    G.SEC(1, 3) = "R";
    G.STRENGTH(1, 3) = 1500;
    G.SEC(2, 3) = "R";
    G.STRENGTH(2, 3) = 1501;
    G.SEC(3, 3) = "B";
    G.SEC(4, 3) = "*";
  };
  const struct Case {
    int x, y;
    const char* cell;  // the cell as drawn: two blanks and the symbol
    float foreground;
  } kCases[] = {
      {1, 1, "  .", kColorSet.BLACK},     {2, 1, "   ", kColorSet.BLACK},
      {3, 1, "  \x0F", kColorSet.ORANGE}, {5, 1, "  \x15", kColorSet.PURPLE},
      {6, 1, "  K", kColorSet.ORANGE},    {7, 1, "  S", kColorSet.FRED},
      {8, 1, "  C", kColorSet.RED},       {9, 1, "  P", kColorSet.GREEN},
      {1, 3, "  R", kColorSet.ORANGE},    {2, 3, "  .", kColorSet.BLACK},
      {3, 3, "  B", kColorSet.BLUE},      {4, 3, "  *", kColorSet.PURPLE},
      {4, 2, "  E", kColorSet.FBLUE},
  };
  // The unary plus turns the captureless lambda into the plain function pointer that Drawn takes.
  Drawn run(&SECDRAW, +fill);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.cell);
    // For example, x = 3 gives column 47 + 9 - 2 = 54, where the two blanks start.
    ExpectCells(run.fe, c.y + 3, SymbolColumn(c.x) - 2, c.cell, c.foreground, kBg);
  }
  // Drawing writes the ship's letter into its own sector.
  EXPECT_EQ(G.SEC(4, 2), "E");
}

// The ship's letter follows its name, so QUAHOG draws "Q" at (4, 2) on row 5. With the Next
// Generation names a "K" sector is drawn as "F", while the sector itself keeps "K".
TEST(SectorMap, ShipLetterAndRegularShipLetterByShipAndVariant) {
  Drawn quahog(&SECDRAW, [] { G.SHIP = "U.S.S. QUAHOG"; });
  ExpectCells(quahog.fe, 5, SymbolColumn(4), "Q", kColorSet.FBLUE, kBg);
  EXPECT_EQ(G.SEC(4, 2), "Q");

  Drawn nextGeneration(&SECDRAW, [] {
    UseNameSet(kNextGenerationNames);
    G.SEC(6, 1) = "K";
  });
  ExpectCells(nextGeneration.fe, 4, SymbolColumn(6), "F", kColorSet.ORANGE, kBg);
  EXPECT_EQ(G.SEC(6, 1), "K");
}

// MAKEDISPLAY pulls each coordinate into 1..9: 0 becomes 1 and 10 becomes 9, and the ship's letter
// lands in the clamped sector.
TEST(Maps, ClampTheShipIntoTheGalaxy) {
  Drawn low(&MAKEDISPLAY, [] {
    G.EX = 0;
    G.EY = 10;
    G.SX = 0;
    G.SY = 10;
  });
  EXPECT_EQ(G.EX, 1);
  EXPECT_EQ(G.EY, 9);
  EXPECT_EQ(G.SX, 1);
  EXPECT_EQ(G.SY, 9);
  EXPECT_EQ(G.SEC(1, 9), "E");
  // The clamped sector (1, 9) is drawn on row 9 + 3 = 12 at column 47 + 3 = 50.
  ExpectCells(low.fe, 12, SymbolColumn(1), "E", kColorSet.FBLUE, kBg);
  // The sector map is drawn first and shows the quadrant still unclamped.
  EXPECT_EQ(low.fe.Row(1).substr(51, 21), "  Sector 0 , 10  Map ");
  // On the galaxy map, quadrant (1, 9) starts at column 4 * 1 = 4 of row 12. It is shown in FRED
  // as the ship's quadrant.
  ExpectCells(low.fe, 12, 4, " ---", kColorSet.FRED, kBg);

  Drawn high(&MAKEDISPLAY, [] {
    G.EX = 10;
    G.EY = 0;
    G.SX = 10;
    G.SY = 0;
  });
  EXPECT_EQ(G.EX, 9);
  EXPECT_EQ(G.EY, 1);
  EXPECT_EQ(G.SX, 9);
  EXPECT_EQ(G.SY, 1);
  ExpectCells(high.fe, 4, SymbolColumn(9), "E", kColorSet.FBLUE, kBg);
  // Quadrant (9, 1) is drawn at column 4 * 9 = 36 on row 1 + 3 = 4.
  ExpectCells(high.fe, 4, 36, " ---", kColorSet.FRED, kBg);
}

// Each chart entry takes four columns starting at 4 * x: a blank, then three characters. The
// ship's quadrant is FRED whatever it holds. Other entries containing "B" are purple, and the rest
// are black.
TEST(GalaxyMap, LayoutAndEntryColours) {
  Drawn run(&GALDRAW, [] {
    G.GAL(3, 5) = "-B-";  // the ship's quadrant
    G.GAL(1, 1) = "-B-";
    G.GAL(2, 1) = "3B1";
    G.GAL(9, 9) = "204";
    G.GAL(3, 9) = "1B2";  // the ship's column, another row
  });
  const HeadlessFrontEnd& fe = run.fe;
  ExpectCells(fe, 1, 1, "            Explored Galaxy Map                    ", kColorSet.BLUE, kBg);
  EXPECT_EQ(fe.Row(2), std::string(80, ' '));
  ExpectCells(fe, 3, 1, "     1   2   3   4   5   6   7   8   9         ", kColorSet.BLUE, kBg);
  EXPECT_EQ(fe.Row(4).substr(0, 41), " 1  -B- 3B1 --- --- --- --- --- --- --- 1");
  for (int y = 1; y <= 9; ++y) {
    SCOPED_TRACE(y);
    ExpectCells(fe, y + 3, 1, " " + std::to_string(y) + " ", kColorSet.BLUE, kBg);
    ExpectCells(fe, y + 3, 40, " " + std::to_string(y), kColorSet.BLUE, kBg);
  }
  ExpectCells(fe, 8, 12, " -B-", kColorSet.FRED, kBg);
  ExpectCells(fe, 4, 4, " -B-", kColorSet.PURPLE, kBg);
  ExpectCells(fe, 4, 8, " 3B1", kColorSet.PURPLE, kBg);
  ExpectCells(fe, 12, 36, " 204", kColorSet.BLACK, kBg);
  ExpectCells(fe, 8, 16, " ---", kColorSet.BLACK, kBg);
  // Sharing the ship's column is not enough for FRED: only the exact quadrant is highlighted.
  ExpectCells(fe, 12, 12, " 1B2", kColorSet.PURPLE, kBg);
  ExpectCells(fe, 4, 12, " ---", kColorSet.BLACK, kBg);
}

// Counts timer ticks while the program idles after a drawing. None arrive when the ship is docked
// (CONDITION -1), and at least three arrive when CONDITION is 0 or 1.
TEST(Maps, TickStaysOffAfterADrawingWhileDocked) {
  static int ticks = 0;  // a timer handler is a plain function
  for (void (*drawing)() : {&SECDRAW, &GALDRAW}) {
    for (float c : {-1.0f, 0.0f, 1.0f}) {
      SCOPED_TRACE(c);
      ticks = 0;
      HeadlessFrontEnd fe;
      fe.Pass(5).Type("x");
      // The lambda takes `drawing` by reference, while the timer handler below must stay
      // captureless.
      RunGame(fe, [&] {
        SetUpShip();
        G.CONDITION = c;
        SetTimerHandler(1, [] { ++ticks; });
        EnableTimerEvent();
        drawing();
        while (PollKey().empty()) IdleWait(0.5f);
      });
      if (c < 0) {
        EXPECT_EQ(ticks, 0);
      } else {
        EXPECT_GE(ticks, 3);
      }
    }
  }
}

}  // namespace
