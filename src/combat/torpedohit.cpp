// A torpedo of the salvo meets something: what it was, and whether it is
// destroyed, damaged or only hit.
#include "combat/torpedo.h"
#include "game/pause.h"
#include "game/print.h"
#include "game/roster.h"
#include "game/state.h"

namespace torpedo {

namespace {

// The Berserker shrugs the torpedo off and comes after the ship.
void BerserkerStruck(float x, float y, float& hitmult) {
  // With strength set to 10000, hitmult 1000 makes the product 10,000,000, far above any r × 5300
  // (at most 5300), so neither the destroy test nor the damage test below can pass while that
  // strength stands.
  hitmult = 1000;
  G.STRENGTH(x, y) = 10000;
  UseColor(G.RED);
  PrintItem(G.SOFFICER);
  PrintItem(" reports, 'Captain, the ");
  PrintItem(G.BENEMIES);
  PrintItem("'s hull is solid neutronium.");
  EndLine();
  PrintLine("We don't appear to have damaged it, we only seem to annoy it.'");
  for (float i = 1; i <= G.BERZERKS; i++) {
    // Every listed Berserker whose quadrant is the ship's (SX, SY) is marked with BEZA 1, not only
    // the one struck.
    if (G.BEZI(i) == G.SX && G.BEZJ(i) == G.SY) G.BEZA(i) = 1;
  }
  PauseSeconds(5);
  PrintItem(G.BENEMIES);
  PrintItem(" ");
}

void PrintPosition(float x, float y) {
  PrintItem("at ");
  PrintItem(NumberToText(x));
  PrintItem(",");
  PrintItem(NumberToText(y));
}

void Destroyed(float x, float y) {
  PrintItem(" Destroyed.");
  EndLine();
  G.ENEMY = G.ENEMY - 1;
  // The cell is read once here, so each count below follows the kind that was struck.
  const Text cell = G.SEC(x, y);
  if (cell == "K") {
    RegularShipLost();
    G.KLINGONS = G.KLINGONS - 1;
  }
  if (cell == "C" || cell == "S") LowerKlings();
  if (cell == "C") CommanderLost();
  if (cell == "S") SuperCommanderLost();
  if (cell == "R") G.ROMULANS = G.ROMULANS - 1;
  if (cell == "P") ClearFirstHere(G.PLANI, G.PLANJ, G.PLANI.LastIndex());
  G.SEC(x, y) = ".";
  // This is the same strength the other kill paths leave in an emptied sector.
  G.STRENGTH(x, y) = 1000000;
}

}  // namespace

HitEnd TorpedoHit(Salvo& salvo, float t) {
  const float x = salvo.TX(t);
  const float y = salvo.TY(t);
  UseColor(G.RED);
  // Planets, star bases and anything unmatched keep hitmult 0, so hitmult × strength is 0 and any
  // draw above 0 destroys them.
  float hitmult = 0;

  // Each kind is tested on its own: the Berserker's pause lets events change
  // the cell before the later tests read it.
  if (G.SEC(x, y) == "K") {
    PrintItem(G.MENEMIES);
    PrintItem(" ");
    hitmult = 1;
  }
  if (G.SEC(x, y) == "C") {
    PrintItem(G.MENEMIES);
    PrintItem(" Commander ");
    hitmult = 2;
  }
  if (G.SEC(x, y) == "P") {
    PrintItem("Planet ");
    G.PLANETSLOST = G.PLANETSLOST + 1;
  }
  if (G.SEC(x, y) == "B") {
    PrintItem("Star Base  ");
    hitmult = 0;
    G.BASEDESTROYED = G.BASEDESTROYED + 1;
    G.BASES = G.BASES - 1;
    ChartBaseLost();
  }
  if (G.SEC(x, y) == "R") {
    PrintItem("Romulan ");
    hitmult = 2;
  }
  if (G.SEC(x, y) == "S") {
    PrintItem("Super Commander ");
    hitmult = 5;
  }
  if (G.SEC(x, y) == kBerserker) BerserkerStruck(x, y, hitmult);

  bool starStep = false;
  // A black hole is held as a blank cell.
  if (G.SEC(x, y) == " ") {
    PrintItem("Black Hole ");
    starStep = true;
  } else if (G.SEC(x, y) == kStar) {
    PrintItem("Star ");
    starStep = true;
  }

  PrintPosition(x, y);
  if (starStep) {
    // Half of these hits are absorbed; the rest go nova, and Nova's result, ship lost included, is
    // passed back.
    if (RandomNumber() > 0.5f) {
      PrintLine(" absorbed torpedo.");
      return HitEnd::kPassEnd;
    }
    return Nova(salvo, t);
  }

  const float r1 = RandomNumber();
  // Example: a K (hitmult 1) at strength 3000 goes when r1 > 3000 / 5300 ≈ 0.57. A Super Commander
  // (hitmult 5) at 3000 needs 15000 and never goes by the draw. A strength at or below 0 always
  // goes.
  if (r1 * 5300 > hitmult * G.STRENGTH(x, y) || G.STRENGTH(x, y) <= 0) {
    Destroyed(x, y);
    return HitEnd::kPassEnd;
  }
  const float r2 = RandomNumber();
  // A second draw against the same bound picks the heavier loss of 1500, else 1000.
  if (r2 * 5300 > hitmult * G.STRENGTH(x, y)) {
    PrintLine(" Damaged.");
    G.STRENGTH(x, y) = G.STRENGTH(x, y) - 1500;
  } else {
    G.STRENGTH(x, y) = G.STRENGTH(x, y) - 1000;
    PrintLine(" Hit.");
  }
  return HitEnd::kPassEnd;
}

}  // namespace torpedo
