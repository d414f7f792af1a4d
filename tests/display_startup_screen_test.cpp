// The main screen as the first command finds it, after a real start-up, in
// colour and monochrome, Classic and Next Generation.
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/headless.h"
#include "display_check.h"
#include "game/procedures.h"
#include "game/state.h"
#include "game/tables.h"
#include "game_fixture.h"

namespace {

// 12:00:42 seeds an emeritus galaxy whose start quadrant holds enemy ships.
constexpr double kSeedTime = 43242.0;

// The first quadrant other than the ship's whose chart entry is `entry`.
bool FindChart(const Text& entry, int& x, int& y) {
  // Columns are scanned outer and rows inner, so "first" means the lowest x, then the lowest y. On
  // a match x and y are left there; when nothing matches both end at 10.
  for (x = 1; x <= 9; ++x) {
    for (y = 1; y <= 9; ++y) {
      // The ship's own quadrant is skipped because it is drawn in FRED whatever it holds.
      if ((x != G.SX || y != G.SY) &&
          G.GAL(static_cast<float>(x), static_cast<float>(y)) == entry) {
        return true;
      }
    }
  }
  return false;
}

// Scans in the same order as FindChart, but does not skip the ship's sector.
bool FindSector(const Text& code, int& x, int& y) {
  for (x = 1; x <= 9; ++x) {
    for (y = 1; y <= 9; ++y) {
      if (G.SEC(static_cast<float>(x), static_cast<float>(y)) == code) return true;
    }
  }
  return false;
}

// Runs every pairing of the colour answer with the variant answer. The palette, the regular ship's
// letter and the enemy name all follow from those two answers.
TEST(MainScreen, AfterStartUp) {
  const struct Case {
    const char* color;
    const char* variant;
    ColorSet palette;
    const char* regularShip;
    const char* enemies;
  } kCases[] = {
      {"Y", "C", kColorSet, "K", "Klingons"},
      {"N", "C", kMonochromeSet, "K", "Klingons"},
      {"Y", "N", kColorSet, "F", "Ferengis"},
      {"N", "N", kMonochromeSet, "F", "Ferengis"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.color) + c.variant);
    HeadlessFrontEnd fe;
    fe.SetTime(kSeedTime);
    // Ctrl+N ends the orders screen, or at the prompt only prompts again.
    fe.Type("E\r" + std::string(c.color) + "\r" + c.variant + "\r\x0e");
    RunGame(fe, &PLAYGAME);
    const ColorSet& p = c.palette;
    const float bg = p.BACKGROUND;
    // Integer copies of the coordinates, used in the column arithmetic below.
    const int sx = static_cast<int>(G.SX), sy = static_cast<int>(G.SY);
    const int ex = static_cast<int>(G.EX), ey = static_cast<int>(G.EY);

    ExpectCells(fe, 1, 1, "            Explored Galaxy Map", p.BLUE, bg);
    ExpectCells(fe, 1, 52, "  Sector " + std::to_string(sx) + " , " + std::to_string(sy) + "  Map",
                p.BLUE, bg);
    // The start quadrant is already charted with its true contents.
    EXPECT_EQ(G.GAL(G.SX, G.SY), G.HGAL(G.SX, G.SY));
    // Galaxy column 4 * sx: for sx = 3 the entry's blank lands at column 12.
    ExpectCells(fe, sy + 3, 4 * sx, " " + G.GAL(G.SX, G.SY), p.FRED, bg);
    int x = 0, y = 0;
    ASSERT_TRUE(FindChart("-B-", x, y));
    ExpectCells(fe, y + 3, 4 * x, " -B-", p.PURPLE, bg);
    ASSERT_TRUE(FindChart("---", x, y));
    ExpectCells(fe, y + 3, 4 * x, " ---", p.BLACK, bg);

    // The same placement as the sector map's symbols, 47 + 3 * x.
    ExpectCells(fe, ey + 3, 47 + 3 * ex, "E", p.FBLUE, bg);
    ASSERT_TRUE(FindSector("K", x, y));
    // The check starts two columns before the symbol (45 + 3 * x) so it covers the cell's two
    // blanks as well. The letter follows the variant, while the sector still holds "K".
    ExpectCells(fe, y + 3, 45 + 3 * x, std::string("  ") + c.regularShip, p.ORANGE, bg);

    ExpectCells(fe, 14, 1, "Ship Status , U.S.S. ENTERPRISE", p.BLUE, bg);
    ExpectCells(fe, 14, 58, " " + std::to_string(static_cast<int>(G.SDATE)) + " ", p.BLACK, bg);
    ExpectCells(fe, 16, 1, "ENERGY : ", p.BLUE, bg);
    // Energy starts full at 20000.
    ExpectCells(fe, 16, 10, " 20000 ", p.BLACK, bg);
    ExpectCells(fe, 16, 37, "RED   ", p.FRED, bg);
    ExpectCells(fe, 19, 35, "UP      100  %  ", p.RED, bg);
    ExpectCells(fe, 20, 55, std::string(c.enemies) + " LEFT : ", p.BLUE, bg);

    ExpectCells(fe, 21, 1, "Command ? ", p.BLUE, bg);
    ExpectCells(fe, 25, 1, "Press ? <Enter> for command list, Press F1 for help", p.RED, bg);
    EXPECT_TRUE(fe.Errors().empty());
  }
}

}  // namespace
