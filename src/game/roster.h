// The galaxy roster's lists and the quadrant's regular ships: how the kill
// paths lower them, and who follows.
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

// Lowers the first digit of the true code of the ship's quadrant by the one
// regular ship taken off, not below 0. The code is not rewritten from KLINGS:
// a time warp can give the code its created ships back while the map keeps
// fewer, and a Commander's kill lowers KLINGS too; the code must keep every
// ship still to be met.
inline void TrueCodeRegularShipLost() {
  const Text code = G.HGAL(G.SX, G.SY);
  float count = TextToNumber(LeftText(code, 1)) - 1;
  if (count < 0) count = 0;
  G.HGAL(G.SX, G.SY) = TrimLeft(NumberToText(count)) + RightText(code, 2);
}

// The true code loses the ship and the player's chart shows the true code.
inline void ChartRegularShipLost() {
  TrueCodeRegularShipLost();
  G.GAL(G.SX, G.SY) = G.HGAL(G.SX, G.SY);
}

// KLINGS one fewer and nothing else. The tick's Berserker and a torpedo lower
// it for a Commander or a Super Commander too, and the phasors chart their
// kill only after its report, so it can be short of the regular ships on the
// map.
inline void LowerKlings() { G.KLINGS = G.KLINGS - 1; }

// Where KLINGS is charted it stops at 0, as the code holds one digit.
inline void FloorRegularCount() {
  if (G.KLINGS < 1) G.KLINGS = 0;
}

// A regular enemy ship of the ship's quadrant lost: KLINGS one fewer, and the
// chart loses the ship too.
inline void RegularShipLost() {
  LowerKlings();
  FloorRegularCount();
  ChartRegularShipLost();
}

// How many Berserkers follow the ship (BEZA 1): the count BFLAG holds.
inline float CountFollowers() {
  float n = 0;
  for (float i = 1; i <= G.BERZERKS; i++) {
    if (G.BEZA(i) == 1) n = n + 1;
  }
  return n;
}
