// The repair step: the time a turn took completes or counts down the repairs,
// twenty times faster docked; the crystals run out or are replaced.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "display_check.h"
#include "game_fixture.h"

namespace {

using Devices = std::array<float, 9>;  // DLEN entries 1 to 8; entry 0 unused

// A damaged ship, `elapsed` stardates into the turn, docked or not.
struct Turn {
  float condition = 1;
  float elapsed = 0;
  Devices dlen{};
  float torpedoes = -12;  // damaged tubes
};

const Turn* gTurn = nullptr;

void Damage(const Turn& turn) {
  G.CONDITION = turn.condition;
  G.ENEMY = 0;
  G.ODATE = G.SDATE - turn.elapsed;
  for (int n = 1; n <= 8; ++n) G.DLEN(static_cast<float>(n)) = turn.dlen[static_cast<size_t>(n)];
  G.SHIELDS = 0;  // lowered when the damage came
  G.PHASORS = 0;
  G.TORPEDOES = turn.torpedoes;
  G.CLOAK = -1;
  G.COMPUTER = 0;
  G.LIFE = 0;
  G.CRYSTALS = 0;
  G.ENERGY = 12345;
  G.SHENERGY = 4321;
}

HeadlessFrontEnd RunRepairs(const Turn& turn) {
  gTurn = &turn;
  HeadlessFrontEnd fe;
  RunGame(fe, [] {
    SetUpShip();
    SetTextWindow(21, 24);
    SetTimerHandler(1000, [] {});
    Damage(*gTurn);
    REPAIRS();
  });
  EXPECT_TRUE(fe.Errors().empty());
  return fe;
}

std::vector<std::string> Reports(const HeadlessFrontEnd& fe) {
  std::vector<std::string> lines;
  for (int row = 21; row <= 24; ++row) {
    const std::string line = TrimmedLine(fe.LastScreen(), row);
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

TEST(Repairs, UndockedCompletesWhatTheTurnUsedUpAndCountsDownTheRest) {
  // Half a stardate passed: the shields' 0.3 and the tubes' exact 0.5 are done,
  // the computer's 2 drops to 1.5, and the crystals' 0.25 runs out.
  HeadlessFrontEnd fe =
      RunRepairs({.condition = 1, .elapsed = 0.5f, .dlen = {0, 0, 0.3f, 0, 0.5f, 0, 2, 0, 0.25f}});
  EXPECT_EQ(Reports(fe), (std::vector<std::string>{
                             "Scotty reports, 'Captain, the shields are operational.",
                             "Spock reports, 'Captain, the photon torpedoes are operational.",
                             "Scotty reports, 'Captain, the dilithium crystals are expended.",
                         }));
  ExpectCells(fe, 21, 1, "Scotty", kColorSet.RED, kColorSet.BACKGROUND);
  EXPECT_EQ(G.DLEN(2), 0);
  EXPECT_EQ(G.DLEN(4), 0);
  EXPECT_EQ(G.DLEN(6), 1.5f);
  EXPECT_EQ(G.DLEN(8), 0);
  EXPECT_EQ(G.TORPEDOES, 12);
  EXPECT_EQ(G.COMPUTER, 0);
  // Expended crystals leave the ship without energy and with its shields down,
  // though they came back up a moment before.
  EXPECT_EQ(G.SHIELDS, 0);
  EXPECT_EQ(G.ENERGY, 0);
  EXPECT_EQ(G.SHENERGY, 4321);
  EXPECT_EQ(G.CRYSTALS, 0);
  // The closing redraw shows the ship as it now stands.
  EXPECT_NE(TrimmedLine(fe.LastScreen(), 18).find("TORPEDOES :  12"), std::string::npos);
}

TEST(Repairs, DockedRepairsTwentyTimesFasterAndReplacesTheCrystals) {
  // Docked, half a stardate completes repairs of less than 10 stardates.
  HeadlessFrontEnd fe =
      RunRepairs({.condition = -1, .elapsed = 0.5f, .dlen = {0, 0, 9.9f, 9.75f, 0, 11, 0, 10, 4}});
  EXPECT_EQ(Reports(fe), (std::vector<std::string>{
                             "Scotty reports, 'Captain, the shields are operational.",
                             "Chekov reports, 'Captain, the phasors are operational.",
                             "Scotty reports, 'Captain, the dilithium crystals have been replaced.",
                         }));
  EXPECT_EQ(G.DLEN(3), 0);
  EXPECT_EQ(G.DLEN(5), 10.5f);  // counted down by the time itself, not twenty times it
  // Exactly 20 times the turn is not done yet: 19 times it remains for later.
  EXPECT_EQ(G.DLEN(7), 9.5f);
  EXPECT_EQ(G.DLEN(8), 0);
  EXPECT_EQ(G.SHIELDS, 1);  // raised, though lowered when damaged
  EXPECT_EQ(G.PHASORS, 1);
  EXPECT_EQ(G.LIFE, 0);
  EXPECT_EQ(G.CLOAK, -1);
  EXPECT_EQ(G.CRYSTALS, 1);
  EXPECT_EQ(G.ENERGY, 20000);  // the base's refill at the redraw
}

TEST(Repairs, WarpEnginesComputerAndLifeSupportComplete) {
  HeadlessFrontEnd fe =
      RunRepairs({.condition = 1, .elapsed = 0.5f, .dlen = {0, 0.1f, 0, 0, 0, 0, 0.2f, 0.3f, 0}});
  EXPECT_EQ(Reports(fe),
            (std::vector<std::string>{
                "Scotty reports, 'Captain, the warp engines are operational.",
                "Spock reports, 'Captain, the ship's computers are operational.",
                "Engineering reports, 'Captain, the life support systems are operational.",
            }));
  EXPECT_EQ(G.DLEN(1), 0);
  EXPECT_EQ(G.COMPUTER, 1);
  EXPECT_EQ(G.LIFE, 1);
}

// Tubes refilled at a base before their repair was done keep their count.
TEST(Repairs, TubesRefilledBeforeTheirRepairKeepTheirCount) {
  HeadlessFrontEnd fe = RunRepairs(
      {.condition = 1, .elapsed = 0.5f, .dlen = {0, 0, 0, 0, 0.3f, 0, 0, 0, 0}, .torpedoes = 20});
  EXPECT_EQ(Reports(fe), (std::vector<std::string>{
                             "Spock reports, 'Captain, the photon torpedoes are operational.",
                         }));
  EXPECT_EQ(G.TORPEDOES, 20);
}

TEST(Repairs, TurnWithoutTimeRepairsNothingButRedraws) {
  HeadlessFrontEnd fe =
      RunRepairs({.condition = -1, .elapsed = 0, .dlen = {0, 1, 1, 1, 1, 1, 1, 1, 1}});
  EXPECT_TRUE(Reports(fe).empty());
  for (float n = 1; n <= 8; n++) EXPECT_EQ(G.DLEN(n), 1) << n;
  EXPECT_NE(TrimmedLine(fe.LastScreen(), 16).find("DOCKED"), std::string::npos);
}

// Fault pinned: a repair time that a turn uses up exactly, also after earlier
// turns counted it down, must complete instead of leaving the device broken.
TEST(Repairs, RepairTimeUsedUpExactlyOverSeveralTurnsCompletes) {
  static std::vector<std::vector<float>> repairTimes;
  static std::vector<float> cloakStates;
  repairTimes.clear();
  cloakStates.clear();
  HeadlessFrontEnd fe;
  RunGame(fe, [] {
    SetUpShip();
    SetTextWindow(21, 24);
    SetTimerHandler(1000, [] {});
    Damage({.condition = 1, .elapsed = 0, .dlen = {0, 0, 0, 0, 0, 0.75f, 1, 0, 1}});
    for (int turn = 0; turn < 3; ++turn) {
      G.ODATE = G.SDATE;
      G.SDATE = G.SDATE + 0.25f;
      REPAIRS();
      repairTimes.push_back({G.DLEN(5), G.DLEN(6)});
      cloakStates.push_back(G.CLOAK);
    }
  });
  EXPECT_TRUE(fe.Errors().empty());
  EXPECT_EQ(repairTimes,
            (std::vector<std::vector<float>>{{0.5f, 0.75f}, {0.25f, 0.5f}, {0, 0.25f}}));
  EXPECT_EQ(cloakStates, (std::vector<float>{-1, -1, 1}));
  EXPECT_EQ(TrimmedLine(fe.LastScreen(), 21),
            "Scotty reports, 'Captain, that cloaking contraption is operational.");
  EXPECT_EQ(G.COMPUTER, 0);
  EXPECT_EQ(G.DLEN(8), 0.25f);  // the crystals' time counts down like the others'
}

// The clock jumps once the warp engines' repair is done, so the tick falls
// due at the console's next look at it, inside the step.
class TickInsideTheStep final : public RelayFrontEnd {
 public:
  using RelayFrontEnd::RelayFrontEnd;
  double Monotonic() override {
    return RelayFrontEnd::Monotonic() + (G.DLEN(1) == 0 ? 5000.0 : 0.0);
  }
};

// A volley that a tick fires during the step adds a repair time that the
// step's time then counts down, but not below 0.
TEST(Repairs, TimeAddedDuringTheStepCountsDownToNoLessThanNought) {
  // The console looks at the clock only every so many steps: the step is run
  // after 0, 1, 2, ... steps until one look falls between the warp engines'
  // repair and life support's, which comes before the countdown.
  static int lead;
  static bool inStep;
  static float added;
  for (lead = 0; lead < 200; ++lead) {
    HeadlessFrontEnd fe;
    TickInsideTheStep relay(fe);
    RunGame(relay, [] {
      SetUpShip();
      SetTextWindow(21, 24);
      Damage({.condition = 1, .elapsed = 1, .dlen = {0, 0.5f, 0, 0, 0, 0, 0, 0.5f, 0}});
      G.SEC(5, 2) = "K";
      G.STRENGTH(5, 2) = 200;  // a hit of 100 beside the ship, shields down
      inStep = false;
      SetTimerHandler(1000, [] {
        inStep = G.DLEN(1) == 0 && G.LIFE == 0;
        const float before = G.DLEN(6);
        KATTACKS();
        added = G.DLEN(6) - before;
      });
      EnableTimerEvent();
      for (int i = 0; i < lead; ++i) PollEvents();
      REPAIRS();
    });
    if (!inStep) continue;
    EXPECT_TRUE(fe.Errors().empty());
    EXPECT_GT(added, 0);
    EXPECT_LT(added, 1);
    EXPECT_EQ(G.COMPUTER, 0);
    EXPECT_EQ(G.DLEN(6), 0);
    return;
  }
  FAIL() << "no tick came inside the step";
}

}  // namespace
