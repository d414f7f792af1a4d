// The command table: which procedure a command line runs and how its turn ends.
#pragma once

#include "console/console.h"

struct Command {
  enum class Test { kEquals, kBegins };
  Test test;
  const char* word;  // what the line must equal, or begin with
  void (*run)();
  bool volley;  // the enemy ships fire back after it
  bool repair;  // the turn ends with the repair step
};

// The first row that `line` (upper-cased and trimmed) matches, in the table's
// fixed order; nullptr for a line that is no command.
const Command* MatchCommand(const Text& line);
