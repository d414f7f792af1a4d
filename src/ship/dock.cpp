#include "game/print.h"
#include "game/procedures.h"
#include "game/state.h"
#include "game/tables.h"

void DOCK() {
  float BASEFOUND = 0;
  // Docking calls the landing party back, whether or not a base is near.
  G.TDOWN = 0;
  for (float x = G.EX - 1; x <= G.EX + 1; x++) {
    for (float y = G.EY - 1; y <= G.EY + 1; y++) {
      if (y >= 1 && y <= 9 && x >= 1 && x <= 9) BASEFOUND = BASEFOUND + FindText(G.SEC(x, y), "B");
    }
  }
  if (BASEFOUND == 0) {
    UseColor(G.RED);
    PrintItem(G.NAVIGATOR);
    PrintLine(" reports, 'We are not at a Star Base, Captian.'");
    UseColor(G.BLUE);
    return;
  }
  // The same command docks and undocks.
  G.CONDITION = G.CONDITION * -1;
  const ShipClass& ship = G.SHIP == kEnterprise.name ? kEnterprise : kQuahog;
  G.ENERGY = ship.energy;
  G.TORPEDOES = ship.torpedoes;
  G.SHENERGY = ship.shieldEnergy;
  MAKEDISPLAY();
}
