// The key buffer, the F1 key event and the three kinds of line entry.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/headless.h"
#include "game_fixture.h"

namespace {

std::string Pad(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

std::vector<Text> gKeys;
std::vector<std::string> gLog;

// Polls the keyboard like the game's waits do, recording every key, until the
// script runs out.
void CollectKeys() {
  for (;;) {
    const Text key = PollKey();
    if (!key.empty()) gKeys.push_back(key);
    PollEvents();
  }
}

void LogF1() { gLog.push_back("F1"); }

struct KeyboardTest : ::testing::Test {
  void SetUp() override {
    gKeys.clear();
    gLog.clear();
  }
  HeadlessFrontEnd fe;
};

// A full buffer dropped every key typed beyond its 15.
TEST_F(KeyboardTest, KeysBeyondTheBuffersRoomWaitTheirTurn) {
  const std::string typed = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  fe.TypeAhead(typed);
  RunGame(fe, CollectKeys);
  std::string got;
  for (const Text& key : gKeys) got += key;
  EXPECT_EQ(got, typed);
}

// A stop queued behind keys the full buffer has no room for still ends a
// game that takes no keys.
TEST_F(KeyboardTest, AStopBehindWaitingKeysIsSeenWithAFullBuffer) {
  fe.TypeAhead(std::string(40, 'x')).Close();
  int waits = 0;
  RunGame(fe, [&] {
    PollKey();
    for (;;) {
      ASSERT_LT(++waits, 1000) << "the stop was never seen";
      IdleWait(0.1f);
    }
  });
  EXPECT_LT(waits, 1000);
}

TEST_F(KeyboardTest, ExtendedKeysComeAsZeroAndScanCode) {
  fe.Type("a").Key(kScanF1).Key(72).Type("\x0E");
  RunGame(fe, CollectKeys);
  EXPECT_EQ(gKeys, (std::vector<Text>{"a", Text("\0;", 2), Text("\0H", 2), "\x0E"}));
}

TEST_F(KeyboardTest, F1StaysOutOfTheBufferOnlyWhileBoundAndOn) {
  const struct {
    const char* what;
    void (*setup)();
    bool handled;
  } kCases[] = {
      {"nothing bound", [] {}, false},
      {"event on, no handler", [] { EnableKeyEvent(kKeyF1); }, false},
      {"bound, event off", [] { SetKeyHandler(kKeyF1, LogF1); }, false},
      {"bound and on",
       [] {
         SetKeyHandler(kKeyF1, LogF1);
         EnableKeyEvent(kKeyF1);
       },
       true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    static void (*setup)();
    setup = c.setup;
    gKeys.clear();
    gLog.clear();
    HeadlessFrontEnd run;
    run.Key(kScanF1).Type("x");
    RunGame(run, [] {
      setup();
      CollectKeys();
    });
    if (c.handled) {
      EXPECT_EQ(gLog, std::vector<std::string>{"F1"});
      EXPECT_EQ(gKeys, std::vector<Text>{"x"});
    } else {
      EXPECT_TRUE(gLog.empty());
      EXPECT_EQ(gKeys, (std::vector<Text>{Text("\0;", 2), "x"}));
    }
  }
}

Text gLine;
Entry gKind;
float gNumber;

void ReadOneLine() {
  PrintText("? ");
  gLine = ReadLine(gKind);
  gLog.push_back("returned");
  PrintText("after");
}

TEST_F(KeyboardTest, ReadLineKindsRefuseWhatTheyMust) {
  const struct {
    Entry kind;
    const char* typed;
    const char* line;
  } kCases[] = {
      {Entry::Item, "a,b\"c,d\",e\r", "ab\"c,d\"e"},  // commas only inside quotes
      {Entry::Line, "a,b\x1B\t\r", "a,b\x1B\t"},      // every byte
      {Entry::Number, "-1x2.5.3e-2e\r", "-12.53e-2"},
      {Entry::Number, "+-5\r", "+5"},
      {Entry::Number, "e.5E+3\r", ".5E+3"},  // no exponent before a digit
      {Entry::Number, "1E1.5\r", "1E15"},    // no point in the exponent
      {Entry::Number, " 7 \r", "7"},
      {Entry::Number, "\r", ""},
      {Entry::Line, "AB\b\r", "A"},  // the glyph taken back is erased, not left behind
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.typed);
    gKind = c.kind;
    HeadlessFrontEnd run;
    run.Type(c.typed).Key(kScanF1);  // an extended key after the entry is not part of it
    RunGame(run, ReadOneLine);
    EXPECT_EQ(gLine, c.line);
    EXPECT_EQ(run.Row(1), Pad(std::string("? ") + c.line));  // the echo shows the entry and no more
  }
}

TEST_F(KeyboardTest, ReadLineEchoesEditsAndEndsTheLine) {
  gKind = Entry::Line;
  fe.Type("AB\bC").Key(kScanF1).Type("D\b\bE\r");
  RunGame(fe, ReadOneLine);
  EXPECT_EQ(gLine, "AE");
  EXPECT_EQ(fe.Row(1), Pad("? AE"));
  EXPECT_EQ(fe.Row(2), Pad("after"));
}

TEST_F(KeyboardTest, BackspaceAcrossAWrappedAndScrolledLine) {
  // Faults: erasing the byte that wrapped left the cursor a line too low, or
  // at the row's start, or let the next byte overwrite the row's end; erasing
  // back over a scroll blanked the wrong row or added a blank one.
  const auto repeat = [](std::size_t count, char c) { return std::string(count, c); };
  const struct {
    const char* what;
    std::array<int, 3> window;  // its top and bottom, and the entry's row
    std::string typed;
    std::optional<Text> line;  // none: still being typed
    int firstRow;              // of `rows`
    std::vector<std::string> rows;
    std::pair<int, int> cursor;
  } kCases[] = {
      {"the byte that wrapped erased",
       {1, 25, 1},
       repeat(79, 'x') + "\b\r",
       repeat(78, 'x'),
       1,
       {"? " + repeat(78, 'x'), Pad("after")},
       {2, 6}},
      {"the byte that wrapped erased, the entry going on: the cursor at the row's end",
       {1, 25, 1},
       repeat(79, 'x') + "\b",
       std::nullopt,
       1,
       {"? " + repeat(78, 'x'), Pad("")},
       {1, 80}},
      {"the byte that wrapped erased, the next one on the next row",
       {1, 25, 1},
       repeat(79, 'x') + "\bz\r",
       repeat(78, 'x') + "z",
       1,
       {"? " + repeat(78, 'x'), Pad("z"), Pad("after")},
       {3, 6}},
      {"erased back over a scroll",
       {23, 24, 24},
       repeat(80, 'y') + "\b\b\bz\r",
       repeat(77, 'y') + "z",
       22,
       {Pad(""), "? " + repeat(77, 'y') + "z", Pad("after")},
       {24, 6}},
      {"erased back to the wrap on the bottom row",
       {22, 24, 24},
       repeat(80, 'y') + "\b\bz\r",
       repeat(78, 'y') + "z",
       22,
       {"? " + repeat(78, 'y'), Pad("z"), Pad("after")},
       {24, 6}},
      {"erased back past two scrolls",
       {22, 24, 24},
       repeat(159, 'y') + repeat(81, '\b') + "z\r",
       repeat(78, 'y') + "z",
       22,
       {"? " + repeat(78, 'y'), Pad("z"), Pad("after")},
       {24, 6}},
      {"erased back past two scrolls, the prompt's row gone",
       {23, 24, 24},
       repeat(159, 'y') + repeat(81, '\b') + "z\r",
       repeat(78, 'y') + "z",
       23,
       {Pad("z"), Pad("after")},
       {24, 6}},
  };
  gKind = Entry::Line;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    gLog.clear();
    HeadlessFrontEnd run;
    run.Type(c.typed);
    RunGame(run, [&] {
      SetTextWindow(static_cast<float>(c.window[0]), static_cast<float>(c.window[1]));
      LocateCursor(static_cast<float>(c.window[2]), 1);
      ReadOneLine();
    });
    if (c.line) {
      EXPECT_EQ(gLine, *c.line);
    } else {
      EXPECT_TRUE(gLog.empty());
    }
    for (std::size_t i = 0; i < c.rows.size(); ++i)
      EXPECT_EQ(run.Row(c.firstRow + static_cast<int>(i)), c.rows[i]) << "row " << c.firstRow + i;
    EXPECT_EQ(std::pair(run.LastScreen().cursorRow, run.LastScreen().cursorColumn), c.cursor);
  }
}

TEST_F(KeyboardTest, LongEntryIsCappedAt255Bytes) {
  gKind = Entry::Line;
  fe.Type(std::string(300, 'k') + "\r");
  RunGame(fe, ReadOneLine);
  EXPECT_EQ(gLine.size(), 255u);
}

TEST_F(KeyboardTest, ReadNumberGivesTheValueOrZero) {
  const struct {
    const char* typed;
    float value;
  } kCases[] = {{"1500\r", 1500.0f}, {"\r", 0.0f}, {"-\r", 0.0f}, {"2.5e1\r", 25.0f}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.typed);
    HeadlessFrontEnd run;
    run.Type(c.typed);
    RunGame(run, [] { gNumber = ReadNumber(); });
    EXPECT_EQ(gNumber, c.value);
  }
}

TEST_F(KeyboardTest, NoHandlerRunsWhileReadLineWaitsDueOnesRunRightAfter) {
  gKind = Entry::Line;
  fe.Type("a").Key(kScanF1).Type("b\r");
  RunGame(fe, [] {
    SetKeyHandler(kKeyF1, LogF1);
    EnableKeyEvent(kKeyF1);
    ReadOneLine();
  });
  EXPECT_EQ(gLine, "ab");
  EXPECT_EQ(gLog, (std::vector<std::string>{"F1", "returned"}));
}

TEST_F(KeyboardTest, ClosingTheWindowEndsAReadLineAtOnce) {
  gKind = Entry::Line;
  fe.Type("ab").Close().Type("\r");
  RunGame(fe, ReadOneLine);
  EXPECT_TRUE(gLog.empty());
}

TEST_F(KeyboardTest, EndProgramAsksForAKeyOnRow25) {
  fe.Pass(3.0).Key(kScanF1).Type("x");
  RunGame(fe, [] {
    SetKeyHandler(kKeyF1, LogF1);
    EnableKeyEvent(kKeyF1);
    SetTextWindow(21, 24);
    EndProgram();
  });
  EXPECT_EQ(fe.Row(25), Pad("Press any key to continue"));
  EXPECT_TRUE(gLog.empty());  // F1 ended the program rather than run its handler
  EXPECT_FALSE(fe.ScriptDone());
}

}  // namespace
