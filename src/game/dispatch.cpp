#include "game/dispatch.h"

#include <iterator>
#include <string_view>

#include "game/procedures.h"

namespace {

// The wait lets time pass: the repair step credits it before the enemy fires.
void WaitTurn() {
  SWAIT();
  REPAIRS();
  KATTACKS();
}

// The scan took the whole screen; the main screen is drawn anew.
void ScanTurn() {
  SSCAN();
  SetTextWindow(1, 24);
  ClearScreen();
  MAKEDISPLAY();
}

using enum Command::Test;

// The first match wins: a line beginning "WA" waits, whatever follows.
// clang-format off
constexpr Command kCommands[] = {
    //  test     word       run           volley repair
    {kEquals, "ABANDON", ABANDON,      false, false},
    {kBegins, "CL",      CHNGCLOAK,    true,  true},
    {kEquals, "D",       DOCK,         false, true},
    {kEquals, "DOCK",    DOCK,         false, true},
    {kEquals, "?",       COMMANDS,     false, true},
    {kBegins, "HELP",    HELP,         false, true},
    {kEquals, "L",       LRSCAN,       false, true},
    {kEquals, "LONG",    LRSCAN,       false, true},
    {kBegins, "M ",      MOVE,         true,  true},
    {kBegins, "T ",      PTORPEDOES,   true,  true},
    {kBegins, "TR",      TRANSPORT,    false, true},
    {kBegins, "P",       PHASOR,       true,  true},
    {kBegins, "SE",      SENERGY,      true,  true},
    {kBegins, "SH",      SHIELD,       true,  true},
    {kBegins, "WA",      WaitTurn,     false, false},
    {kBegins, "W",       SETWARP,      false, true},
    {kBegins, "RS",      REPAIRSTATUS, false, true},
    {kBegins, "F",       WORKSHEET,    false, true},
    {kEquals, "S",       ScanTurn,     false, true},
    {kEquals, "QUIT",    ENDGAME,      false, true},
};
// clang-format on

bool Matches(const Command& command, std::string_view line) {
  if (command.test == kEquals) return line == command.word;
  return line.starts_with(command.word);
}

}  // namespace

const Command* MatchCommand(const Text& line) {
  for (const Command& command : kCommands) {
    if (Matches(command, line)) return &command;
  }
  return nullptr;
}
