// The warp factor, shields, cloak and shield-energy commands, typed at the
// command prompt: values, costs, caps, refusals and the reports.
#include <gtest/gtest.h>

#include <string>

#include "command_turn.h"

namespace {

// Background colour that every cell check in this file expects behind the text.
const float kBg = kColorSet.BACKGROUND;

// Each case types its keys into a fresh game and checks the resulting speed and drive. The drive
// follows the speed: 0 gives 0, below 1 gives 1, and 1 or more gives 2. So ".5" gives drive 1,
// while "1" and "10" give 2. An answer outside 0 to 10 asks the question again. An empty answer
// leaves speed and drive at 0, as in "W 11\r12\r\r".
TEST(SetWarp, LineOrQuestionSetsSpeedAndDrive) {
  // keys are typed as they stand, with "\r" ending each line; messages is the text of the message
  // area after the turn.
  const struct Case {
    const char* keys;
    float speed;
    float drive;
    const char* messages;
  } kCases[] = {
      {"W 5\r", 5, 2, "Command ?\n\n\n\n"},
      {"W10\r", 10, 2, "Command ?\n\n\n\n"},
      {"W 1\r", 1, 2, "Command ?\n\n\n\n"},
      {"W .5\r", 0.5f, 1, "Command ?\n\n\n\n"},
      // Only the last two characters count.
      {"W 9.5\r", 0.5f, 1, "Command ?\n\n\n\n"},
      {"W 7.25\r7.25\r", 7.25f, 2, "New warp setting (0-10) ? 7.25\nCommand ?\n\n\n"},
      {"W 100\r10\r", 10, 2, "New warp setting (0-10) ? 10\nCommand ?\n\n\n"},
      {"W 0\r0\r", 0, 0, "New warp setting (0-10) ? 0\nCommand ?\n\n\n"},
      {"W -5\r.5\r", 0.5f, 1, "New warp setting (0-10) ? .5\nCommand ?\n\n\n"},
      // -1 is out of range on the line and at the question alike.
      {"W -1\r-1\r4\r", 4, 2,
       "New warp setting (0-10) ? -1\nNew warp setting (0-10) ? 4\nCommand ?\n\n"},
      {"W 11\r12\r\r", 0, 0,
       "New warp setting (0-10) ? 12\nNew warp setting (0-10) ?\nCommand ?\n\n"},
      // Beyond a float's range the answer is out of range: no overflow error.
      {"W\r1E39\r3\r", 3, 2,
       "New warp setting (0-10) ? 1E39\nNew warp setting (0-10) ? 3\nCommand ?\n\n"},
  };
  // A new HeadlessFrontEnd per case keeps one case's screen and queued keys out of the next.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.keys);
    HeadlessFrontEnd fe;
    PlayTurns(fe, c.keys, nullptr);
    EXPECT_EQ(G.SPEED, c.speed);
    EXPECT_EQ(G.DRIVE, c.drive);
    EXPECT_EQ(MessageArea(fe), c.messages);
    // Setting the warp never costs energy, so the starting 20000 stays.
    EXPECT_EQ(G.ENERGY, 20000);
    EXPECT_TRUE(fe.Errors().empty());
  }
}

// The question prompt starts at column 1. "New warp setting (0-10) " is 24 characters long, so the
// echoed "? 12" begins at column 25. The re-asked question on row 22 is blue throughout. Because
// the empty answer left the drive at 0, the panel's row 17 reads NONE.
TEST(SetWarp, QuestionInRedThenInBlueAndTheStopOnThePanel) {
  HeadlessFrontEnd fe;
  PlayTurns(fe, "W\r12\r\r", nullptr);
  ExpectCells(fe, 21, 1, "New warp setting (0-10) ", kColorSet.RED, kBg);
  ExpectCells(fe, 21, 25, "? 12", kColorSet.BLUE, kBg);
  ExpectCells(fe, 22, 1, "New warp setting (0-10) ? ", kColorSet.BLUE, kBg);
  EXPECT_NE(fe.Row(17).find("DRIVE :  NONE"), std::string::npos) << fe.Row(17);
}

// Switching a device flips it between 1 (on) and 0 (off) at a cost of 100 energy. The switch goes
// through only with more than 100 energy: 101 leaves 1, but 100 is refused. The energy check comes
// before the damage check, so a damaged device (-1) with 0 energy reports NO ENERGY rather than
// the damage.
TEST(ShieldsAndCloak, SwitchCostAndRefusals) {
  const struct Case {
    const char* keys;
    // "CLOAK" is routed the same way as "CL", because only the first key picks the device.
    float device;  // SHIELDS for "SH", CLOAK for "CL"
    float energy;
    float deviceAfter;
    float energyAfter;
    const char* report;
  } kCases[] = {
      {"SH\r", 1, 150, 0, 50, ""},
      {"SH\r", 0, 20000, 1, 19900, ""},
      {"SH\r", 1, 100, 1, 0, "NO ENERGY"},
      {"SH\r", 1, 101, 0, 1, ""},  // 1 unit left is enough
      {"SH\r", 0, -30, 0, 0, "NO ENERGY"},
      {"SH\r", -1, 500, -1, 500, "Sulu reports, 'Shields are damaged, Captain.'"},
      {"SH\r", -1, 0, -1, 0, "NO ENERGY"},
      {"CL\r", 1, 20000, 0, 19900, ""},
      {"CLOAK\r", 0, 150, 1, 50, ""},
      {"CL\r", 0, 50, 0, 0, "NO ENERGY"},
      {"CL\r", -1, 500, -1, 500, "Sulu reports, 'Cloaking Device damaged, Captain.'"},
  };
  // The setup lambda captures nothing, so it reaches the case being run through this static, which
  // is set before each PlayTurns.
  static const Case* current = nullptr;
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.keys) + " " + std::to_string(c.device) + " " +
                 std::to_string(c.energy));
    current = &c;
    const bool shields = c.keys[0] == 'S';
    HeadlessFrontEnd fe;
    PlayTurns(fe, c.keys, [] {
      (current->keys[0] == 'S' ? G.SHIELDS : G.CLOAK) = current->device;
      G.ENERGY = current->energy;
    });
    EXPECT_EQ(shields ? G.SHIELDS : G.CLOAK, c.deviceAfter);
    // Both devices start at 1, so the device not named by the command must still read 1.
    EXPECT_EQ(shields ? G.CLOAK : G.SHIELDS, 1);  // the other device untouched
    EXPECT_EQ(G.ENERGY, c.energyAfter);
    EXPECT_EQ(G.ECLOAK, 0);
    // A report takes row 21 in red and pushes the prompt down to row 22. A silent switch leaves
    // the prompt on row 21.
    if (c.report[0] != '\0') {
      ExpectCells(fe, 21, 1, c.report, kColorSet.RED, kBg);
      EXPECT_EQ(TrimmedLine(fe.LastScreen(), 22), "Command ?");
    } else {
      EXPECT_EQ(TrimmedLine(fe.LastScreen(), 21), "Command ?");
    }
    EXPECT_TRUE(fe.Errors().empty());
  }
}

// A transfer to the shields moves the amount and charges 100 on top. For example, 500 from 600
// leaves 0. The shields hold at most 10000: asking 15000 with 16000 energy moves 10000 and leaves
// 16000 - 10000 - 100 = 5900. A drain refills energy only up to 20000 before the charge: -1000
// with 19500 moves 500, leaving 19500 + 500 - 100 = 19900.
TEST(ShieldEnergy, AmountsCapsAndReports) {
  const struct Case {
    const char* keys;
    float energy;
    float shieldEnergy;
    float energyAfter;
    float shieldEnergyAfter;
    const char* messages;
  } kCases[] = {
      {"SE500\r", 600, 0, 0, 500, "Sulu reports,'  500  energy units diverted to shields.'"},
      {"SE 500\r", 599, 0, 599, 0, ""},  // 1 short of the 100 it costs: not a word
      {"SE 600\r", 600, 0, 600, 0, ""},  // all the ship holds is not refused, nor moved
      {"SENERGY 500\r", 600, 0, 600, 0, ""},
      {"SE 0\r", 600, 0, 600, 0, ""},
      {"SE 0\r", 21000, 5000, 21000, 5000, ""},
      {"SE 15000\r", 16000, 0, 5900, 10000,
       "Sulu reports,'  10000  energy units diverted to shields.'"},
      // The cap cuts what lies above it and raises nothing below it.
      {"SE 10001\r", 20000, 0, 9900, 10000,
       "Sulu reports,'  10000  energy units diverted to shields.'"},
      {"SE 9999.5\r", 20000, 0, 9900.5f, 9999.5f,
       "Sulu reports,'  9999.5  energy units diverted to shields.'"},
      {"SE 15000\r", 12000, 0, 12000, 0,
       "Scotty says, 'But Captain, we need a wee bit more energy to do that !'"},
      {"SE -3000\r", 10000, 2000, 11900, 0, "Sulu reports, 'All energy drained from shields.'"},
      {"SE -1\r", 10000, 0, 9900, 0, "Sulu reports, 'All energy drained from shields.'"},
      // Exactly what the shields hold empties them.
      {"SE -1000\r", 5000, 1000, 5900, 0, "Sulu reports, 'All energy drained from shields.'"},
      // Emptying the shields is not capped.
      {"SE -9000\r", 15000, 8000, 22900, 0, "Sulu reports, 'All energy drained from shields.'"},
      {"SE -1000\r", 19500, 5000, 19900, 4500,
       "Sulu reports, '  500  energy units drained from shields.'"},
      {"SE -501\r", 19500, 5000, 19900, 4500,
       "Sulu reports, '  500  energy units drained from shields.'"},
      {"SE -499.5\r", 19500, 5000, 19899.5f, 4500.5f,
       "Sulu reports, '  499.5  energy units drained from shields.'"},
      {"SE -1000\r", 20000, 5000, 20000, 5000, ""},
      {"SE -100\r", 21000, 5000, 19900, 6000,
       "Sulu reports,'  1000  energy units diverted to shields.'"},
      {"SE -50\r", 0, 5000, -50, 4950, "Sulu reports, '  50  energy units drained from shields.'"},
      {"SE\r300\r", 5000, 1000, 4600, 1300,
       "Chekov asks, 'By how much to we change the shield energy ? 300\n"
       "Sulu reports,'  300  energy units diverted to shields.'"},
      {"SE\r\r", 5000, 1000, 5000, 1000,
       "Chekov asks, 'By how much to we change the shield energy ?"},
      // Amounts beyond a float's range raise no overflow error: more than the
      // ship holds is refused, a drain of that much empties the shields.
      {"SE 1E39\r", 5000, 1000, 5000, 1000,
       "Scotty says, 'But Captain, we need a wee bit more energy to do that !'"},
      {"SE -1E39\r", 5000, 1000, 5900, 0, "Sulu reports, 'All energy drained from shields.'"},
      {"SE - 1E39\r", 5000, 1000, 5900, 0, "Sulu reports, 'All energy drained from shields.'"},
      {"SE\r1234567890123456789012345678901234567890\r", 5000, 1000, 5000, 1000,
       "Chekov asks, 'By how much to we change the shield energy ? 123456789012345678901\n"
       "2345678901234567890\n"
       "Scotty says, 'But Captain, we need a wee bit more energy to do that !'"},
  };
  // Same static hand-off as above, because the setup lambda captures nothing.
  static const Case* current = nullptr;
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.keys) + " " + std::to_string(c.energy) + " " +
                 std::to_string(c.shieldEnergy));
    current = &c;
    HeadlessFrontEnd fe;
    PlayTurns(fe, c.keys, [] {
      G.ENERGY = current->energy;
      G.SHENERGY = current->shieldEnergy;
    });
    EXPECT_EQ(G.ENERGY, c.energyAfter);
    EXPECT_EQ(G.SHENERGY, c.shieldEnergyAfter);
    std::string messages;
    // The check gathers rows from 21 down to the "Command ?" prompt, joined by newlines. Only rows
    // 21 to 24 can be read, so a fifth row without the prompt counts as a failure.
    for (int row = 21; TrimmedLine(fe.LastScreen(), row) != "Command ?"; ++row) {
      if (row > 24) {
        ADD_FAILURE() << "no prompt after the command";
        break;
      }
      messages += (messages.empty() ? "" : "\n") + TrimmedLine(fe.LastScreen(), row);
    }
    EXPECT_EQ(messages, c.messages);
    EXPECT_TRUE(fe.Errors().empty());
  }
}

// Damaged shields refuse before anything is charged. The typed line stays in G.C, and energy and
// shield energy keep their starting 20000 and 10000.
TEST(ShieldEnergy, DamagedShieldsRefuseAndKeepTheLine) {
  HeadlessFrontEnd fe;
  PlayTurns(fe, "SE 500\r", [] { G.SHIELDS = -1; });
  EXPECT_EQ(G.C, "SE 500");
  EXPECT_EQ(G.ENERGY, 20000);
  EXPECT_EQ(G.SHENERGY, 10000);
  ExpectCells(fe, 21, 1, "Sulu reports, 'Shields are damaged, Captain.'", kColorSet.RED, kBg);
}

// Reaching the amount through the question leaves G.C empty. At 9900 the shields take only 100 of
// the 200 asked. Energy then falls by 200: the 100 moved plus the 100 charge.
TEST(ShieldEnergy, QuestionAndReportInRed) {
  HeadlessFrontEnd fe;
  PlayTurns(fe, "SE\r200\r", [] { G.SHENERGY = 9900; });
  EXPECT_EQ(G.C, "");
  EXPECT_EQ(G.SHENERGY, 10000);  // capped at what the shields hold
  EXPECT_EQ(G.ENERGY, 19800);
  ExpectCells(fe, 21, 1, "Chekov asks, 'By how much to we change the shield energy ? 200",
              kColorSet.RED, kBg);
  ExpectCells(fe, 22, 1, "Sulu reports,'  100  energy units diverted", kColorSet.RED, kBg);
}

// Text that is empty or does not read as a number passes. Only a value beyond a float's largest
// finite value fails. A "D" exponent is judged like "E", and a 40-digit integer fails as well.
TEST(NumberFitsFloat, TellsTheNumbersThatWouldOverflow) {
  const struct {
    const char* text;
    bool fits;
  } kCases[] = {
      {"", true},
      {"NERGY 500", true},
      {"3.4028234E38", true},
      {"1E-60", true},
      {"-3 4E37", true},
      {"3.5E38", false},
      {"-1D39", false},
      {"1234567890123456789012345678901234567890", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(NumberFitsFloat(c.text), c.fits);
  }
}

}  // namespace
