// A star or black hole struck by a torpedo goes nova: it burns out and takes
// its neighbours, perhaps the ship too, with it.
#include <cmath>

#include "combat/torpedo.h"
#include "game/print.h"
#include "game/procedures.h"
#include "game/roster.h"
#include "game/state.h"
#include "ship/throw.h"

namespace torpedo {

namespace {

void KillLine(std::initializer_list<Text> kind, float nx, float ny, const Text& tail) {
  for (const Text& item : kind) PrintItem(item);
  PrintNumberItem(nx);
  PrintItem(",");
  PrintNumberItem(ny);
  PrintItem(tail);
  EndLine();
}

// Everything but stars, black holes and trails in the blast goes, a Berserker
// half of the time.
void Blast(float nx, float ny) {
  if (G.SEC(nx, ny) == "P") {
    KillLine({"Planet at "}, nx, ny, " destroyed.");
    G.PLANETSLOST = G.PLANETSLOST + 1;
    ClearFirstHere(G.PLANI, G.PLANJ, G.PLANI.LastIndex());
    G.SEC(nx, ny) = ".";
  }
  if (G.SEC(nx, ny) == "S") {
    KillLine({"Super Commander at "}, nx, ny, "destroyed.");
    G.ENEMY = G.ENEMY - 1;
    SuperCommanderLost();
    G.SEC(nx, ny) = ".";
  }
  if (G.SEC(nx, ny) == "C") {
    KillLine({"Commander at "}, nx, ny, "destroyed.");
    G.ENEMY = G.ENEMY - 1;
    CommanderLost();
    G.SEC(nx, ny) = ".";
  }
  if (G.SEC(nx, ny) == "R") {
    KillLine({"Romulan at "}, nx, ny, "destroyed.");
    G.ENEMY = G.ENEMY - 1;
    G.SEC(nx, ny) = ".";
  }
  if (G.SEC(nx, ny) == "B") {
    G.SEC(nx, ny) = ".";
    KillLine({"Star Base at "}, nx, ny, "destroyed.");
    G.BASEDESTROYED = G.BASEDESTROYED + 1;
    G.BASES = G.BASES - 1;
    ChartBaseLost();
  }
  if (G.SEC(nx, ny) == "K") {
    KillLine({G.MENEMIES, " at "}, nx, ny, "destroyed.");
    G.ENEMY = G.ENEMY - 1;
    G.KLINGONS = G.KLINGONS - 1;
    RegularShipLost();
    G.SEC(nx, ny) = ".";
  }
  const float r = RandomNumber();
  if (G.SEC(nx, ny) == kBerserker && r > 0.5f) {
    KillLine({"Berserker at "}, nx, ny, "destroyed.");
    G.ENEMY = G.ENEMY - 1;
    const float i = ClearFirstHere(G.BEZI, G.BEZJ, G.BERZERKS);
    if (i > 0) G.BEZA(i) = 0;
    G.KBERZERKERS = G.KBERZERKERS + 1;
    G.SEC(nx, ny) = ".";
  }
}

// The ship in the blast: lost, or thrown to an empty sector.
HitEnd ShipCaught(float nx, float ny) {
  AlertTone();
  if (RandomNumber() > G.SHIELDS * 0.95f) {
    ENDGAME();
    return HitEnd::kShipLost;
  }
  ThrowToFreeSector();

  // Measured from the sector the ship was thrown from.
  const float dx = G.EX - nx;
  const float dy = G.EY - ny;
  const float throwdist = SquareRoot(dx * dx + dy * dy) / 10;
  const float throwcost = Power(G.SPEED, 3) * throwdist * (1.05f * G.SHIELDS + 1 + 0.5f * G.CLOAK);
  G.ENERGY = G.ENERGY - throwcost;
  if (G.ENERGY < 0) G.ENERGY = 0;
  // At warp 0, or at one so small that the time would overflow the stardate,
  // the blast alone moves the ship: no time is charged.
  const float throwtime = throwdist / (G.SPEED * G.SPEED);
  if (G.SPEED != 0 && std::isfinite(G.SDATE + throwtime)) G.SDATE = G.SDATE + throwtime;

  ReportThrow("nova blast");
  ThrowDamage(Blow::kNova);
  if (G.KLINGS != 0) G.CONDITION = 3;
  MAKEDISPLAY();
  return HitEnd::kPassEnd;
}

}  // namespace

HitEnd Nova(Salvo& salvo, float t) {
  const float x = salvo.TX(t);
  const float y = salvo.TY(t);
  PrintLine(" triggered into a nova.");
  G.SEC(x, y) = ".";

  float starsleft = TextToNumber(RightText(G.HGAL(G.SX, G.SY), 1)) - 1;
  if (starsleft < 1) starsleft = 0;
  G.HGAL(G.SX, G.SY) = LeftText(G.HGAL(G.SX, G.SY), 2) + TrimLeft(NumberToText(starsleft));
  G.GAL(G.SX, G.SY) = G.HGAL(G.SX, G.SY);

  for (float nx = x - 1; nx <= x + 1; nx++) {
    for (float ny = y - 1; ny <= y + 1; ny++) {
      if (nx < 1 || nx > 9 || ny < 1 || ny > 9) continue;
      if (nx == G.EX && ny == G.EY) {
        if (ShipCaught(nx, ny) == HitEnd::kShipLost) return HitEnd::kShipLost;
        continue;
      }
      G.STRENGTH(nx, ny) = 1000000;
      if (G.SEC(nx, ny) == ".") continue;
      Blast(nx, ny);
    }
  }
  return HitEnd::kPassEnd;
}

}  // namespace torpedo
