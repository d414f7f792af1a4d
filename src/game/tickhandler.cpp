// The tick handler: every few seconds of real time the following Berserkers
// close in, the enemy may fire, a Super Commander may pull the ship into its
// quadrant, and now and then a star base elsewhere is lost.
#include "console/console.h"
#include "game/coordinate.h"
#include "game/print.h"
#include "game/procedures.h"
#include "game/prompt.h"
#include "game/roster.h"
#include "game/state.h"
#include "game/tables.h"

namespace {

Text Berserker() { return CharText(kBerserkerCode); }

// Slots are filled from BFLAG downwards; slot 0 takes one more find.
void FindBerserkers() {
  float slot = G.BFLAG;
  for (float x = 1; x <= 9; x++) {
    for (float y = 1; y <= 9; y++) {
      if (G.SEC(x, y) != Berserker() || G.BFLAG <= 0) continue;
      // Berserkers that do not follow the ship can outnumber the slots; the
      // ones beyond slot 0 have no slot and are simply not recorded.
      if (slot >= 0) {
        G.BSI(slot) = x;
        G.BSJ(slot) = y;
      }
      slot = slot - 1;
    }
  }
}

float StepTowards(float from, float to) {
  if (from < to) return 1;
  if (from > to) return -1;
  return 0;
}

void ShipDestroyedBy(float tx, float ty) {
  G.KLINGONS = G.KLINGONS - 1;
  LowerKlings();
  G.ENEMY = G.ENEMY - 1;
  G.STRENGTH(tx, ty) = 0;
}

// Returns false when the Berserker fell into a black hole, which ends the
// moves of this tick.
bool MoveBerserker(float s) {
  const float x = G.BSI(s);
  const float y = G.BSJ(s);
  const float index = StepTowards(x, G.EX);
  const float indey = StepTowards(y, G.EY);
  G.BSI(s) = x + index;
  G.BSJ(s) = y + indey;
  ClampCoordinate(G.BSI(s));
  ClampCoordinate(G.BSJ(s));
  const float tx = G.BSI(s);
  const float ty = G.BSJ(s);
  G.SEC(x, y) = ".";

  if (IsShipLetter(G.SEC(tx, ty))) {
    G.EATEN = 1;
    ENDGAME();
  }
  const Text hit = G.SEC(tx, ty);
  if (hit == "S" || hit == "C" || hit == "K") ShipDestroyedBy(tx, ty);
  // The player's chart keeps the ship until the quadrant is charted again,
  // but the true code loses it now: entered again, the quadrant holds no ship
  // that KLINGONS no longer counts.
  if (hit == "K") TrueCodeRegularShipLost();
  if (hit == "S") SuperCommanderLost();
  if (hit == "C") CommanderLost();
  if (G.SEC(tx, ty) == " ") {
    G.KBERZERKERS = G.KBERZERKERS + 1;
    for (float i = 1; i <= G.BERZERKS; i++) {
      if (G.BEZA(i) == 1) {
        G.BEZA(i) = 0;
        break;
      }
    }
    G.SEC(tx, ty) = " ";
    PrintReport({G.SOFFICER, " reports, '", G.BENEMIES, " just fell down a Black Hole, Captain.'"});
    return false;
  }
  G.SEC(tx, ty) = Berserker();
  return true;
}

// The first Super Commander still alive, or 0.
float LivingSuper() {
  for (float i = 1; i <= G.SUPI.LastIndex(); i++) {
    if (G.SUPI(i) != 0 && G.SUPJ(i) != 0) return i;
  }
  return 0;
}

bool SuperInShipQuadrant() {
  for (float i = 1; i <= G.SUPI.LastIndex(); i++) {
    if (G.SUPI(i) == G.SX && G.SUPJ(i) == G.SY) return true;
  }
  return false;
}

void TractorBeam(float i) {
  PrintItem(G.SHIP);
  PrintItem(" pulled to quadrant ");
  PrintNumberItem(G.SUPI(i));
  PrintItem(",");
  PrintNumberItem(G.SUPJ(i));
  PrintItem(" by long range tractor beam.");
  EndLine();
  G.SX = G.SUPI(i);
  G.SY = G.SUPJ(i);
  PrintItem("Command ?");
  G.CURSORCOL = CursorColumn();
  G.CURSORROW = CursorRow();
  INITSECT();
  MAKEDISPLAY();
  // A short pause of passes; events still come between them.
  for (float jji = 1; jji <= 4000; jji++) PollEvents();
}

// No pull and no redraw while a Super Commander shares the quadrant.
void SuperCommanders() {
  if (SuperInShipQuadrant()) return;
  const float living = LivingSuper();
  if (G.LEVEL > 1 && G.ENERGY < 3000 && G.CONDITION >= 0 && living != 0) {
    TractorBeam(living);
    return;
  }
  const float r = RandomNumber();
  if (r * G.LEVEL > 1 && G.SHIELDS < 0 && G.CONDITION >= 0 && living != 0) {
    TractorBeam(living);
    return;
  }
  SECDRAW();
}

void ReprintPrompt() {
  PrintPrompt(kHandlerHint);
  EnableTimerEvent();
}

void DestroyStarBase(float ki, float kj) {
  G.BASES = G.BASES - 1;
  G.HGAL(ki, kj) = TrimLeft(G.HGAL(ki, kj));
  G.HGAL(ki, kj) = TrimRight(G.HGAL(ki, kj));
  const Text kk = LeftText(G.HGAL(ki, kj), 1);
  const Text ks = RightText(G.HGAL(ki, kj), 1);
  G.HGAL(ki, kj) = kk + "0" + ks;
  G.GAL(ki, kj) = G.HGAL(ki, kj);
  G.CGAL(ki, kj) = 0;
  MAKEDISPLAY();
  UseColor(G.RED);
  PrintItem(G.COFFICER);
  PrintItem(" reports, 'StarFeet reports StarBase ");
  PrintNumberItem(FloorValue(1 + 20 * RandomNumber()));
  PrintItem("in quadrant ");
  PrintNumberItem(ki);
  PrintItem(",");
  PrintNumberItem(kj);
  PrintItem(" is DESTROYED !'");
  EndLine();
}

void StarBaseLosses() {
  const float rdummy = RandomNumber();
  if (rdummy < 0.48f || rdummy > 0.5f || G.LEVEL == 1 || G.BASES == 0) {
    // A later game's orders page, or the score sheet of a game that a
    // Berserker ended before this tick's pull, has the cursor above the
    // message area; the map drawings have narrowed the window to the message
    // area under it, where that row would be error 5. The cursor then stays
    // at row 24, as the drawings leave it.
    if (G.CURSORROW >= 21) LocateCursor(G.CURSORROW, G.CURSORCOL);
    return;
  }
  for (float ki = 1; ki <= 9; ki++) {
    for (float kj = 1; kj <= 9; kj++) {
      G.X = FindText(G.GAL(ki, kj), "B");
      if (ki == G.SX && kj == G.SY) G.X = 0;
      if (G.SUPERS <= 0) G.X = 0;
      if (G.X != 0) {
        DestroyStarBase(ki, kj);
        ReprintPrompt();
        return;
      }
    }
  }
  ReprintPrompt();
}

}  // namespace

void TICKHANDLER() {
  DisableTimerEvent();
  // A tick that ended a game on a Berserker still finishes on that game and
  // may leave the tick on; the next game has nothing to tick before its
  // galaxy exists.
  if (G.STARTINGUP == 1) return;
  G.CURSORCOL = CursorColumn();
  G.CURSORROW = CursorRow();
  G.KATT = G.KATT + 1;
  G.BFLAG = CountFollowers();

  FindBerserkers();
  for (float s = 1; s <= G.BFLAG; s++) {
    if (!MoveBerserker(s)) break;
  }

  const float r = RandomNumber();
  if (G.KATT == FloorValue(2 * r) + 2) {
    G.KATT = 0;
    KATTACKS();
  }

  SuperCommanders();
  StarBaseLosses();
}
