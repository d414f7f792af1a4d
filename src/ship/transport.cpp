// TRANSPORT: beams a landing party down to the planet the ship orbits, and up
// again with whatever crystals it found.
#include "game/print.h"
#include "game/procedures.h"
#include "game/state.h"
#include "game/tables.h"
#include "ship/neighbours.h"

namespace {

void Report(const Text& officer, const Text& text) {
  PrintItem(officer);
  PrintItem(text);
  EndLine();
}

void Refuse(const Text& text) {
  UseColor(G.RED);
  Report(G.NAVIGATOR, text);
  UseColor(G.BLUE);
}

void NothingFound() {
  const float r = RandomNumber();
  if (r > 0.6666667f) {
    Report(G.NAVIGATOR,
           " reports, 'There is nothing but barren wasteland. Similar to New Jersey.'");
  } else if (r > 0.33333334f) {
    if (ClassicNames()) {
      PrintLine(Text(kClassicNames.WOFFICER) +
                " reports, 'Is fifteen below zero and raining acid.'");
      PrintLine("         'Is much like Siberian beach resort, Captian.'");
    } else {
      Report(G.WOFFICER, " reports, 'Nothing here, Captain.'");
    }
  } else {
    Report(G.SOFFICER, " reports, 'There is nothing of interest here. There is only copious");
    PrintLine("         quantities of nude humanoid females with large mammaries.");
    PrintLine("         They are quite friendly. They seem to be interested my undergarments.'");
  }
}

void BeamDown() {
  UseColor(G.RED);
  PrintLine("TRANSPORTING DOWN...");
  UseColor(G.BLUE);
  G.TDOWN = 1.0f;

  float k = 1.0f;
  while (k <= G.PLANETS && !(G.PLANI(k) == G.SX && G.PLANJ(k) == G.SY)) k += 1.0f;
  if (k > G.PLANETS) return;

  if (G.PLANC(k) >= 1.0f) {
    G.HEREWEARE = 1.0f;
    UseColor(G.RED);
    Report(G.SOFFICER, " reports, 'Crystals are all over the ground. We will collect some.'");
    UseColor(G.BLUE);
    G.PLANC(k) = G.PLANC(k) - 1.0f;
    return;
  }
  G.HEREWEARE = 0.0f;
  UseColor(G.RED);
  NothingFound();
  G.PLANC(k) = 0.0f;
  UseColor(G.BLUE);
}

void BeamUp() {
  UseColor(G.RED);
  PrintLine("TRANSPORTING UP...");
  G.TDOWN = 0.0f;
  UseColor(G.BLUE);
  if (G.HEREWEARE != 1.0f) return;

  UseColor(G.RED);
  const ShipClass& ship = ShipClassOf(G.SHIP);
  if (G.ENERGY > 2.0f * ship.energy || G.TORPEDOES > 2.0f * ship.torpedoes) {
    Report(G.ENGINEER, " reports, 'Installing these crystals will destroy the ship!'");
    UseColor(G.BLUE);
  } else {
    Report(G.ENGINEER, " reports, 'Crystals installed and adding to ship reserves.'");
    UseColor(G.BLUE);
    G.ENERGY = G.ENERGY + ship.energy;
    G.TORPEDOES = G.TORPEDOES + ship.torpedoes;
    G.SHENERGY = ship.shieldEnergy;
  }
  G.SDATE = G.SDATE + RandomNumber();
  G.HEREWEARE = 0.0f;
  MAKEDISPLAY();
}

}  // namespace

void TRANSPORT() {
  if (NeighbourCount("P") == 0.0f) {
    Refuse(" reports, 'We are not orbiting a planet, Captian.'");
    return;
  }
  if (G.SHIELDS == 1.0f) {
    Refuse(" reports, 'We cannot transport you with raised shields, Captian.'");
    return;
  }
  if (G.TDOWN == 0.0f) {
    BeamDown();
  } else if (G.TDOWN == 1.0f) {
    BeamUp();
  }
}
