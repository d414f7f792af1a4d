// Docking and undocking beside a star base, the refusal away from one, and
// the wait command's stardate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_turn.h"
#include "game/tables.h"
#include "seeded_draws.h"

namespace {

const float kBg = kColorSet.BACKGROUND;
const char kNotAtBase[] = "Sulu reports, 'We are not at a Star Base, Captian.'";

TEST(Dock, DocksAndUndocksBesideABase) {
  const struct Case {
    const char* name;
    const char* keys;
    void (*setUp)();
    float condition;
    const char* ship;
  } kCases[] = {
      {"base diagonally next to the ship", "D\r", [] { G.SEC(3, 1) = "B"; }, -1, kEnterprise.name},
      {"base beside the ship", "DOCK\r", [] { G.SEC(5, 2) = "B"; }, -1, kEnterprise.name},
      {"ship in column 1, base in row 9", "D\r",
       [] {
         G.EX = 1;
         G.EY = 8;
         G.SEC(1, 9) = "B";
       },
       -1, kEnterprise.name},
      {"ship in row 9, base in column 9", "D\r",
       [] {
         G.EX = 8;
         G.EY = 9;
         G.SEC(9, 9) = "B";
       },
       -1, kEnterprise.name},
      // A refill lowers what lies above the class figure.
      {"replacement ship", "D\r",
       [] {
         G.SEC(3, 3) = "B";
         G.SHIP = kQuahog.name;
         G.ENERGY = 30000;
       },
       -1, kQuahog.name},
      {"undocking refills too", "D\r",
       [] {
         G.SEC(3, 3) = "B";
         G.CONDITION = -1;
         G.ENERGY = 5;
         G.TORPEDOES = 0;
         G.SHENERGY = 0;
       },
       1, kEnterprise.name},
      {"enemies present: docked, then undocked again", "D\rD\r",
       [] {
         G.SEC(4, 3) = "B";
         G.CONDITION = 3;
         G.ENEMY = 1;
         G.ENERGY = 5;
       },
       3, kEnterprise.name},
  };
  static const Case* current = nullptr;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    current = &c;
    HeadlessFrontEnd fe;
    PlayTurns(fe, c.keys, [] {
      G.TDOWN = 1;
      G.ENERGY = 100;
      G.TORPEDOES = 3;
      G.SHENERGY = 200;
      current->setUp();
    });
    const ShipClass& ship = c.ship == kEnterprise.name ? kEnterprise : kQuahog;
    EXPECT_EQ(G.CONDITION, c.condition);
    EXPECT_EQ(G.ENERGY, ship.energy);
    EXPECT_EQ(G.TORPEDOES, ship.torpedoes);
    EXPECT_EQ(G.SHENERGY, ship.shieldEnergy);
    EXPECT_EQ(G.TDOWN, 0);
    EXPECT_EQ(G.SDATE, 5123);
    EXPECT_EQ(TrimmedLine(fe.LastScreen(), 21).substr(0, 9), "Command ?");
    EXPECT_EQ(fe.Row(16).find("DOCKED") != std::string::npos, c.condition < 0) << fe.Row(16);
    EXPECT_TRUE(fe.Errors().empty());
  }
}

TEST(Dock, RefusedAwayFromABase) {
  const struct Case {
    const char* name;
    void (*setUp)();
    float condition;
  } kCases[] = {
      {"base two sectors away", [] { G.SEC(6, 2) = "B"; }, 1},
      {"no base while docked", [] { G.CONDITION = -1; }, -1},
      {"bases only beyond the quadrant's edges, lower right",
       [] {
         G.EX = 9;
         G.EY = 9;
         G.SEC(10, 9) = "B";
         G.SEC(9, 10) = "B";
         G.SEC(10, 10) = "B";
         G.SEC(7, 9) = "B";
       },
       1},
      {"bases only beyond the quadrant's edges, upper left",
       [] {
         G.EX = 1;
         G.EY = 1;
         G.SEC(0, 1) = "B";
         G.SEC(1, 0) = "B";
         G.SEC(0, 0) = "B";
       },
       1},
  };
  static const Case* current = nullptr;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    current = &c;
    HeadlessFrontEnd fe;
    PlayTurns(fe, "D\r", [] {
      G.TDOWN = 1;
      G.ENERGY = 100;
      current->setUp();
    });
    EXPECT_EQ(G.CONDITION, c.condition);
    EXPECT_EQ(G.TDOWN, 0);  // the landing party is called back all the same
    // Docked, the redraw at the end of the turn refills all the same.
    EXPECT_EQ(G.ENERGY, c.condition > 0 ? 100 : 20000);
    ExpectCells(fe, 21, 1, kNotAtBase, kColorSet.RED, kBg);
    ExpectCells(fe, 22, 1, "Command ? ", kColorSet.BLUE, kBg);
    EXPECT_TRUE(fe.Errors().empty());
  }
}

// The wait run by itself, so that its own setting of ODATE shows.
float gStartDate = 5123;

void RunWait() {
  SetUpShip();
  SetTextWindow(21, 24);
  G.SDATE = gStartDate;
  G.ODATE = 1;
  SWAIT();
}

TEST(Wait, TimeTypedAdvancesTheStardate) {
  const struct Case {
    const char* answer;
    float startDate;
    float date;
    float odate;
    bool refused;
  } kCases[] = {
      {"2.5", 5123, 5125.5f, 5123, false},
      {".25", 5123, 5123.25f, 5123, false},
      {"0", 5123, 5123, 1, false},
      {"-3", 5123, 5123, 1, false},
      {"", 5123, 5123, 1, false},
      {"3E38", 5123, 3E38f, 5123, false},
      // Fault: refused like a wait too long. Negative, it changes nothing.
      {"-1E39", 5123, 5123, 1, false},
      {"-1234567890123456789012345678901234567890", 5123, 5123, 1, false},
      // Waits that would leave the stardate infinite are refused.
      {"1E39", 5123, 5123, 1, true},
      {"1234567890123456789012345678901234567890", 5123, 5123, 1, true},
      {"3E38", 3E38f, 3E38f, 1, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.answer);
    gStartDate = c.startDate;
    HeadlessFrontEnd fe;
    fe.Type(std::string(c.answer) + "\r");
    RunGame(fe, &RunWait);
    EXPECT_EQ(G.SDATE, c.date);
    EXPECT_EQ(G.ODATE, c.odate);
    ExpectCells(fe, 21, 1, "How long to wait ? " + std::string(c.answer), kColorSet.RED, kBg);
    // The report follows the answer, which may have taken two rows.
    const int row = 22 + static_cast<int>((19 + std::string(c.answer).size()) / 80);
    if (c.refused) {
      ExpectCells(fe, row, 1, "Sulu reports, 'We cannot wait that long, Captain.'", kColorSet.RED,
                  kBg);
    } else {
      EXPECT_EQ(TrimmedLine(fe.LastScreen(), row), "");
    }
    EXPECT_TRUE(fe.Errors().empty());
  }
}

// "WARP 5" is a wait: the 5 is not read, the time is asked.
TEST(Wait, AtThePromptAsksWhateverFollows) {
  HeadlessFrontEnd fe;
  PlayTurns(fe, "WARP 5\r1\r", nullptr);
  EXPECT_EQ(G.SPEED, 7);
  EXPECT_EQ(G.SDATE, 5124);
  EXPECT_EQ(G.ODATE, 5123);
  EXPECT_EQ(TrimmedLine(fe.LastScreen(), 21), "How long to wait ? 1");
  EXPECT_TRUE(fe.Errors().empty());
}

// The time waited goes to the repairs, then the enemy fires: the damage of
// the volley keeps its whole repair time.
TEST(Wait, RepairsThenTheVolley) {
  constexpr double kSeed = 1;
  // The volley's draws: the cloak's, the computer's test, its repair time.
  const std::vector<float> draws = DrawsAfterSeed(kSeed, 3);
  ASSERT_GT(draws[1], 0);  // lowered shields: any draw above 0 damages the computer
  ASSERT_GT(draws[2], 0);
  HeadlessFrontEnd fe;
  PlayTurns(fe, "WA\r1\r", [] {
    G.SEC(5, 2) = "K";
    G.STRENGTH(5, 2) = 200;  // a hit of 100 at one sector: under 0.1 stardates of repair
    G.ENEMY = 1;
    G.KLINGS = 1;
    G.CONDITION = 3;
    G.SHIELDS = 0;
    G.PHASORS = 0;
    G.DLEN(3) = 0.5f;
    SeedRandom(kSeed);
  });
  EXPECT_EQ(G.SDATE, 5124);
  EXPECT_EQ(G.PHASORS, 1);
  EXPECT_EQ(G.DLEN(3), 0);
  EXPECT_EQ(G.COMPUTER, 0);
  EXPECT_EQ(G.DLEN(6), draws[2] * (100.0f / 1000));
  EXPECT_TRUE(fe.Errors().empty());
}

}  // namespace
