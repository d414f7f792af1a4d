// The timed pause: wall-clock seconds through the console's clock, across
// midnight, with the tick off while it lasts and on after it.
#include <gtest/gtest.h>

#include <cmath>

#include "console/console.h"
#include "console/frontend.h"
#include "console/headless.h"
#include "game/procedures.h"
#include "game_fixture.h"

namespace {

// A virtual clock on 12-14-2026 that moves only while the game waits, and
// besides by `drift` at every reading of the time of day, as a real clock
// moves between two readings. A pause that runs past `limit` seconds closes
// the window, so a pause that would never end fails the test instead of
// hanging it.
class PauseClock final : public FrontEnd {
 public:
  PauseClock(double start, double drift) : start_(start), drift_(drift) {}

  LocalTime Now() override {
    const double total = start_ + elapsed_;
    elapsed_ += drift_;
    const double days = std::floor(total / 86400.0);
    return LocalTime{2026, 12, 14 + static_cast<int>(days), total - days * 86400.0};
  }
  double Monotonic() override { return elapsed_; }
  std::optional<Input> NextInput() override {
    if (elapsed_ > kLimit) return Input{Input::Kind::Stop, {}};
    return std::nullopt;
  }
  void Wait(double seconds, bool) override { elapsed_ += std::fmin(seconds, 1.0 / 18.2); }
  void Show(const Screen&) override {}
  void SetTitle(const Text&) override {}
  bool AskToContinue(int, const Text&, const Text&) override {
    ++errors_;
    return true;
  }
  void Tone() override {}
  void Shell() override {}

  double Elapsed() const { return elapsed_; }
  int Errors() const { return errors_; }

 private:
  static constexpr double kLimit = 200.0;
  double start_;
  double drift_;
  double elapsed_ = 0.0;
  int errors_ = 0;
};

PauseClock* gClock = nullptr;
float gSeconds = 0;
double gTaken = -1;
int gTicks = 0;

void TimedPause() {
  gTaken = -1;
  const double begin = gClock->Elapsed();
  DELAY(gSeconds);
  gTaken = gClock->Elapsed() - begin;
}

TEST(Delay, EndsAfterItsSecondsWhateverTheDateDoes) {
  const struct {
    const char* name;
    double start;  // time of day
    float seconds;
    double drift;
  } kCases[] = {
      {"within the day", 12 * 3600.0, 0.5f, 0.0},
      {"across midnight", 86400.0 - 1.5, 3.0f, 0.0},
      {"a long one", 3600.0, 15.0f, 0.0},
      // Fault: the end fell between the clock's last reading of the day and
      // midnight, and the pause waited for a time that never came.
      {"ending just before midnight", 86399.47, 0.5f, 0.0},
      // Fault: begun in the day's last clock step, the date was read after
      // midnight, and the pause waited a whole day more.
      {"date read after midnight", 86399.97, 3.0f, 0.05},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    PauseClock clock(c.start, c.drift);
    gClock = &clock;
    gSeconds = c.seconds;
    RunGame(clock, &TimedPause);
    if (gTaken < 0) {
      ADD_FAILURE() << "the pause did not end";
      continue;
    }
    // The clock moves in steps of 1/18.2 s.
    EXPECT_GE(gTaken, static_cast<double>(c.seconds) - 0.06);
    EXPECT_LE(gTaken, static_cast<double>(c.seconds) + 0.15);
    EXPECT_EQ(clock.Errors(), 0);
  }
}

// No tick during the pause, also when one was due at its start; the tick is
// on after it, also when it was off before.
TEST(Delay, TickOffDuringThePauseAndOnAfter) {
  for (bool onBefore : {true, false}) {
    SCOPED_TRACE(onBefore);
    static bool on = false;
    on = onBefore;
    HeadlessFrontEnd fe;
    RunGame(fe, [] {
      gTicks = 0;
      SetTimerHandler(1, [] { ++gTicks; });
      if (on) {
        EnableTimerEvent();
        while (gTicks == 0) IdleWait(1);
      }
      gTicks = 0;
      DELAY(5);
      EXPECT_EQ(gTicks, 0);
      for (int i = 0; i < 100; ++i) IdleWait(0.1f);
      EXPECT_GE(gTicks, 2);
    });
    EXPECT_TRUE(fe.Errors().empty());
  }
}

}  // namespace
