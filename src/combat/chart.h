// The chart and the roster of the ship's quadrant when an enemy ship leaves
// its map.
#pragma once

#include "console/console.h"
#include "game/roster.h"
#include "game/state.h"

namespace combat {

// Lowers the first digit of the quadrant's code by the one ship taken off.
// The code is not rewritten from KLINGS: a time warp can give the code its
// created ships back while the map keeps fewer, and a Commander's kill lowers
// KLINGS too; the chart must keep every ship still to be met.
inline void ChartRegularShipLost() {
  const Text code = G.HGAL(G.SX, G.SY);
  float count = TextToNumber(LeftText(code, 1)) - 1;
  if (count < 0) count = 0;
  G.HGAL(G.SX, G.SY) = TrimLeft(NumberToText(count)) + RightText(code, 2);
  G.GAL(G.SX, G.SY) = G.HGAL(G.SX, G.SY);
}

}  // namespace combat
