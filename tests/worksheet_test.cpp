// The fake spreadsheet screen: its layout, the clock on row 25, and the keys
// Tab, "/" and "%".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/frontend.h"
#include "console/headless.h"
#include "display_check.h"
#include "game/procedures.h"
#include "game/state.h"
#include "game/tables.h"
#include "game_fixture.h"
#include "tick_fixture.h"

namespace {

const char kHeader[] =
    "       A         B         C         D         E         F         G         H  ";

bool gMonochrome = false;
bool gReturned = false;
int gTicks = 0;
int gTicksOnReturn = -1;

// The sheet over the main screen of a game in progress, its tick running.
void ShowSheet() {
  SetUpShip();
  if (gMonochrome) UseColorSet(kMonochromeSet);
  SetTextWindow(21, 24);
  MAKEDISPLAY();
  SetTimerHandler(1, [] { ++gTicks; });
  EnableTimerEvent();
  gTicks = 0;
  gTicksOnReturn = -1;
  gReturned = false;
  SeedRandom(7);
  WORKSHEET();
  gReturned = true;
  gTicksOnReturn = gTicks;
  const float start = SecondsSinceMidnight();
  while (SecondsSinceMidnight() < start + 2.0f) IdleWait(0.5f);
}

struct Sheet {
  explicit Sheet(const Text& keys) : recording(fe) {
    fe.Type(keys);
    RunGame(recording, &ShowSheet);
    EXPECT_TRUE(fe.Errors().empty());
  }
  bool Shown(int row, const std::string& line) const {
    for (const Screen& screen : recording.Screens()) {
      if (TrimmedLine(screen, row) == line) return true;
    }
    return false;
  }
  HeadlessFrontEnd fe;
  RecordingFrontEnd recording;
};

// Rows 5 to 24 as the draws of seed 7 fill them, eight per row, then the
// highlighted value.
struct Expected {
  std::vector<std::string> rows;
  std::string highlighted;
};

Expected gExpected;

Expected ExpectedSheet() {
  HeadlessFrontEnd fe;
  RunGame(fe, [] {
    SeedRandom(7);
    gExpected = Expected{};
    const auto draw = [] { return 3.0f * RandomNumber(); };
    for (float row = 1; row <= 20; row++) {
      const float a = draw(), b = draw(), c = draw(), d = draw(), e = draw(), f = draw(),
                  g = draw(), h = draw();
      gExpected.rows.push_back(FormatWithMask("##", {row}) +
                               FormatWithMask(" #.#######", {a, b, c, d, e, f, g}) +
                               FormatWithMask(" #.#####", {h}));
    }
    gExpected.highlighted = FormatWithMask("#.#######", {draw()});
  });
  return gExpected;
}

TEST(Worksheet, Layout) {
  const Expected expected = ExpectedSheet();
  for (bool monochrome : {false, true}) {
    SCOPED_TRACE(monochrome ? "monochrome" : "colour");
    gMonochrome = monochrome;
    const float black = monochrome ? kMonochromeSet.BLACK : kColorSet.BLACK;
    Sheet sheet("x");  // an ignored key; the window closes at the next poll
    const HeadlessFrontEnd& fe = sheet.fe;
    ExpectCells(fe, 1, 1, "G3:" + expected.highlighted, 7, 0);
    ExpectCells(fe, 1, 13, std::string(63, ' '), 7, 0);
    ExpectCells(fe, 1, 76, "WAIT", 16, 7);
    EXPECT_EQ(fe.Row(1)[79], ' ');
    EXPECT_EQ(fe.Row(2), std::string(80, ' '));
    EXPECT_EQ(fe.Row(3), std::string(80, ' '));
    ExpectCells(fe, 4, 1, kHeader, black, 7);
    // Drawn in place from row 4: the sheet never scrolls into its rows.
    for (const Screen& screen : sheet.recording.Screens()) {
      EXPECT_NE(ScreenLine(screen, 5), kHeader);
    }
    for (int row = 5; row <= 24; ++row) {
      SCOPED_TRACE(row);
      std::string grid = expected.rows[static_cast<std::size_t>(row - 5)];
      ExpectCells(fe, row, 1, grid.substr(0, 2), black, 7);
      if (row == 7) {
        // The highlighted cell G3 shows the value of row 1 over the grid's own.
        ExpectCells(fe, row, 3, grid.substr(2, 61), 7, 0);
        ExpectCells(fe, row, 64, expected.highlighted, 0, 7);
        ExpectCells(fe, row, 73, grid.substr(72), 7, 0);
      } else {
        ExpectCells(fe, row, 3, grid.substr(2), 7, 0);
      }
    }
    ExpectCells(fe, 25, 1, "01-01-2000    12:00:00", 7, 0);
    EXPECT_FALSE(gReturned);
    EXPECT_EQ(gTicks, 0);
  }
  gMonochrome = false;
}

// Other keys are ignored while the clock runs on; Tab brings the main screen
// back with the tick running again and the game as it was.
TEST(Worksheet, TabReturnsToTheGame) {
  HeadlessFrontEnd fe;
  fe.Type("a\r\x1b").Key(72).Pass(3).Type("\t");
  RecordingFrontEnd recording(fe);
  RunGame(recording, &ShowSheet);
  EXPECT_TRUE(fe.Errors().empty());
  EXPECT_TRUE(gReturned);
  EXPECT_EQ(gTicksOnReturn, 0);  // no tick while the sheet showed
  EXPECT_GT(gTicks, 0);
  EXPECT_EQ(fe.Shells(), 0);
  bool clockRan = false;
  for (const Screen& screen : recording.Screens()) {
    if (TrimmedLine(screen, 25) == "01-01-2000    12:00:02") clockRan = true;
  }
  EXPECT_TRUE(clockRan);
  ExpectCells(fe, 14, 1, "Ship Status , U.S.S. ENTERPRISE", kColorSet.BLUE, kColorSet.BACKGROUND);
  EXPECT_EQ(fe.Row(1).find("WAIT"), std::string::npos);  // nothing of the sheet is left
  EXPECT_NE(fe.Row(4), kHeader);
  EXPECT_EQ(TrimmedLine(fe.LastScreen(), 25), "");
  EXPECT_EQ(G.ENERGY, 20000);
  EXPECT_EQ(G.SX, 3);
  EXPECT_EQ(G.CONDITION, 1);
}

TEST(Worksheet, PercentFakesACrashAndEndsTheProgram) {
  Sheet sheet("%");
  EXPECT_FALSE(gReturned);
  for (int row = 1; row <= 5; ++row) EXPECT_EQ(TrimmedLine(sheet.fe.LastScreen(), row), "");
  ExpectCells(sheet.fe, 6, 1, "SYSTEM ERROR - ST Keyboard Handler Error", 7, 0);
  EXPECT_EQ(TrimmedLine(sheet.fe.LastScreen(), 25), "Press any key to continue");
}

// The interpreter is started, and the sheet comes back with fresh numbers;
// the tick stays off.
TEST(Worksheet, SlashOpensTheShellAndDrawsAFreshSheet) {
  HeadlessFrontEnd fe;
  fe.Type("/").Pass(2).Type("x");
  RecordingFrontEnd recording(fe);
  RunGame(recording, &ShowSheet);
  EXPECT_TRUE(fe.Errors().empty());
  EXPECT_EQ(fe.Shells(), 1);
  EXPECT_FALSE(gReturned);
  EXPECT_EQ(gTicks, 0);

  const Screen* first = nullptr;
  bool message = false;
  for (const Screen& screen : recording.Screens()) {
    if (first == nullptr && ScreenLine(screen, 4) == kHeader) first = &screen;
    if (TrimmedLine(screen, 6) == "Type EXIT to return to program...") message = true;
  }
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(message);
  const std::string last = fe.Row(5);
  EXPECT_EQ(fe.Row(4), kHeader);
  EXPECT_NE(ScreenLine(*first, 5).substr(2), last.substr(2));
  EXPECT_EQ(fe.Row(1).substr(3, 9), fe.Row(7).substr(63, 9));
  EXPECT_NE(ScreenLine(*first, 1).substr(3, 9), fe.Row(1).substr(3, 9));
}

// Passes everything to a headless front end and counts its sleeps.
class CountingFrontEnd final : public RelayFrontEnd {
 public:
  explicit CountingFrontEnd(HeadlessFrontEnd& inner) : RelayFrontEnd(inner) {}
  int Waits() const { return waits_; }

  void Wait(double seconds, bool keyWanted) override {
    ++waits_;
    RelayFrontEnd::Wait(seconds, keyWanted);
  }

 private:
  int waits_ = 0;
};

// The sheet sleeps until the clock shows the next second; it does not poll
// twenty times a second.
TEST(Worksheet, IdlesBetweenTheSecondsOfItsClock) {
  HeadlessFrontEnd fe;
  fe.SetStep(1.0);  // each sleep may last as long as it asks
  fe.Pass(30).Type("\t");
  CountingFrontEnd counting(fe);
  RunGame(counting, [] {
    SetUpShip();
    SetTextWindow(21, 24);
    WORKSHEET();
  });
  EXPECT_GE(fe.Elapsed(), 30.0);
  EXPECT_LT(counting.Waits(), 100) << counting.Waits();
}

// Fault: the sheet slept in PollKey until a key came, so row 25 stayed blank
// until the first key and then froze until the next; the headless clock's
// short steps hid it. Each sleep here lasts as long as asked, as on a real
// front end: the clock shows from the first drawing and runs on while no key
// is pressed.
TEST(Worksheet, ClockRunsWhileNoKeyIsPressed) {
  HeadlessFrontEnd fe;
  fe.SetStep(3600.0);
  fe.Pass(4.5).Type("\t");
  CountingFrontEnd counting(fe);
  RecordingFrontEnd recording(counting);
  RunGame(recording, [] {
    SetUpShip();
    SetTextWindow(21, 24);
    WORKSHEET();
  });
  std::vector<std::string> clocks;
  for (const Screen& screen : recording.Screens()) {
    const std::string clock = TrimmedLine(screen, 25);
    if (clock.empty()) continue;  // the sheet still being drawn
    if (RowStartsWith(screen, 1, "G3:") && (clocks.empty() || clocks.back() != clock)) {
      clocks.push_back(clock);
    }
  }
  EXPECT_EQ(clocks, (std::vector<std::string>{"01-01-2000    12:00:00", "01-01-2000    12:00:01",
                                              "01-01-2000    12:00:02", "01-01-2000    12:00:03",
                                              "01-01-2000    12:00:04"}));
  EXPECT_LE(counting.Waits(), 8);  // about one sleep a second
}

// Passes everything to a headless front end; once the shell has run, F1
// arrives while the sheet is being drawn anew.
class F1AfterShellFrontEnd final : public RelayFrontEnd {
 public:
  explicit F1AfterShellFrontEnd(HeadlessFrontEnd& inner) : RelayFrontEnd(inner) {}

  std::optional<Input> NextInput() override {
    if (f1Due_) {
      f1Due_ = false;
      return Input{Input::Kind::Key, Text{'\0', static_cast<char>(kScanF1)}};
    }
    return RelayFrontEnd::NextInput();
  }
  void Shell() override {
    RelayFrontEnd::Shell();
    f1Due_ = true;
  }

 private:
  bool f1Due_ = false;
};

// Fault: F1 in the middle of the drawing moved the text window to the message
// area, and the sheet's next rows raised error 5.
TEST(Worksheet, HelpKeyWaitsUntilTheSheetIsDrawn) {
  static int helps = 0;
  helps = 0;
  HeadlessFrontEnd fe;
  fe.Type("/").Type("x");
  F1AfterShellFrontEnd f1(fe);
  RunGame(f1, [] {
    SetUpShip();
    SetTextWindow(21, 24);
    SetKeyHandler(kKeyF1, [] {
      ++helps;
      MAKEDISPLAY();  // as the help pages end
    });
    EnableKeyEvent(kKeyF1);
    WORKSHEET();
  });
  EXPECT_TRUE(fe.Errors().empty());
  EXPECT_EQ(helps, 1);
  // The help pages came after the sheet: the main screen stands, and the
  // clock goes on below it.
  ExpectCells(fe, 14, 1, "Ship Status", kColorSet.BLUE, kColorSet.BACKGROUND);
  EXPECT_EQ(fe.Row(25).substr(0, 10), "01-01-2000");
}

}  // namespace
