// What the dock and the transport commands share: a look at the sectors
// around the ship.
#pragma once

#include "console/console.h"

// The cells holding `code` among the ship's sector and its neighbours inside
// the map.
float NeighbourCount(const Text& code);
