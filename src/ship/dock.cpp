#include "game/print.h"
#include "game/procedures.h"
#include "game/state.h"
#include "game/tables.h"
#include "ship/neighbours.h"

void DOCK() {
  // Docking calls the landing party back, whether or not a base is near.
  G.TDOWN = 0;
  if (NeighbourCount("B") == 0) {
    PrintReport({G.NAVIGATOR, " reports, 'We are not at a Star Base, Captian.'"});
    return;
  }
  // The same command docks and undocks.
  G.CONDITION = G.CONDITION * -1;
  const ShipClass& ship = ShipClassOf(G.SHIP);
  G.ENERGY = ship.energy;
  G.TORPEDOES = ship.torpedoes;
  G.SHENERGY = ship.shieldEnergy;
  MAKEDISPLAY();
}
