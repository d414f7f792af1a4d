// The tick and key events on the virtual clock, the error box and the stop.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/headless.h"
#include "console/table.h"
#include "game_fixture.h"

namespace {

HeadlessFrontEnd* gFe;
std::vector<std::string> gLog;
std::vector<double> gTicks;

// Lets `seconds` of virtual time pass the way the game's timed pause does.
void Idle(double seconds) {
  const double end = gFe->Elapsed() + seconds;
  while (gFe->Elapsed() < end) IdleWait(static_cast<float>(end - gFe->Elapsed()));
}

// Polls for keys until the script runs out.
void PollForever() {
  for (;;) {
    PollKey();
    PollEvents();
  }
}

void RecordTick() { gTicks.push_back(gFe->Elapsed()); }
void LogF1() { gLog.push_back("F1"); }
void LogTick() { gLog.push_back("tick"); }

struct EventsTest : ::testing::Test {
  void SetUp() override {
    gFe = &fe;
    gLog.clear();
    gTicks.clear();
  }
  HeadlessFrontEnd fe;
};

TEST_F(EventsTest, TickEveryPeriodWhilePolling) {
  fe.Pass(65.0);
  RunGame(fe, [] {
    SetTimerHandler(20, RecordTick);
    EnableTimerEvent();
    PollForever();
  });
  ASSERT_EQ(gTicks.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_NEAR(gTicks[i], 20.0 * static_cast<double>(i + 1), 0.06);
}

TEST_F(EventsTest, EnableWhileOnChangesNothing) {
  RunGame(fe, [] {
    SetTimerHandler(20, RecordTick);
    EnableTimerEvent();
    Idle(15);
    EnableTimerEvent();
    Idle(10);
  });
  ASSERT_EQ(gTicks.size(), 1u);
  EXPECT_NEAR(gTicks[0], 20.0, 0.06);
}

TEST_F(EventsTest, DisableDropsTheDueTickAndEnableStartsAFullPeriod) {
  RunGame(fe, [] {
    SetTimerHandler(20, RecordTick);
    EnableTimerEvent();
    Idle(15);
    DisableTimerEvent();
    Idle(10);
    EnableTimerEvent();  // at 25 s
    Idle(19);
    gLog.push_back("checked");
    Idle(2);
  });
  ASSERT_EQ(gTicks.size(), 1u);
  EXPECT_NEAR(gTicks[0], 45.0, 0.06);
}

TEST_F(EventsTest, TickDueDuringALineEntryIsDroppedWhenTheKeyHandlerSwitchesItOff) {
  // The help key's handler switches the tick off and on, as the help pages do:
  // the tick that fell due while the line was typed never runs.
  fe.Pass(25.0).Key(kScanF1).Type("\r").Pass(25.0);
  RunGame(fe, [] {
    SetTimerHandler(20, RecordTick);
    SetKeyHandler(kKeyF1, [] {
      gLog.push_back("F1");
      DisableTimerEvent();
      EnableTimerEvent();
    });
    EnableKeyEvent(kKeyF1);
    EnableTimerEvent();
    ReadLine(Entry::Line);
    PollForever();
  });
  EXPECT_EQ(gLog, std::vector<std::string>{"F1"});
  ASSERT_EQ(gTicks.size(), 1u);
  EXPECT_NEAR(gTicks[0], 45.0, 0.06);
}

TEST_F(EventsTest, KeyEventsRunBeforeTheTick) {
  fe.Pass(25.0).Key(kScanF1).Type("\r");
  RunGame(fe, [] {
    SetTimerHandler(20, LogTick);
    SetKeyHandler(kKeyF1, LogF1);
    EnableKeyEvent(kKeyF1);
    EnableTimerEvent();
    ReadLine(Entry::Line);
    gLog.push_back("after");
  });
  EXPECT_EQ(gLog, (std::vector<std::string>{"F1", "tick", "after"}));
}

TEST_F(EventsTest, AHandlerIsNeverStartedAgainWhileItRuns) {
  fe.Pass(21.0).Key(kScanF1).Type("x").Pass(60.0);
  RunGame(fe, [] {
    SetTimerHandler(20, [] {
      gLog.push_back("tick(");
      while (PollKey() != "x") PollEvents();  // F1 runs its handler in here
      Idle(45);                               // further ticks fall due meanwhile
      gLog.push_back(")tick");
    });
    SetKeyHandler(kKeyF1, LogF1);
    EnableKeyEvent(kKeyF1);
    EnableTimerEvent();
    PollForever();
  });
  // The ticks due during the first run come as one, after it returned; the
  // script runs out inside the second.
  EXPECT_EQ(gLog, (std::vector<std::string>{"tick(", "F1", ")tick", "tick("}));
}

TEST_F(EventsTest, AnEmptyPollSleepsUntilAKeyMayHaveCome) {
  // Fault: a tick switched on before any handler was bound made every poll
  // return at once, and the key wait spun.
  const struct {
    const char* what;
    void (*setup)();
  } kCases[] = {
      {"no tick", [] {}},
      {"tick on, no handler", [] { EnableTimerEvent(); }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    static void (*setup)();
    static int polls;
    setup = c.setup;
    polls = 0;
    HeadlessFrontEnd run;
    run.Pass(1.0);
    RunGame(run, [] {
      setup();
      while (polls < 1000) {  // a spinning wait fails rather than hangs
        PollKey();
        ++polls;
      }
    });
    EXPECT_NEAR(polls, 20, 2);  // 1 s in waits of 50 ms
  }
}

TEST_F(EventsTest, HandlersOfARunDoNotOutliveIt) {
  RunGame(fe, [] {
    SetTimerHandler(1, RecordTick);
    EnableTimerEvent();
  });
  gFe = nullptr;  // a stray tick would use it
  for (int i = 0; i < 1000; ++i) PollEvents();
  EXPECT_TRUE(gTicks.empty());
}

TEST_F(EventsTest, ErrorBoxYesGoesOnNoEndsTheProgram) {
  fe.Answer(true).Answer(false);
  RunGame(fe, [] {
    Table<float, 9> table;
    table(3) = 7.0f;
    gLog.push_back("read " + NumberToText(table(10)));
    gLog.push_back("go on");
    SetColor(99, 0);
    gLog.push_back("never");
  });
  EXPECT_EQ(gLog, (std::vector<std::string>{"read  0", "go on"}));
  ASSERT_EQ(fe.Errors().size(), 2u);
  EXPECT_EQ(fe.Errors()[0].code, 9);
  EXPECT_EQ(fe.Errors()[0].message, "Subscript out of range");
  EXPECT_EQ(fe.Errors()[1].code, 5);
  EXPECT_EQ(fe.Errors()[1].step, "SetColor");
}

TEST_F(EventsTest, ClosingTheWindowEndsTheGameAtTheNextCheck) {
  fe.Pass(1.2).Close();
  RunGame(fe, [] {
    for (;;) {
      Idle(0.5);
      gLog.push_back("step");
    }
  });
  EXPECT_EQ(gLog.size(), 2u);  // 0.5 s, 1 s, then the close at 1.2 s
  EXPECT_TRUE(fe.ScriptDone());
}

TEST_F(EventsTest, ToneAndShellGoToTheFrontEnd) {
  RunGame(fe, [] {
    AlertTone();
    AlertTone();
    OpenShell();
  });
  EXPECT_EQ(fe.Tones(), 2);
  EXPECT_EQ(fe.Shells(), 1);
}

TEST(Tables, IndexRoundsHalfToEvenAndOutsideRaisesError9) {
  HeadlessFrontEnd fe;
  static std::vector<float> read;
  read.clear();
  RunGame(fe, [] {
    Table2<float, 9, 9> grid;
    grid(0, 0) = 1.0f;
    grid(2.5f, 3.5f) = 5.0f;  // (2, 4)
    read.push_back(grid(2, 4));
    grid(10, 1) = 9.0f;  // no store
    PollEvents();
    read.push_back(grid(-0.4f, 0));
    read.push_back(grid(9.5f, 0));  // 10: outside; element (0, 0)
    PollEvents();
    read.push_back(grid(std::nanf(""), 0));
    PollEvents();
    Table<Text, 3> texts;
    texts(4) = "lost";  // reported when the game ends without another step
    read.push_back(static_cast<float>(texts(0).size()));
  });
  EXPECT_EQ(read, (std::vector<float>{5.0f, 1.0f, 1.0f, 1.0f, 0.0f}));
  std::vector<int> codes;
  for (const auto& box : fe.Errors()) codes.push_back(box.code);
  EXPECT_EQ(codes, (std::vector<int>{9, 9, 9, 9}));
}

TEST_F(EventsTest, HeldKeyEventsRunAtTheRelease) {
  fe.Key(kScanF1).Pass(1.0).Type("x");
  RunGame(fe, [] {
    SetKeyHandler(kKeyF1, LogF1);
    EnableKeyEvent(kKeyF1);
    HoldKeyEvents();
    HoldKeyEvents();
    while (PollKey() != "x") PollEvents();  // F1 comes and waits
    ReleaseKeyEvents();
    gLog.push_back("released once");
    ReleaseKeyEvents();
    gLog.push_back("released");
  });
  EXPECT_EQ(gLog, (std::vector<std::string>{"released once", "F1", "released"}));
}

}  // namespace
