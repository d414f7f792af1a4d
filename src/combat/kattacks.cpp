// The enemy volley: every enemy ship of the quadrant fires once at the ship;
// wrecks are taken off the map instead.
#include "combat/wreck.h"
#include "game/print.h"
#include "game/procedures.h"
#include "game/roster.h"
#include "game/state.h"

namespace {

bool Fires(const Text& code) { return code == "R" || code == "K" || code == "C" || code == "S"; }

bool SuperCommanderHere() {
  for (float x = 1; x <= 9; x++) {
    for (float y = 1; y <= 9; y++) {
      if (G.SEC(x, y) == "S") return true;
    }
  }
  return false;
}

// A wreck at (x, y) leaves the map with the weapons officer's report.
void Sweep(float x, float y) {
  ReportWreck(x, y, " at ");

  G.ENEMY = G.ENEMY - 1;
  G.KLINGONS = G.KLINGONS - 1;
  if (G.SEC(x, y) == "S") SuperCommanderLost();
  if (G.SEC(x, y) == "C") CommanderLost();
  if (G.SEC(x, y) == "K") RegularShipLost();
  if (G.SEC(x, y) == "R") G.ROMULANS = G.ROMULANS - 1;
  G.SEC(x, y) = ".";
  SECDRAW();
}

// The hit from the ship at (x, y); returns its energy.
float Hit(float x, float y) {
  const float dx = G.EX - x;
  const float dy = G.EY - y;
  const float hitDist = SquareRoot(dx * dx + dy * dy);
  const float hitEnergy = G.STRENGTH(x, y) / (2 * hitDist);
  if (G.SHIELDS == 1) G.SHENERGY = G.SHENERGY - hitEnergy;

  UseColor(G.RED);
  const Text code = G.SEC(x, y);
  PrintNumberItem(hitEnergy);
  PrintItem(" unit Phasor hit from ");
  if (code == "R") PrintItem("Romulan ");
  if (code == "K") {
    PrintItem(G.MENEMIES);
    PrintItem(" ");
  }
  if (code == "C") {
    PrintItem(G.MENEMIES);
    PrintItem(" Commander ");
  }
  if (code == "S") {
    PrintItem(G.MENEMIES);
    PrintItem(" Super Commander ");
  }
  PrintItem("at sector ");
  PrintNumberItem(x);
  PrintItem(",");
  PrintNumberItem(y);
  EndLine();

  if (G.SHENERGY < 0) {
    G.SHIELDS = 0;
    G.SHENERGY = 0;
  }
  return hitEnergy;
}

// Adds a fresh share of the hit to a device's repair time.
void AddRepairTime(float device, float hitEnergy) {
  const float r = RandomNumber();
  G.DLEN(device) = r * (hitEnergy / 1000) + G.DLEN(device);
}

// Whether a fresh draw beats the shields' protection times `factor`.
bool Damaged(float factor) {
  const float r = RandomNumber();
  return r > factor * G.SHIELDS * G.SPERCENT;
}

// At most one damage result per hit: the first test that passes ends it.
void DamageChain(float hitEnergy) {
  UseColor(G.RED);
  if (Damaged(1)) {
    PrintItem("Computer Damaged ");
    AddRepairTime(6, hitEnergy);
    G.COMPUTER = 0;
  } else if (Damaged(1)) {
    PrintItem("Phasors damaged. ");
    AddRepairTime(3, hitEnergy);
    G.PHASORS = 0;
  } else if (Damaged(1)) {
    PrintItem("Photon torpedoe tubes damaged.");
    AddRepairTime(4, hitEnergy);
    G.TORPEDOES = -AbsValue(G.TORPEDOES);
  } else if (Damaged(10)) {
    PrintItem("All weapons damaged.");
    AddRepairTime(4, hitEnergy);
    AddRepairTime(3, hitEnergy);
    G.TORPEDOES = -AbsValue(G.TORPEDOES);
    G.PHASORS = 0;
  } else if (Damaged(1)) {
    PrintItem("Shields damaged ");
    AddRepairTime(2, hitEnergy);
    G.SHIELDS = -AbsValue(G.SHIELDS);
  } else if (Damaged(10)) {
    PrintItem("Life support damaged ");
    G.LIFE = 0;
    AddRepairTime(7, hitEnergy);
  } else if (Damaged(20)) {
    PrintItem("Crystals deterioriating ");
    G.CRYSTALS = 0;
    AddRepairTime(8, hitEnergy);
  } else if (G.KLINGS != 0) {
    G.CONDITION = 3;
  }
}

}  // namespace

void KATTACKS() {
  const bool superHere = SuperCommanderHere();
  const float cloaked = G.ECLOAK;
  const float r = RandomNumber();
  // A Super Commander sees through the cloak.
  if (cloaked == 1 && r < 0.9f && !superHere) return;

  for (float x = 1; x <= 9; x++) {
    for (float y = 1; y <= 9; y++) {
      if (Fires(G.SEC(x, y))) {
        if (G.STRENGTH(x, y) > 4000) G.STRENGTH(x, y) = 4000;
        if (G.STRENGTH(x, y) <= 0) {
          Sweep(x, y);
        } else {
          DamageChain(Hit(x, y));
        }
      }
      UseColor(G.BLUE);
    }
  }
  MAKEDISPLAY();
}
