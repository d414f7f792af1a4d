// Abandoning ship: the replacement ship at the first charted base, the
// lifeboats when no base is left, the two refusals, and the tick each leaves.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "console/console.h"
#include "console/headless.h"
#include "display_check.h"
#include "game/procedures.h"
#include "game/state.h"
#include "game/tables.h"
#include "game_fixture.h"

namespace {

const float kBg = kColorSet.BACKGROUND;
const char kCry[] = "ABANDON SHIP ! ABANDON SHIP ! ALL HANDS, ABANDON SHIP !";

void (*gChange)() = nullptr;
const char* gBaseCode = "0B0";
int gTicks = 0;

// The Enterprise undocked in quadrant (3, 5) with a damaged phasor bank; two
// bases left, charted at (3, 1) and (2, 7). The tick is off when the command
// begins, so a tick afterwards shows that the command switched it on.
void AbandonShip() {
  SetUpShip();
  SetTextWindow(21, 24);
  SetTimerHandler(1, [] { ++gTicks; });
  DisableTimerEvent();
  gTicks = 0;
  G.ENERGY = 1234;
  G.TORPEDOES = -3;
  G.SHENERGY = 77;
  G.PHASORS = 0;
  G.DLEN(3) = 2.5f;
  G.BASES = 2;
  for (float x = 1; x <= 9; x++) {
    for (float y = 1; y <= 9; y++) G.HGAL(x, y) = "000";
  }
  G.GAL(3, 1) = "-B-";
  G.HGAL(3, 1) = gBaseCode;
  G.GAL(2, 7) = "-B-";
  G.HGAL(2, 7) = gBaseCode;
  if (gChange != nullptr) gChange();
  SeedRandom(1);
  ABANDON();
  // Three idle seconds after the command.
  const float start = SecondsSinceMidnight();
  while (SecondsSinceMidnight() < start + 3.0f) IdleWait(0.5f);
}

const char kStoryEnd[] = "the U.S.S. Quahog.";

// Presses F1 once, when asked to, while the replacement story stands on the
// screen: during the pause that follows it.
class F1DuringTheStory final : public RelayFrontEnd {
 public:
  F1DuringTheStory(FrontEnd& inner, bool press) : RelayFrontEnd(inner), press_(press) {}
  std::optional<Input> NextInput() override {
    if (press_ && TrimmedLine(CurrentScreen(), 5) == kStoryEnd) {
      press_ = false;
      return Input{Input::Kind::Key, Text{'\0', static_cast<char>(kScanF1)}};
    }
    return RelayFrontEnd::NextInput();
  }

 private:
  bool press_;
};

struct Abandoned {
  explicit Abandoned(void (*change)(), const char* baseCode = "0B0", bool f1DuringStory = false)
      : recording(fe), story(recording, f1DuringStory) {
    gChange = change;
    gBaseCode = baseCode;
    fe.Type("y\r");  // another game, should the score sheet ask
    RunGame(story, &AbandonShip);
    EXPECT_TRUE(fe.Errors().empty());
  }
  std::string Row(int row) const { return TrimmedLine(fe.LastScreen(), row); }
  // Whether some screen shown on the way had `line` on a row.
  bool Shown(const std::string& line) const {
    for (const Screen& screen : recording.Screens()) {
      for (int row = 1; row <= 25; ++row) {
        if (TrimmedLine(screen, row) == line) return true;
      }
    }
    return false;
  }
  HeadlessFrontEnd fe;
  RecordingFrontEnd recording;
  F1DuringTheStory story;
};

void ExpectShipKept(float energy = 1234) {
  EXPECT_EQ(G.SX, 3);
  EXPECT_EQ(G.SY, 5);
  EXPECT_EQ(G.EX, 4);
  EXPECT_EQ(G.EY, 2);
  EXPECT_EQ(G.ENERGY, energy);
}

// The first base in column order takes the crew in, however far; the new
// ship carries the old one's damage and the stardate on.
TEST(Abandon, ReplacementShipAtTheFirstChartedBase) {
  const struct Case {
    const char* name;
    const char* baseCode;
    float condition;
    void (*change)();
    bool f1DuringStory;
    float x, y;  // the quadrant reached
  } kCases[] = {
      {"docked beside the base", "0B0", -1, nullptr, false, 2, 7},
      {"enemies at the base", "2B0", 3, nullptr, false, 2, 7},
      {"only base in the last quadrant", "0B0", -1,
       [] {
         G.GAL(3, 1) = "---";
         G.GAL(2, 7) = "---";
         G.GAL(9, 9) = "-B-";
         G.HGAL(9, 9) = "0B0";
       },
       false, 9, 9},
      // Fault pinned: the chart is read after the story's pause, so a base
      // lost during it (here by the F1 handler, as by a tick) is not chosen.
      {"first base lost during the pause", "0B0", -1,
       [] {
         SetKeyHandler(kKeyF1, [] {
           G.BASES = G.BASES - 1;
           G.HGAL(2, 7) = "000";
           G.GAL(2, 7) = "000";
           G.CGAL(2, 7) = 0;
         });
         EnableKeyEvent(kKeyF1);
       },
       true, 3, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Abandoned run(c.change, c.baseCode, c.f1DuringStory);
    EXPECT_EQ(run.fe.Tones(), 2);
    EXPECT_TRUE(run.Shown(kCry));
    EXPECT_EQ(G.SHIP, "U.S.S. QUAHOG");
    EXPECT_EQ(G.SX, c.x);
    EXPECT_EQ(G.SY, c.y);
    EXPECT_GE(G.EX, 1);
    EXPECT_LE(G.EX, 8);
    EXPECT_GE(G.EY, 1);
    EXPECT_LE(G.EY, 8);
    EXPECT_EQ(G.CONDITION, c.condition);
    EXPECT_EQ(G.ENERGY, 10000);
    EXPECT_EQ(G.TORPEDOES, 10);
    EXPECT_EQ(G.SHENERGY, 5000);
    EXPECT_EQ(G.PHASORS, 0);
    EXPECT_EQ(G.DLEN(3), 2.5f);
    EXPECT_EQ(G.SDATE, 5123);
    EXPECT_EQ(G.ENDOFGAME, 0);
    EXPECT_GT(gTicks, 0);

    const int row = static_cast<int>(G.EY) + 3;
    const int column = 47 + 3 * static_cast<int>(G.EX);
    ExpectCells(run.fe, row, column, "Q", kColorSet.FBLUE, kBg);
    EXPECT_EQ(G.SEC(G.EX, G.EY), "Q");
    ExpectCells(run.fe, 14, 1, "Ship Status , U.S.S. QUAHOG", kColorSet.BLUE, kBg);
    ExpectCells(run.fe, 16, 10, " 10000 ", kColorSet.BLACK, kBg);
    ExpectCells(run.fe, 18, 41, " 5000 ", kColorSet.BLACK, kBg);
    ExpectCells(run.fe, 18, 67, " 10 ", kColorSet.BLACK, kBg);
    ExpectCells(run.fe, 19, 35, "UP      100  %", kColorSet.RED, kBg);
  }
}

// The lifeboats end the game, and the score sheet charges the abandonment.
TEST(Abandon, LifeboatsWhenNoBaseIsLeft) {
  const struct Case {
    const char* name;
    void (*change)();
    bool story;  // the replacement ship was given before the base search
  } kCases[] = {
      {"Enterprise", [] { G.BASES = 0; }, false},
      {"replacement ship",
       [] {
         G.BASES = 0;
         G.SHIP = "U.S.S. QUAHOG";
       },
       false},
      // Fault: with bases counted but none charted the crew was placed outside
      // the galaxy.
      {"bases counted, none charted",
       [] {
         G.GAL(3, 1) = "000";
         G.GAL(2, 7) = "---";
       },
       true},
      {"count below 0, none charted",
       [] {
         G.BASES = -1;
         G.GAL(3, 1) = "---";
         G.GAL(2, 7) = "---";
       },
       true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Abandoned run(c.change);
    EXPECT_EQ(run.fe.Tones(), 2);
    EXPECT_TRUE(run.Shown(kCry));
    EXPECT_EQ(run.Shown(kStoryEnd), c.story);
    EXPECT_TRUE(run.Shown("equated with cowardice."));
    EXPECT_TRUE(run.Shown("For abandoning the Enterprise : -5000"));
    EXPECT_EQ(G.SHIP, "U.S.S. QUAHOG");
    EXPECT_EQ(G.ENDOFGAME, 1);
    EXPECT_EQ(gTicks, 0);
    ExpectShipKept(c.story ? 10000 : 1234);
  }
}

TEST(Abandon, Refusals) {
  const struct Case {
    const char* name;
    void (*change)();
    int tones;
    const char* lines[3];
  } kCases[] = {
      {"docked",
       [] { G.CONDITION = -1; },
       0,
       {"McKoy exclaims, 'Are you having those memory lapses again, Captain ?'", "", ""}},
      {"second abandon",
       [] { G.SHIP = "U.S.S. QUAHOG"; },
       2,
       {kCry, "Spock says, 'Star Fleet will execute us if we abandon again, Captain.'",
        "  'I think I would rather disobey this order.'"}},
      // The refusal comes before any search of the chart: no lifeboats.
      {"second abandon, bases counted, none charted",
       [] {
         G.SHIP = "U.S.S. QUAHOG";
         G.GAL(3, 1) = "---";
         G.GAL(2, 7) = "---";
       },
       2,
       {kCry, "Spock says, 'Star Fleet will execute us if we abandon again, Captain.'",
        "  'I think I would rather disobey this order.'"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Abandoned run(c.change);
    EXPECT_EQ(run.fe.Tones(), c.tones);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(run.Row(21 + i), c.lines[i]);
    ExpectCells(run.fe, 21, 1, c.lines[0], kColorSet.RED, kBg);
    ExpectCells(run.fe, 22, 1, c.lines[1], kColorSet.RED, kBg);
    EXPECT_GT(gTicks, 0);
    EXPECT_EQ(G.ENDOFGAME, 0);
    ExpectShipKept();
  }
}

}  // namespace
