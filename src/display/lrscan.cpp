#include "game/procedures.h"
#include "game/state.h"

void LRSCAN() {
  for (float x = G.SX - 1; x <= G.SX + 1; x++) {
    for (float y = G.SY - 1; y <= G.SY + 1; y++) {
      // Beyond the galaxy's edge there is nothing to chart.
      if (x > 0 && x <= 9 && y > 0 && y <= 9) G.GAL(x, y) = RightText(G.HGAL(x, y), 3);
    }
  }
  GALDRAW();
}
