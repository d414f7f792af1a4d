// Printing into the text window: wrapping, the held cursor, scrolling, print
// zones, clearing, colours and the cursor operations' checks.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "console/console.h"
#include "console/headless.h"
#include "game_fixture.h"

namespace {

std::string Pad(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

// Runs `game` with no script and keeps the screen it left.
struct Played {
  explicit Played(const std::function<void()>& game) { RunGame(fe, game); }
  HeadlessFrontEnd fe;
};

TEST(Printing, TextEndingAtColumn80HoldsTheCursor) {
  Played run([] {
    PrintText(std::string(80, 'A'));
    EXPECT_EQ(CursorRow(), 1.0f);
    EXPECT_EQ(CursorColumn(), 80.0f);
    PrintText("B");                         // the held cursor: a new line first
    PrintText(std::string(79, 'C'), true);  // ends at column 80: one line end only
    PrintText("D");
    PrintText(std::string(81, 'E'));  // wraps once
  });
  EXPECT_EQ(run.fe.Row(1), std::string(80, 'A'));
  EXPECT_EQ(run.fe.Row(2), "B" + std::string(79, 'C'));
  EXPECT_EQ(run.fe.Row(3), "D" + std::string(79, 'E'));  // no empty line between
  EXPECT_EQ(run.fe.Row(4), Pad("EE"));
  EXPECT_EQ(run.fe.LastScreen().cursorColumn, 3);
}

TEST(Printing, LineEndAndTabBytesActOthersShowAsGlyphs) {
  Played run([] { PrintText(std::string("A\tB\rC\x0F\x15\n", 8) + std::string(1, '\0')); });
  EXPECT_EQ(run.fe.Row(1), Pad("A       B"));
  EXPECT_EQ(run.fe.Row(2), Pad("C\x0F\x15\n "));  // glyph 0 reads as a blank
  EXPECT_EQ(run.fe.At(2, 5).glyph, 0);
}

TEST(Printing, LineEndAtTheWindowBottomScrollsOnlyTheWindow) {
  Played run([] {
    LocateCursor(20, 1);
    PrintText("above");
    LocateCursor(25, 1);
    PrintText("hint");
    SetTextWindow(21, 24);
    SetColor(14, 1);
    for (const char* line : {"L1", "L2", "L3", "L4", "L5"}) PrintText(line, true);
    EXPECT_EQ(CursorRow(), 24.0f);
  });
  EXPECT_EQ(run.fe.Row(20), Pad("above"));
  EXPECT_EQ(run.fe.Row(21), Pad("L3"));
  EXPECT_EQ(run.fe.Row(23), Pad("L5"));
  EXPECT_EQ(run.fe.Row(24), Pad(""));
  EXPECT_EQ(run.fe.At(24, 80), (Cell{' ', 14, 1}));  // the row scrolled in takes the colours
  EXPECT_EQ(run.fe.Row(25), Pad("hint"));
}

TEST(Printing, Row25BelowTheWindowDoesNotScroll) {
  Played run([] {
    SetTextWindow(21, 24);
    PrintText("kept");
    LocateCursor(25, 79);
    PrintText("XYZ");
  });
  EXPECT_EQ(run.fe.Row(25), Pad("Z").substr(0, 78) + "XY");
  EXPECT_EQ(run.fe.Row(21), Pad("kept"));  // the window did not scroll
}

TEST(Printing, NextPrintZoneFromSeveralColumns) {
  const struct {
    float from;
    int to;  // 0: padded through column 80, the next output on a new line
  } kCases[] = {{1, 15}, {13, 15}, {14, 15}, {15, 29}, {30, 43}, {56, 57}, {57, 0}, {70, 0}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.from);
    float column = 0;
    Played run([&] {
      LocateCursor(1, c.from);
      NextPrintZone();
      column = CursorColumn();
      PrintText("X");
    });
    if (c.to == 0) {
      EXPECT_EQ(column, 80.0f);
      EXPECT_EQ(run.fe.Row(2), Pad("X"));
    } else {
      EXPECT_EQ(column, static_cast<float>(c.to));
      EXPECT_EQ(run.fe.At(1, c.to).glyph, 'X');
    }
  }
}

TEST(Printing, FitOnLineStartsANewLineOnlyWhenTheTextWouldNotFit) {
  Played run([] {
    LocateCursor(1, 75);
    FitOnLine("123456");  // ends at column 80: fits
    PrintText("123456");
    LocateCursor(3, 75);
    FitOnLine("1234567");
    PrintText("1234567");
    LocateCursor(6, 1);
    FitOnLine(std::string(90, 'L'));  // too long for any line: printed where it is
    PrintText(std::string(90, 'L'));
    LocateCursor(9, 2);
    FitOnLine(std::string(80, 'M'));  // a whole line's worth fits only on the next
    PrintText(std::string(80, 'M'));
  });
  EXPECT_EQ(run.fe.Row(1).substr(74), "123456");
  EXPECT_EQ(run.fe.Row(4), Pad("1234567"));
  EXPECT_EQ(run.fe.Row(6), std::string(80, 'L'));
  EXPECT_EQ(run.fe.Row(10), std::string(80, 'M'));
}

TEST(Screen, ClearScreenBlanksTheWindowAndRow25InTheCurrentColours) {
  Played run([] {
    for (int i = 0; i < 25; ++i) PrintText(std::string(80, '#'));
    SetTextWindow(21, 24);
    SetColor(14, 9);  // background 9 is kept as 1
    LocateCursor(22, 5);
    ClearScreen();
    EXPECT_EQ(CursorRow(), 21.0f);
    EXPECT_EQ(CursorColumn(), 1.0f);
  });
  EXPECT_EQ(run.fe.Row(20), std::string(80, '#'));
  for (int row = 21; row <= 25; ++row) EXPECT_EQ(run.fe.Row(row), Pad("")) << row;
  EXPECT_EQ(run.fe.At(25, 80), (Cell{' ', 14, 1}));
  EXPECT_EQ(run.fe.At(1, 1), (Cell{'#', 7, 0}));
}

TEST(Screen, StartsBlankSevenOnZeroWithTheCursorHome) {
  Played run([] { PrintText("x"); });
  EXPECT_EQ(run.fe.At(1, 1), (Cell{'x', 7, 0}));
  EXPECT_EQ(run.fe.At(25, 80), (Cell{' ', 7, 0}));
}

TEST(Screen, BadArgumentsRaiseError5AndChangeNothing) {
  const struct {
    const char* what;
    void (*call)();
  } kCases[] = {
      {"foreground 32", [] { SetColor(32, 0); }},
      {"background 16", [] { SetColor(1, 16); }},
      {"foreground NaN", [] { SetColor(std::nanf(""), 0); }},
      {"row above the window", [] { LocateCursor(20, 1); }},
      {"row 26", [] { LocateCursor(26, 1); }},
      {"column 81", [] { LocateCursor(22, 81); }},
      {"window upside down", [] { SetTextWindow(24, 21); }},
      {"window row 0", [] { SetTextWindow(0, 24); }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    static void (*call)();
    call = c.call;
    Played run([] {
      SetTextWindow(21, 24);
      SetColor(4, 2);
      LocateCursor(22, 7);
      call();
      PrintText("x");  // same place, same colours, same window
      EXPECT_EQ(CursorRow(), 22.0f);
      LocateCursor(24, 1);
      PrintText("", true);  // still scrolls at row 24
      EXPECT_EQ(CursorRow(), 24.0f);
    });
    ASSERT_EQ(run.fe.Errors().size(), 1u);
    EXPECT_EQ(run.fe.Errors()[0].code, 5);
    EXPECT_EQ(run.fe.Errors()[0].message, "Illegal function call");
    EXPECT_EQ(run.fe.At(21, 7), (Cell{'x', 4, 2}));
  }
}

TEST(Screen, ColoursAndTitle) {
  Played run([] {
    SetColor(20.4f, 2);  // blinking red
    PrintText("a");
    SetColor(31, 7);
    PrintText("b");
    SetWindowTitle("ZARV32");
    SetTextMode();  // selected already: nothing happens
  });
  EXPECT_EQ(run.fe.At(1, 1), (Cell{'a', 20, 2}));
  EXPECT_EQ(run.fe.At(1, 2), (Cell{'b', 31, 7}));
  EXPECT_EQ(run.fe.Title(), "ZARV32");
  EXPECT_TRUE(run.fe.Errors().empty());
}

}  // namespace
