// What a collision and a nova blast share: the ship thrown across its
// quadrant, and the damage the blow does to its devices.
#pragma once

#include "console/console.h"

// The ship's sector is cleared and the ship lands on a free one, columns and
// rows 1 to 8, perhaps the one it left; the caller charges the throw.
void ThrowToFreeSector();
// "<ship> thrown by force of <force> to  x , y ." as a closed line.
void ReportThrow(const Text& force);

enum class Blow { kCollision, kNova };
// Five tests in a fixed order, each with its own draw and reading SHIELDS as
// the tests before it left them; a passing test prints its text on the open
// line.
void ThrowDamage(Blow blow);
