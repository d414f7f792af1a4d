/*
 * MatchCommand takes a prepared command line and returns the matching row of the command table, or
 * nullptr when no row matches. The first test fixes which line picks which row. Some words must be
 * the whole line ("ABANDON SHIP" finds nothing). Others also take a longer word or arguments
 * ("TRANSPORT" finds "TR", "HELP ME" finds "HELP"). "M" and "T" need their blank and an argument.
 * The second test pins each row's volley and repair flags and three run pointers.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/dispatch.h"
#include "game/procedures.h"

namespace {

// Each case is checked on its own, and a nullptr row demands no match at all. This covers lines
// that only start like a word, such as "DOCKING", "LR" or "SC", as well as empty lines and
// lower-case ones.
TEST(Dispatch, WholeWordsPrefixesAndOrder) {
  struct Case {
    const char* line;
    const char* row;  // the word of the row that runs; nullptr: ignored
  } const kCases[] = {
      {"ABANDON", "ABANDON"},
      {"ABANDON SHIP", nullptr},
      {"CLOAK", "CL"},
      {"D", "D"},
      {"DOCK", "DOCK"},
      {"DOCKING", nullptr},
      {"?", "?"},
      {"HELP ME", "HELP"},
      {"HEL", nullptr},
      {"L", "L"},
      {"LONG", "LONG"},
      {"LR", nullptr},
      {"M 1 2", "M "},
      {"M", nullptr},
      {"MOVE", nullptr},
      {"T 1 2 3", "T "},
      {"T", nullptr},
      {"TO 1", nullptr},
      {"TR", "TR"},
      {"TRANSPORT", "TR"},
      {"P A 100", "P"},
      {"PHASERS", "P"},
      {"SE 500", "SE"},
      {"SHIELDS", "SH"},
      {"S", "S"},
      {"SC", nullptr},
      {"WARP 5", "WA"},
      {"W 5", "W"},
      {"RS", "RS"},
      {"FOO", "F"},
      {"QUIT", "QUIT"},
      {"Q", nullptr},
      {"QUIT NOW", nullptr},
      {"", nullptr},
      {"\r", nullptr},
      {"quit", nullptr},  // the loop upper-cases before it dispatches
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    const Command* command = MatchCommand(c.line);
    if (c.row == nullptr) {
      EXPECT_EQ(command, nullptr);
    } else {
      ASSERT_NE(command, nullptr);
      EXPECT_STREQ(command->word, c.row);
    }
  }
}

// Each of these twenty lines reaches a row of its own. The two sets collect the words of rows
// whose volley flag is set and of rows whose repair flag is clear, so a flag changed on any of
// them shows as a set mismatch.
TEST(Dispatch, VolleyAndRepairStepFollowTheRightCommands) {
  std::set<std::string> volley;
  std::set<std::string> noRepair;
  for (const char* line :
       {"ABANDON", "CL", "D",  "DOCK", "?",  "HELP", "L",  "LONG", "M 1", "T 1",
        "TR",      "P",  "SE", "SH",   "WA", "W",    "RS", "F",    "S",   "QUIT"}) {
    const Command* command = MatchCommand(line);
    ASSERT_NE(command, nullptr) << line;
    if (command->volley) volley.insert(command->word);
    if (!command->repair) noRepair.insert(command->word);
  }
  EXPECT_EQ(volley, (std::set<std::string>{"CL", "M ", "T ", "P", "SE", "SH"}));
  EXPECT_EQ(noRepair, (std::set<std::string>{"ABANDON", "WA"}));
  // The run pointers are compared with the procedures themselves, so these lines must dispatch
  // straight to them.
  EXPECT_EQ(MatchCommand("QUIT")->run, ENDGAME);
  EXPECT_EQ(MatchCommand("W 5")->run, SETWARP);
  EXPECT_EQ(MatchCommand("TR")->run, TRANSPORT);
}

}  // namespace
