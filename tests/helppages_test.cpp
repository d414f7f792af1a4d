// The command list of "?", the nine help pages of F1 and the help-key handler
// at the prompt, in a key wait, after a line entry and during a drawing.
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/headless.h"
#include "display_check.h"
#include "game/procedures.h"
#include "game/state.h"
#include "game/tables.h"
#include "game_fixture.h"
#include "tick_fixture.h"

namespace {

const char kPageKeys[] = "123456789";

void PlayLoop() {
  SetUpPlay();
  COMMANDLOOP();
}

std::string Trimmed(const std::string& text) {
  std::string t = text;
  t.erase(t.find_last_not_of(' ') + 1);
  return t;
}

// The message area after the help pages: the prompt at its top, the hint line
// with its four trailing blanks in red below.
void ExpectPromptPutBack(const HeadlessFrontEnd& fe) {
  ExpectCells(fe, 21, 1, "Command ? ", kColorSet.BLUE, kColorSet.BACKGROUND);
  EXPECT_EQ(Trimmed(fe.Row(21)), "Command ?");
  for (int row = 22; row <= 24; ++row) EXPECT_EQ(Trimmed(fe.Row(row)), "") << row;
  ExpectCells(fe, 25, 1, std::string(kHintLine) + "    ", kColorSet.RED, kColorSet.BACKGROUND);
  EXPECT_EQ(Trimmed(fe.Row(25)), kHintLine);
}

TEST(HelpPages, NinePagesWithTheirPromptRowsThenThePromptBack) {
  const struct {
    int promptRow;
    int row;  // one more row of the page
    const char* text;
  } kPages[] = {
      {24, 1, "COMMAND SYNTAX:"},
      {23, 5, "                  the ship to safty."},
      {16, 13, "          ALL MOVE COMMANDS MUST FOLLOW THE ABOVE SYNTAX"},
      {18, 6, "                        threats. If n is omitted, n = 1000 or half of the ships"},
      {23, 19, "                        If n>0 then shield energy is increased (10000 unit max)"},
      {19, 16, "                                 T 3 2 3 1 3 wil be treated as T 3 2 3 1 3 1 3"},
      {9, 6, "                 party stranded."},
      {23, 16, "                 Don't bet on timewarping forward to find you enemies"},
      {5, 2, " WA                            Will ask for the number of Star Dates to wait."},
  };
  HeadlessFrontEnd fe;
  WatchingFrontEnd watching(fe);
  fe.Key(kScanF1).Type(kPageKeys);
  RunGame(watching, &PlayLoop);

  // The screen at the arrival of each page's key shows that page.
  ASSERT_EQ(watching.KeyScreens().size(), 10u);
  for (int page = 1; page <= 9; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    const auto& p = kPages[page - 1];
    const Screen& screen = watching.KeyScreens()[static_cast<std::size_t>(page)];
    const std::string prompt =
        page == 9 ? "HIT ANY KEY TO RETURN TO GAME..." : "HIT ANY KEY TO SEE MORE COMMANDS...";
    EXPECT_EQ(TrimmedLine(screen, p.promptRow), prompt);
    EXPECT_EQ(screen.At(p.promptRow, 1).foreground, kColorSet.RED);
    for (int row = p.promptRow + 1; row <= 25; ++row) EXPECT_EQ(TrimmedLine(screen, row), "");
    EXPECT_EQ(TrimmedLine(screen, p.row), p.text);
  }
  // Page 1 fills all 24 rows: its prompt keeps its line end, so nothing scrolled.
  const Screen& first = watching.KeyScreens()[1];
  EXPECT_EQ(first.cursorRow, 24);
  EXPECT_EQ(first.cursorColumn, 36);

  ExpectPromptPutBack(fe);
  EXPECT_EQ(fe.Row(1).substr(51, 21), "  Sector 3 , 5  Map  ");  // the main screen is back
  EXPECT_TRUE(fe.Errors().empty());
}

TEST(HelpPages, PaletteWordAndNameSets) {
  static bool monochrome = false;
  const struct {
    bool monochrome;
    const char* row3;
    const char* row10;
    const char* row11;
  } kCases[] = {
      {false, "The characters typed in RED  are those used to execute these commands.",
       "          devices of Klingon Commanders (C), Klingon Super Commanders (S),",
       "          Romulans (R) and the Doomsday Machine machines (\x15) allow them"},
      {true, "The characters typed in CAPITALS  are those used to execute these commands.",
       "          devices of Ferengi Commanders (C), Ferengi Super Commanders (S),",
       "          Romulans (R) and the Borg machines (\x15) allow them"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.monochrome ? "monochrome, Next Generation" : "colour, Classic");
    monochrome = c.monochrome;
    HeadlessFrontEnd fe;
    WatchingFrontEnd watching(fe);
    fe.Key(kScanF1).Type(kPageKeys);
    RunGame(watching, [] {
      SetUpPlay();
      if (monochrome) {
        UseColorSet(kMonochromeSet);
        UseNameSet(kNextGenerationNames);
      }
      COMMANDLOOP();
    });
    ASSERT_EQ(watching.KeyScreens().size(), 10u);
    const Screen& page1 = watching.KeyScreens()[1];
    const Screen& page2 = watching.KeyScreens()[2];
    EXPECT_EQ(TrimmedLine(page1, 3), c.row3);
    const ColorSet& set = c.monochrome ? kMonochromeSet : kColorSet;
    EXPECT_EQ(page1.At(3, 1).foreground, set.BLUE);
    EXPECT_EQ(page1.At(3, 25).foreground, c.monochrome ? set.BLUE : set.RED);
    EXPECT_EQ(page1.At(3, 25).background, set.BACKGROUND);
    EXPECT_EQ(TrimmedLine(page2, 10), c.row10);
    EXPECT_EQ(TrimmedLine(page2, 11), c.row11);
    EXPECT_EQ(page2.At(10, 72).foreground, set.FRED);  // the "S"
    EXPECT_TRUE(fe.Errors().empty());
  }
}

TEST(CommandList, LinesAndColoursInBothPalettes) {
  static bool monochrome = false;
  for (bool mono : {false, true}) {
    SCOPED_TRACE(mono ? "monochrome" : "colour");
    monochrome = mono;
    HeadlessFrontEnd fe;
    fe.Type("?\r");
    RunGame(fe, [] {
      SetUpPlay();
      if (monochrome) UseColorSet(kMonochromeSet);
      COMMANDLOOP();
    });
    const ColorSet& set = mono ? kMonochromeSet : kColorSet;
    const float letters = set.RED;
    const float rest = mono ? 7.0f : set.BLUE;
    // The heading has scrolled away; the next prompt stands on row 24.
    EXPECT_EQ(TrimmedLine(fe.LastScreen(), 21),
              "ABANDON       CLoak  Dock  Long Range Scan      Move    Phasors");
    EXPECT_EQ(TrimmedLine(fe.LastScreen(), 22),
              "QUIT  RS Repair Status  Short Range Scan   SE Shield Energy     SHields");
    EXPECT_EQ(TrimmedLine(fe.LastScreen(), 23),
              "Torpedoes    TRransporter Warp  WAit  Flips to fake work sheet");
    EXPECT_EQ(TrimmedLine(fe.LastScreen(), 24), "Command ?");
    ExpectCells(fe, 21, 1, "ABANDON       CL", letters, set.BACKGROUND);
    ExpectCells(fe, 21, 17, "oak  ", rest, set.BACKGROUND);
    ExpectCells(fe, 22, 6, " RS", letters, set.BACKGROUND);
    ExpectCells(fe, 23, 40, "lips to fake work sheet", rest, set.BACKGROUND);
    EXPECT_EQ(G.BLUE, set.BLUE);  // its own value back after the list
    EXPECT_TRUE(fe.Errors().empty());
  }
}

// Any wait for a key goes on after the help pages; F1 never ends it and the
// keys that turned the pages are used up.
TEST(HelpKey, KeyWaitGoesOnAfterThePages) {
  static Text key;
  HeadlessFrontEnd fe;
  fe.Key(kScanF1).Type(kPageKeys).Type("z");
  RunGame(fe, [] {
    SetUpPlay();
    key.clear();
    while (key.empty()) key = PollKey();
  });
  EXPECT_EQ(key, "z");
  ExpectPromptPutBack(fe);
  EXPECT_TRUE(fe.Errors().empty());
}

// F1 while a command line is typed waits for Enter; the command then runs
// after the help pages.
TEST(HelpKey, DuringLineEntryTheHelpComesAfterEnter) {
  HeadlessFrontEnd fe;
  WatchingFrontEnd watching(fe);
  fe.Type("?").Key(kScanF1).Type("\r").Type(kPageKeys);
  RunGame(watching, &PlayLoop);
  const auto& screens = watching.KeyScreens();
  ASSERT_EQ(screens.size(), 12u);
  EXPECT_EQ(TrimmedLine(screens[2], 21), "Command ? ?");  // at Enter: no help yet
  EXPECT_EQ(TrimmedLine(screens[3], 1), "COMMAND SYNTAX:");
  EXPECT_EQ(G.C, "?");
  EXPECT_EQ(TrimmedLine(fe.LastScreen(), 23),
            "Torpedoes    TRransporter Warp  WAit  Flips to fake work sheet");
  EXPECT_TRUE(fe.Errors().empty());
}

// The drawings hold the key events: F1 pressed while the redraw at the end of
// a turn is drawing runs only when the drawing is done, and the main screen
// comes out whole.
TEST(HelpKey, DuringADrawingTheScreenStaysWhole) {
  HeadlessFrontEnd plain;
  plain.Type("x\r");
  RunGame(plain, &PlayLoop);

  HeadlessFrontEnd fe;
  WatchingFrontEnd watching(fe);
  fe.Type("x\r").Type(kPageKeys);
  watching.PressF1DuringADrawing(2);
  RunGame(watching, &PlayLoop);
  EXPECT_TRUE(watching.F1Pressed());
  ASSERT_EQ(watching.KeyScreens().size(), 11u);
  EXPECT_EQ(TrimmedLine(watching.KeyScreens()[2], 1), "COMMAND SYNTAX:");
  EXPECT_TRUE(fe.ScriptDone());
  EXPECT_TRUE(fe.Errors().empty());
  for (int row = 1; row <= 20; ++row) EXPECT_EQ(fe.Row(row), plain.Row(row)) << row;
}

// An F1 while the pages are shown turns no page; each such press runs the
// pages once more after the handler has returned, never inside it.
// Fault: any number of presses ran them once more in all.
TEST(HelpKey, EveryPressDuringThePagesRunsThemOnceMore) {
  for (int presses : {1, 2}) {
    SCOPED_TRACE(presses);
    HeadlessFrontEnd fe;
    WatchingFrontEnd watching(fe);
    fe.Key(kScanF1).Type("1234");
    for (int i = 0; i < presses; ++i) fe.Key(kScanF1);
    fe.Type("56789");
    for (int i = 0; i < presses; ++i) fe.Type(kPageKeys);
    RunGame(watching, &PlayLoop);
    int runs = 0;
    for (const Screen& screen : watching.KeyScreens()) {
      if (TrimmedLine(screen, 1) == "COMMAND SYNTAX:") ++runs;
    }
    EXPECT_EQ(runs, 1 + presses);
    EXPECT_TRUE(fe.ScriptDone());
    ExpectPromptPutBack(fe);
    EXPECT_TRUE(fe.Errors().empty());
  }
}

}  // namespace
