// The generator and the clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/headless.h"
#include "game_fixture.h"

namespace {

// NumberToText writes up to seven digits, so these texts fix the generator's sequence both from
// its start state and after SeedRandom.
TEST(Random, DrawsFromTheStartStateAndAfterSeeding) {
  HeadlessFrontEnd fe;
  std::vector<Text> texts;
  RunGame(fe, [&] {
    for (int i = 0; i < 5; ++i) texts.push_back(NumberToText(RandomNumber()));
  });
  EXPECT_EQ(texts,
            (std::vector<Text>{" .7055475", " .533424", " .5795186", " .2895625", " .301948"}));
  const struct {
    double seed;
    int drawsBefore;  // the seed keeps the low byte of the state
    std::vector<Text> draws;
  } kSeeds[] = {
      {43200.0, 0, {" .5505335", " .5140911", " 9.064227E-02"}},  // noon
      {43200.0, 5, {" .2794551", " .5779977", " .8344083"}},
      {-1.5, 0, {" .3895075", " .8565441", " .4851583"}},
  };
  for (const auto& c : kSeeds) {
    SCOPED_TRACE(c.seed);
    std::vector<Text> draws;
    HeadlessFrontEnd run;
    RunGame(run, [&] {
      // Draws taken before seeding change what the same seed gives, as the two 43200 rows show:
      // with five draws first, the sequence differs.
      for (int i = 0; i < c.drawsBefore; ++i) RandomNumber();
      SeedRandom(c.seed);
      for (int i = 0; i < 3; ++i) draws.push_back(NumberToText(RandomNumber()));
    });
    EXPECT_EQ(draws, c.draws);
  }
}

// Both runs must give the same first draw, so the generator's state must not carry over from one
// RunGame to the next.
TEST(Random, EachRunStartsFromTheSameState) {
  float first = 0, again = 0;
  HeadlessFrontEnd a;
  RunGame(a, [&] { first = RandomNumber(); });
  HeadlessFrontEnd b;
  RunGame(b, [&] { again = RandomNumber(); });
  EXPECT_EQ(first, again);
}

TEST(Clock, DateTimeAndTicksOfTheDayFromTheFrontEnd) {
  float seconds = 0;
  std::vector<Text> texts;
  HeadlessFrontEnd fe;
  // 3661.99 s after midnight is 1 h 1 min 1.99 s, and the time text drops the fraction, giving
  // 01:01:01.
  fe.SetTime(3661.99, 2026, 12, 14);
  RunGame(fe, [&] {
    texts.push_back(DateText());
    texts.push_back(TimeText());
    seconds = SecondsSinceMidnight();
  });
  EXPECT_EQ(texts, (std::vector<Text>{"12-14-2026", "01:01:01"}));
  // 3661.99 s times 18.2 ticks per second is 66648.2, cut to 66648 whole ticks, which
  // SecondsSinceMidnight turns back into seconds.
  EXPECT_EQ(seconds, static_cast<float>(66648.0 / 18.2));  // whole ticks of 1/18.2 s
}

TEST(Clock, MidnightTurnsTheDate) {
  HeadlessFrontEnd run;
  std::vector<Text> texts;
  // Starting 0.5 s before midnight, one second of idling ends 0.5 s into a new day and a new year.
  // That is 0.5 × 18.2 = 9.1, so nine whole ticks, and 9 / 18.2 = .4945055.
  run.SetTime(86399.5, 2026, 12, 31);
  RunGame(run, [&] {
    while (run.Elapsed() < 1.0) IdleWait(1.0f);
    texts.push_back(DateText());
    texts.push_back(TimeText());
    texts.push_back(NumberToText(SecondsSinceMidnight()));
  });
  EXPECT_EQ(texts, (std::vector<Text>{"01-01-2027", "00:00:00", " .4945055"}));
}

}  // namespace
