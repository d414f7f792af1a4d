// TRANSPORT: beams a landing party down to the planet the ship orbits, and up
// again with whatever crystals it found.
#include "game/print.h"
#include "game/procedures.h"
#include "game/state.h"
#include "game/tables.h"
#include "ship/neighbours.h"

namespace {

// One of three reports, each for a third of the draws; drawn and printed in
// the RED that the caller set.
void NothingFound() {
  const float r = RandomNumber();
  if (r > 0.6666667f) {
    PrintLine(
        {G.NAVIGATOR, " reports, 'There is nothing but barren wasteland. Similar to New Jersey.'"});
  } else if (r > 0.33333334f) {
    if (ClassicNames()) {
      PrintLine(Text(kClassicNames.WOFFICER) +
                " reports, 'Is fifteen below zero and raining acid.'");
      PrintLine("         'Is much like Siberian beach resort, Captian.'");
    } else {
      PrintLine({G.WOFFICER, " reports, 'Nothing here, Captain.'"});
    }
  } else {
    PrintLine({G.SOFFICER, " reports, 'There is nothing of interest here. There is only copious"});
    PrintLine("         quantities of nude humanoid females with large mammaries.");
    PrintLine("         They are quite friendly. They seem to be interested my undergarments.'");
  }
}

// TDOWN is set before the search, so the party counts as down even when no planet matches the
// ship's quadrant.
void BeamDown() {
  PrintReport({"TRANSPORTING DOWN..."});
  G.TDOWN = 1.0f;

  // This is a linear search over planets 1 to G.PLANETS. If none matches, k ends past PLANETS and
  // HEREWEARE keeps its old value.
  float k = 1.0f;
  while (k <= G.PLANETS && !(G.PLANI(k) == G.SX && G.PLANJ(k) == G.SY)) k += 1.0f;
  if (k > G.PLANETS) return;

  // Each landing takes one crystal: a planet with PLANC 2 yields on two landings, and the third
  // finds nothing.
  if (G.PLANC(k) >= 1.0f) {
    G.HEREWEARE = 1.0f;
    PrintReport(
        {G.SOFFICER, " reports, 'Crystals are all over the ground. We will collect some.'"});
    G.PLANC(k) = G.PLANC(k) - 1.0f;
    return;
  }
  G.HEREWEARE = 0.0f;
  UseColor(G.RED);
  NothingFound();
  // Any count below 1 is cleared, so later landings here find nothing either.
  G.PLANC(k) = 0.0f;
  UseColor(G.BLUE);
}

void BeamUp() {
  PrintReport({"TRANSPORTING UP..."});
  G.TDOWN = 0.0f;
  // Without crystals the trip costs no time and no redraw.
  if (G.HEREWEARE != 1.0f) return;

  const ShipClass& ship = ShipClassOf(G.SHIP);
  // When energy or torpedoes already exceed twice the class stock, the crystals are refused but
  // still spent, and time still passes.
  if (G.ENERGY > 2.0f * ship.energy || G.TORPEDOES > 2.0f * ship.torpedoes) {
    PrintReport({G.ENGINEER, " reports, 'Installing these crystals will destroy the ship!'"});
  } else {
    PrintReport({G.ENGINEER, " reports, 'Crystals installed and adding to ship reserves.'"});
    G.ENERGY = G.ENERGY + ship.energy;
    G.TORPEDOES = G.TORPEDOES + ship.torpedoes;
    // Shield energy is set to the class value, not added to.
    G.SHENERGY = ship.shieldEnergy;
  }
  G.SDATE = G.SDATE + RandomNumber();
  G.HEREWEARE = 0.0f;
  MAKEDISPLAY();
}

}  // namespace

void TRANSPORT() {
  // Any P in the ship's sector or a neighbouring one counts as orbiting.
  if (NeighbourCount("P") == 0.0f) {
    PrintReport({G.NAVIGATOR, " reports, 'We are not orbiting a planet, Captian.'"});
    return;
  }
  if (G.SHIELDS == 1.0f) {
    PrintReport({G.NAVIGATOR, " reports, 'We cannot transport you with raised shields, Captian.'"});
    return;
  }
  // Any TDOWN value other than 0 or 1 does nothing.
  if (G.TDOWN == 0.0f) {
    BeamDown();
  } else if (G.TDOWN == 1.0f) {
    BeamUp();
  }
}
