// Key scripts for replays: a readable text file turned into keystrokes.
//
// Each line is typed and then Enter. Tokens in angle brackets stand for keys
// that have no letter: <F1>, <TAB>, <ESC>, <BS>, <ENTER>, <CTRL-N> (any
// <CTRL-letter>), and <PASS n> lets n seconds go by before the next key (the
// player idles, so ticks fall due). A line of tokens only gets no Enter, so
// "<F1>" presses F1 alone. Lines starting with "#" are comments; an empty line
// is Enter alone. A line that fits the 15-key buffer is typed ahead as a
// whole, so it arrives at one key wait.
#pragma once

#include <string>
#include <string_view>

#include "console/headless.h"

// Adds the keys of `script` to `fe`. Returns an error text for a line it
// cannot read, else the empty text.
std::string LoadKeyScript(std::string_view script, zarv::HeadlessFrontEnd& fe);
