// The galaxy roster's lists: how the kill paths clear them, and who follows.
#pragma once

#include "game/state.h"

// The first entry 1..last of a position list that holds the ship's quadrant
// becomes (0, 0); the others stay. Its index, or 0 when none does.
template <typename List>
float ClearFirstHere(List& xs, List& ys, float last) {
  for (float i = 1; i <= last; i++) {
    if (xs(i) == G.SX && ys(i) == G.SY) {
      xs(i) = 0;
      ys(i) = 0;
      return i;
    }
  }
  return 0;
}

// A Commander or a Super Commander lost in the ship's quadrant: one fewer,
// and its roster entry cleared.
inline void CommanderLost() {
  G.COMMANDERS = G.COMMANDERS - 1;
  ClearFirstHere(G.COMI, G.COMJ, G.COMI.LastIndex());
}
inline void SuperCommanderLost() {
  G.SUPERS = G.SUPERS - 1;
  ClearFirstHere(G.SUPI, G.SUPJ, G.SUPI.LastIndex());
}

// How many Berserkers follow the ship (BEZA 1): the count BFLAG holds.
inline float CountFollowers() {
  float n = 0;
  for (float i = 1; i <= G.BERZERKS; i++) {
    if (G.BEZA(i) == 1) n = n + 1;
  }
  return n;
}
