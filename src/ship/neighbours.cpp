/*
 * Adds FindText's result for code over the 3-by-3 block around G.EX, G.EY, skipping cells outside
 * 1 to 9.
 */
#include "ship/neighbours.h"

#include "game/state.h"

float NeighbourCount(const Text& code) {
  float count = 0.0f;
  for (float x = G.EX - 1.0f; x <= G.EX + 1.0f; x += 1.0f) {
    for (float y = G.EY - 1.0f; y <= G.EY + 1.0f; y += 1.0f) {
      if (x < 1.0f || x > 9.0f || y < 1.0f || y > 9.0f) continue;
      count = count + FindText(G.SEC(x, y), code);
    }
  }
  return count;
}
