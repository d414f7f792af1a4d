// GLUT's keyboard callbacks as the bytes PollKey returns.
#pragma once

#include <optional>

#include "console/console.h"

namespace zarv {

// A character key: GLUT passes Latin-1 bytes and control codes.
std::optional<Text> CharacterKeyBytes(unsigned char key);
// A special key: byte 0 and the PC scan code; nothing for modifier keys and
// keys the PC keyboard has no code for here.
std::optional<Text> SpecialKeyBytes(int key);

}  // namespace zarv
