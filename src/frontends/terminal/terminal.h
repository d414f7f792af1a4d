// The terminal front end, for play without a display (over ssh, say).
#pragma once

namespace zarv {

// True when standard input and output are both a terminal.
bool TerminalAvailable();
// Runs `game` in this terminal (raw mode, alternate screen) until it ends the
// program; the terminal is restored on every way out. Returns the exit status.
int RunTerminal(void (*game)());

}  // namespace zarv
