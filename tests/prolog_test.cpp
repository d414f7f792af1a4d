// The orders screen: its rows and colours by level, its key wait, and F1 in
// the start-up of a later game.
#include <gtest/gtest.h>

#include <string>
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

float gLevel = 1;
bool gMonochrome = false;
bool gReturned = false;

void ShowOrders() {
  ResetProgramState();
  UseColorSet(gMonochrome ? kMonochromeSet : kColorSet);
  UseNameSet(kClassicNames);
  G.IDATE = 5123;
  G.LEVEL = gLevel;
  G.BERZERKS = 0;
  G.COMMANDERS = 4;
  SetTextWindow(1, 25);
  gReturned = false;
  PROLOG();
  gReturned = true;
}

const std::vector<std::string> kCommon = {
    "STARFLEET ORDERS, STARDATE: 5123",
    "Congratulations, you are now in command of the United",
    "Federation of Planets Starship, the U.S.S. Enterprise.",
    "Unfortunately, negotiations with the Klingons have",
    "broken down. A state of war exists.",
    "",
    "Your mission is most distasteful:",
    "You are to search out and destroy ALL Klingons that you encounter.",
    "",
};
const std::vector<std::string> kRomulans = {
    "Intelligence reports that the Romulans are helping the Klingons",
    "and have just implemented a breakthrough in cloaking technology.",
    "",
    "REPORTS ARE THAT EVEN WITH ALL SHORT RANGE SENSORS TRAINED ON",
    "ROMULAN SHIPS WITH THE NEW CLOAKING DEVICE, THEY WILL STAY",
    "INVISIBLE IF THEY HAVE ENOUGH POWER.",
    "",
};
const char kStrike[] = "Strike any key to begin your mission...";

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> rows;
  for (const auto& part : parts) rows.insert(rows.end(), part.begin(), part.end());
  return rows;
}

TEST(Orders, RowsByLevel) {
  const struct {
    float level;
    std::vector<std::string> rows;
  } kCases[] = {
      {1, Join({kCommon, {kStrike}})},
      {2, Join({kCommon,
                kRomulans,
                {"Intelligence reports  0  sightings of Doomsday Machines",
                 "recently. They are quite dangerous.", "",
                 "Intelligence also reports interception of Klingon communications", "(estimate)",
                 "and at least one of the Klingon Emperor's Super Commanders may be operational.",
                 "", kStrike}})},
      {3, Join({kCommon, kRomulans, {kStrike}})},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.level);
    gLevel = c.level;
    gMonochrome = false;
    HeadlessFrontEnd fe;
    fe.Type(" ");
    RunGame(fe, &ShowOrders);
    EXPECT_TRUE(gReturned);
    const Screen& screen = fe.LastScreen();
    for (std::size_t i = 0; i < 25; ++i) {
      const int row = static_cast<int>(i) + 1;
      const std::string want = i < c.rows.size() ? c.rows[i] : "";
      if (want == "(estimate)") {
        // 4 Commanders, told as 4, 5 or 6.
        const std::string line = TrimmedLine(screen, row);
        EXPECT_EQ(line.substr(0, 31), "which may indicate as many as  ");
        EXPECT_TRUE(line.substr(31) == "4  Klingon Commander Ships" ||
                    line.substr(31) == "5  Klingon Commander Ships" ||
                    line.substr(31) == "6  Klingon Commander Ships")
            << line;
        continue;
      }
      EXPECT_EQ(TrimmedLine(screen, row), want) << "row " << row;
    }
    // The cursor waits below the last line.
    EXPECT_EQ(screen.cursorRow, static_cast<int>(c.rows.size()) + 1);
    EXPECT_EQ(screen.cursorColumn, 1);
    EXPECT_TRUE(fe.Errors().empty());
  }
}

// The Commander estimate is COMMANDERS + round(2r), r the page's only draw.
TEST(Orders, CommanderEstimateIsRoundOfTwoRMore) {
  static double seed;
  const struct {
    float low, high;  // the draw, both included
    const char* told;
  } kCases[] = {
      {0.01f, 0.24f, "4"},
      {0.26f, 0.74f, "5"},
      {0.84f, 0.99f, "6"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.told);
    seed = FirstSeedWhere(
        1000, 1, [&c](const std::vector<float>& d) { return d[0] >= c.low && d[0] <= c.high; });
    gLevel = 2;
    gMonochrome = false;
    HeadlessFrontEnd fe;
    fe.Type(" ");
    RunGame(fe, [] {
      SeedRandom(seed);
      ShowOrders();
    });
    EXPECT_EQ(
        TrimmedLine(fe.LastScreen(), 21),
        "which may indicate as many as  " + std::string(c.told) + "  Klingon Commander Ships");
  }
}

TEST(Orders, ColoursInBothPalettes) {
  for (bool mono : {false, true}) {
    SCOPED_TRACE(mono ? "monochrome" : "colour");
    gLevel = 3;
    gMonochrome = mono;
    HeadlessFrontEnd fe;
    fe.Type(" ");
    RunGame(fe, &ShowOrders);
    const ColorSet& set = mono ? kMonochromeSet : kColorSet;
    ExpectCells(fe, 1, 1, "STARFLEET ORDERS, STARDATE:", set.RED, set.BACKGROUND);
    ExpectCells(fe, 2, 1, "Congratulations", set.BLACK, set.BACKGROUND);
    ExpectCells(fe, 8, 35, "ALL ", set.FRED, set.BACKGROUND);
    ExpectCells(fe, 8, 39, "Klingons", set.BLACK, set.BACKGROUND);
    ExpectCells(fe, 13, 1, "REPORTS", set.RED, set.BACKGROUND);
    ExpectCells(fe, 17, 1, kStrike, set.BLACK, set.BACKGROUND);
  }
}

// In the first game no help handler is bound yet: F1 is a key like any other
// and ends the wait, and so does any other extended key.
TEST(Orders, AnyKeyEndsTheWait) {
  for (int scan : {kScanF1, 72}) {
    SCOPED_TRACE(scan);
    gLevel = 1;
    gMonochrome = false;
    HeadlessFrontEnd fe;
    fe.Key(scan);
    RunGame(fe, &ShowOrders);
    EXPECT_TRUE(gReturned);
    EXPECT_TRUE(fe.ScriptDone());
  }
}

// The first game played to its end, then another asked for: the next
// start-up comes with the help key still bound from the first.
void TypeFirstGameThenAnother(HeadlessFrontEnd& fe) {
  TypeStartAnswers(fe, StartAnswers{});
  fe.Type("quit\r").Type("y\r");
}

void TwoStarts() {
  RESTARTPOINT();
  COMMANDLOOP();
  RESTARTPOINT();
}

bool IsOrdersPage(const Screen& screen) {
  return RowStartsWith(screen, 1, "STARFLEET ORDERS") && TrimmedLine(screen, 17) == kStrike;
}

// Fault: in a later game F1 still runs the help key handler during start-up.
// The pages used to end on the main screen of a game that did not exist yet,
// leaving the rest of the questions to print into rows 21 to 24 and the tick
// on.
TEST(Orders, HelpDuringALaterGamesQuestionsGivesThemTheirScreenBack) {
  HeadlessFrontEnd fe;
  WatchingFrontEnd watching(fe);
  TypeFirstGameThenAnother(fe);
  fe.Type("E").Key(kScanF1).Type("\r").Type("123456789");
  fe.Type("Y\rC\r").Type(" ");
  RunGame(watching, &TwoStarts);
  EXPECT_TRUE(fe.ScriptDone());
  EXPECT_TRUE(fe.Errors().empty());

  bool colourAsked = false;
  int pages = 0;
  for (const Screen& screen : watching.KeyScreens()) {
    if (TrimmedLine(screen, 1) == "COMMAND SYNTAX:") {
      ++pages;
      // Before the palette is chosen the pages borrow the monochrome one.
      EXPECT_EQ(screen.At(1, 1).foreground, kMonochromeSet.RED);
    }
    if (pages == 0) continue;
    // After the pages the questions go on at the top of a cleared screen.
    for (int row = 2; row <= 25; ++row) {
      EXPECT_EQ(ScreenLine(screen, row).find("color monitor"), std::string::npos) << row;
    }
    if (RowStartsWith(screen, 1, "Is this a color monitor")) colourAsked = true;
  }
  EXPECT_EQ(pages, 1);
  EXPECT_TRUE(colourAsked);
  EXPECT_TRUE(IsOrdersPage(watching.KeyScreens().back()));  // the key that ends it
  EXPECT_EQ(G.LEVEL, 3);
  EXPECT_EQ(G.KATT, 0);                            // no tick while the questions waited
  EXPECT_EQ(fe.Row(1).substr(51, 8), "  Sector");  // the main screen of the new game
}

// Fault: F1 on a later game's orders screen showed the orders page again
// after the help pages, as if the game did not exist yet. The pages end on
// the new game's main screen with the prompt put back, and the wait goes on
// over it until another key.
TEST(Orders, HelpOnALaterGamesOrdersEndsOnTheMainScreenAndTheWaitGoesOn) {
  HeadlessFrontEnd fe;
  WatchingFrontEnd watching(fe);
  TypeFirstGameThenAnother(fe);
  fe.Type("B\rY\rC\r");
  // The pages switch the tick on: one tick of the first game's 20 s comes
  // while the wait goes on.
  fe.Key(kScanF1).Type("123456789").Pass(25).Type("z");
  RunGame(watching, &TwoStarts);
  EXPECT_TRUE(fe.ScriptDone());
  EXPECT_TRUE(fe.Errors().empty());

  const std::vector<Screen>& screens = watching.KeyScreens();
  ASSERT_GE(screens.size(), 11u);
  const Screen& atLastPage = screens[screens.size() - 2];
  EXPECT_EQ(TrimmedLine(atLastPage, 5), "HIT ANY KEY TO RETURN TO GAME...");
  const Screen& atZ = screens.back();
  EXPECT_FALSE(IsOrdersPage(atZ));
  EXPECT_EQ(ScreenLine(atZ, 1).substr(51, 8), "  Sector");
  EXPECT_EQ(TrimmedLine(atZ, 21), "Command ?");
  EXPECT_EQ(ScreenLine(atZ, 25), std::string(kHintLine) + std::string(80 - 51, ' '));
  EXPECT_EQ(G.KATT, 1);
  EXPECT_EQ(G.LEVEL, 1);
  EXPECT_EQ(fe.Row(1).substr(51, 8), "  Sector");
}

}  // namespace
