// The terminal front end, for play without a display (over ssh, say).
#pragma once

#include <functional>

namespace zarv {

// True when standard input and output are both a terminal.
bool TerminalAvailable();
// True when $TERM names a terminal that can place its cursor.
bool TerminalAddressable();
// True when no member of this process's group has a parent in the same
// session outside the group: nothing could continue a stop, so the kernel
// discards SIGTSTP.
bool ProcessGroupOrphaned();
// Runs `game` in this terminal (raw mode, alternate screen) until it ends the
// program; the terminal is restored on every way out, and given back while the
// process is stopped. A terminal that cannot place its cursor gets one line on
// stderr and status 2. Returns the exit status.
int RunTerminal(const std::function<void()>& game);

}  // namespace zarv
