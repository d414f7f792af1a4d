/*
 * Lists the quadrants whose chart text holds a B, x outer and y inner, and places the ship docked
 * in one of them.
 */
#include "ship/charted_bases.h"

#include "game/state.h"

std::vector<ChartedBase> ChartedBases() {
  std::vector<ChartedBase> bases;
  for (float x = 1.0f; x <= 9.0f; x += 1.0f) {
    for (float y = 1.0f; y <= 9.0f; y += 1.0f) {
      if (FindText(G.GAL(x, y), "B") != 0.0f) bases.push_back(ChartedBase{x, y});
    }
  }
  return bases;
}

void ArriveDocked(const ChartedBase& base) {
  G.SX = base.x;
  G.SY = base.y;
  G.EX = FloorValue(RandomNumber() * 8.0f) + 1.0f;
  G.EY = FloorValue(RandomNumber() * 8.0f) + 1.0f;
  // A negative CONDITION marks the ship as docked; DOCK flips its sign.
  G.CONDITION = -1.0f;
}
