// One pass of the command loop: prompt, first key, line, preparation of the
// command, the end of the turn and the return for a new game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/headless.h"
#include "display_check.h"
#include "game/procedures.h"
#include "game/state.h"
#include "game_fixture.h"
#include "seeded_draws.h"

namespace {

const float kBg = kColorSet.BACKGROUND;
const char kHint[] = "Press ? <Enter> for command list, Press F1 for help";

bool gLoopReturned = false;

// An undocked ship whose quadrant has just been cleared: a full redraw shows
// by lowering the condition to 1.
void SetUpLoop() {
  SetUpShip();
  // As start-up leaves it: the message area as the text window, a tick that
  // does not fall due during the test.
  SetTextWindow(21, 24);
  SetTimerHandler(1000, [] {});
  G.CONDITION = 3;
  G.ENEMY = 0;
}

void RunLoop() {
  SetUpLoop();
  gLoopReturned = false;
  COMMANDLOOP();
  gLoopReturned = true;
}

bool Redrawn() { return G.CONDITION == 1; }

std::string Pad(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

TEST(CommandLoop, HintPromptAndEchoOfTheFirstKey) {
  HeadlessFrontEnd fe;
  fe.Type("x");  // the window closes while the rest of the line is awaited
  RunGame(fe, &RunLoop);
  ExpectCells(fe, 25, 1, kHint, kColorSet.RED, kBg);
  ExpectCells(fe, 21, 1, "Command ? ", kColorSet.BLUE, kBg);
  ExpectCells(fe, 21, 11, "x", kColorSet.BLACK, kBg);
  EXPECT_FALSE(gLoopReturned);
}

TEST(CommandLoop, LinePreparedAndTurnEnded) {
  const struct Case {
    const char* name;
    const char* keys;
    const char* command;
    bool redrawn;
  } kCases[] = {
      {"unknown, lower case, blanks", "  xyz  \r", "XYZ", true},
      {"Enter as the first key", "\r\r", "\r", true},
      {"move without its blank", "m  \r", "M", true},
      {"Ctrl+N", "\x0e", "", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    HeadlessFrontEnd fe;
    fe.Type(c.keys);
    RunGame(fe, &RunLoop);
    EXPECT_EQ(G.C, c.command);
    EXPECT_EQ(Redrawn(), c.redrawn);
    // Each command is stamped with the stardate it was given at.
    EXPECT_EQ(G.ODATE, c.redrawn ? 5123 : 0);
    EXPECT_EQ(G.CGAL(3, 5), c.redrawn ? 5123 : 0);
    // The message area was cleared, and the next prompt waits at its top.
    EXPECT_EQ(fe.Row(21), Pad("Command ?"));
    EXPECT_EQ(fe.Row(22), Pad(""));
    EXPECT_EQ(fe.Row(25), Pad(kHint));
    EXPECT_EQ(fe.Row(16) != Pad(""), c.redrawn);
    EXPECT_TRUE(fe.Errors().empty());
  }
}

TEST(CommandLoop, NextGenerationPicksTheOfficerBeforeEveryCommand) {
  static bool nextGeneration = false;
  for (bool ng : {false, true}) {
    SCOPED_TRACE(ng);
    nextGeneration = ng;
    HeadlessFrontEnd fe;
    fe.Type("x\r");
    RunGame(fe, [] {
      SetUpLoop();
      if (nextGeneration) UseNameSet(kNextGenerationNames);
      COMMANDLOOP();
    });
    if (ng) {
      EXPECT_TRUE(G.WOFFICER == "Riker" || G.WOFFICER == "Warf") << G.WOFFICER;
      EXPECT_EQ(G.COFFICER, G.WOFFICER);
    } else {
      EXPECT_EQ(G.WOFFICER, "Chekov");
      EXPECT_EQ(G.COFFICER, "Uhura");
    }
  }
}

// The officer's draw, the first of the pass, gives "Riker" only above 0.5.
// Seed 23690.5 draws exactly 0.5 as its 256th draw.
TEST(CommandLoop, RikerForADrawAbovePoint5) {
  static double seed;
  static int skip;
  const auto drawIn = [](float low, float high) {  // both included
    return FirstSeedWhere(
        1000, 1, [low, high](const std::vector<float>& d) { return d[0] >= low && d[0] <= high; });
  };
  ASSERT_EQ(DrawsAfterSeed(23690.5, 256)[255], 0.5f);
  const struct {
    double seed;
    int skip;  // draws between the seed and the pass
    const char* officer;
  } kCases[] = {{drawIn(0.5000001f, 0.6f), 0, "Riker"},
                {23690.5, 255, "Warf"},
                {drawIn(0.4f, 0.4999999f), 0, "Warf"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.seed << " " << c.skip);
    seed = c.seed;
    skip = c.skip;
    HeadlessFrontEnd fe;
    fe.Type("x\r");
    RunGame(fe, [] {
      SetUpLoop();
      UseNameSet(kNextGenerationNames);
      SeedRandom(seed);
      for (int i = 0; i < skip; ++i) RandomNumber();
      COMMANDLOOP();
    });
    EXPECT_EQ(G.WOFFICER, c.officer);
  }
}

// "quit" in small letters shows the score sheet; "y" leaves the loop for the
// restart point, which starts the next game from a clean state.
TEST(CommandLoop, QuitAndPlayAgainStartsAFreshGame) {
  HeadlessFrontEnd fe;
  fe.Type("  quit \r").Type("y\r");
  TypeStartAnswers(fe, StartAnswers{});
  RecordingFrontEnd recording(fe);
  RunGame(recording, [] {
    SetUpLoop();
    G.HELPCOUNT = 7;
    COMMANDLOOP();
    EXPECT_FALSE(Redrawn());  // no repair step once another game was asked for
    for (int row = 1; row <= 25; ++row) {
      EXPECT_EQ(TrimmedLine(CurrentScreen(), row), "") << row;
    }
    EXPECT_EQ(CursorRow(), 1);
    LocateCursor(24, 1);  // rows 1 to 24 are the text window
    PrintText("", true);
    EXPECT_EQ(CursorRow(), 24);
    RESTARTPOINT();
    EXPECT_EQ(G.HELPCOUNT, 0);
    EXPECT_EQ(G.ENDOFGAME, 0);
    EXPECT_EQ(G.C, "");
    gLoopReturned = true;
  });
  bool sheetShown = false;
  for (const Screen& screen : recording.Screens()) {
    if (TrimmedLine(screen, 2) == "For needing to be helped by a Star Base : -3500") {
      sheetShown = true;
    }
  }
  EXPECT_TRUE(sheetShown);
  EXPECT_TRUE(gLoopReturned);
}

// The last enemy ship destroyed wins; one left plays on.
TEST(CommandLoop, VictoryShowsTheSheetBeforeThePrompt) {
  static float left;
  for (float klingons : {0.0f, 1.0f}) {
    SCOPED_TRACE(klingons);
    left = klingons;
    const bool won = klingons < 1.0f;
    HeadlessFrontEnd fe;
    fe.Type("\r");
    RecordingFrontEnd recording(fe);
    gLoopReturned = false;
    RunGame(recording, [] {
      SetUpLoop();
      G.KLINGONS = left;
      G.OKLINGONS = 10;
      COMMANDLOOP();
      gLoopReturned = true;
    });
    bool sheetShown = false;
    bool killsShown = false;
    for (const Screen& screen : recording.Screens()) {
      if (won) {
        EXPECT_EQ(ScreenLine(screen, 21).find("Command"), std::string::npos);
      }
      if (TrimmedLine(screen, 1) == "Your score for this game is as follows:") sheetShown = true;
      if (TrimmedLine(screen, 2) == " 10  Klingon Kills :    1000") killsShown = true;
    }
    EXPECT_EQ(sheetShown, won);
    EXPECT_EQ(killsShown, won);
    EXPECT_EQ(gLoopReturned, won);
  }
}

// A handler can end the game while the loop waits for the first key or while
// the line is typed; the loop then returns at once, dispatching nothing.
TEST(CommandLoop, GameEndedByAHandlerLeavesTheLoop) {
  const struct {
    const char* name;
    void (*script)(HeadlessFrontEnd&);
  } kCases[] = {
      {"first-key wait", [](HeadlessFrontEnd& fe) { fe.Pass(3).Type("x\r"); }},
      {"line entry", [](HeadlessFrontEnd& fe) { fe.Type("x").Pass(3).Type("\r"); }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    HeadlessFrontEnd fe;
    c.script(fe);
    RunGame(fe, [] {
      SetUpLoop();
      SetTimerHandler(1, [] { G.ENDOFGAME = 1; });
      gLoopReturned = false;
      COMMANDLOOP();
      gLoopReturned = true;
    });
    EXPECT_TRUE(gLoopReturned);
    EXPECT_EQ(G.C, "");
    EXPECT_FALSE(Redrawn());
    EXPECT_EQ(fe.Row(21), Pad(""));
  }
}

}  // namespace
