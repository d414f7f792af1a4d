// Boxes the front ends draw over the text screen: the run-time error box and
// a one-line notice. They change a copy of the screen, never the game's own.
#pragma once

#include <optional>
#include <vector>

#include "console/console.h"
#include "console/screen.h"

namespace zarv {

// Lines of at most `width` bytes, broken at blanks; a word longer than a line
// is cut.
std::vector<Text> WrapWords(const Text& text, std::size_t width);

// Draws the error box over `screen`: its title "Unhandled Error #<code>", the
// message, the step that raised it, "Continue?" and the answers.
void DrawErrorBox(Screen& screen, int code, const Text& message, const Text& step);
// The answer a key gives to the error box: Y or Enter go on, N or Esc stop.
std::optional<bool> ErrorBoxAnswer(const Text& key);
// Writes `text` across row 25 in white on red.
void DrawNotice(Screen& screen, const Text& text);

}  // namespace zarv
