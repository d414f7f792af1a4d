// The two fire modes of the phasor command and the kill of one target.
#include <cmath>

#include "combat/phasor_work.h"
#include "game/print.h"
#include "game/procedures.h"
#include "game/roster.h"
#include "game/state.h"
#include "ship/number_entry.h"

namespace phasor {
namespace {

enum class Mode { kAutomatic, kManual };

// The items that name a target at the head of its line.
void PrintKind(const Text& code) {
  if (code == "K") {
    PrintItem(G.MENEMIES);
    PrintItem(" at ");
  } else if (code == "C") {
    PrintItem(G.MENEMIES);
    PrintItem(" Commander at ");
  } else if (code == "S") {
    PrintItem(G.MENEMIES);
    PrintItem(" Super Commander at ");
  } else if (code == "R") {
    PrintItem("Romulan at ");
  }
}

void PrintAt(float x, float y) {
  PrintNumberItem(x);
  PrintItem(",");
  PrintNumberItem(y);
}

float DistanceTo(const Work& w, float i) {
  const float dx = G.EX - w.TGTX(i);
  const float dy = G.EY - w.TGTY(i);
  return SquareRoot(dx * dx + dy * dy);
}

// Lowers the target's strength by `units` spread over the distance.
void Hit(Work& w, float i, float units) {
  const float x = w.TGTX(i);
  const float y = w.TGTY(i);
  w.FIREDIST = DistanceTo(w, i);
  G.STRENGTH(x, y) = G.STRENGTH(x, y) - units / w.FIREDIST;
  PrintKind(G.SEC(x, y));
  PrintAt(x, y);
  PrintItem(" hit with ");
  PrintNumberItem(units / w.FIREDIST);
  PrintItem(" units.");
  EndLine();
}

// Each step reads the sector as it stands then: the tick may change it.
void Kill(Work& w, float i, Mode mode) {
  const float x = w.TGTX(i);
  const float y = w.TGTY(i);
  G.STRENGTH(x, y) = 0.0f;
  if (mode == Mode::kManual || G.SEC(x, y) != "R") G.KLINGONS = G.KLINGONS - 1.0f;
  G.ENEMY = G.ENEMY - 1.0f;
  UseColor(G.RED);
  G.STRENGTH(x, y) = 1000000.0f;
  PrintKind(G.SEC(x, y));
  const bool regular = G.SEC(x, y) == "K";
  if (regular) LowerKlings();
  PrintAt(x, y);
  PrintItem(" DESTROYED. ");
  if (mode == Mode::kAutomatic) {
    PrintNumberItem(w.KILLCOST(i));
    PrintItem(" units required.");
  } else {
    PrintNumberItem(w.FIREUNITS(i));
    PrintItem(" units fired.");
  }
  EndLine();
  // The count taken with the kind's name reaches the chart after the report;
  // any kill stops it at 0.
  FloorRegularCount();
  if (regular) ChartRegularShipLost();
  if (G.SEC(x, y) == "C") CommanderLost();
  if (G.SEC(x, y) == "S") SuperCommanderLost();
  if (G.SEC(x, y) == "R" && mode == Mode::kAutomatic) G.ROMULANS = G.ROMULANS - 1.0f;
  G.SEC(x, y) = ".";
}

// The amount for target i, asked again until it is one the phasors can fire:
// an amount below 0 would hand its energy back to the ship, an infinite one
// (typed beyond a float's range) would leave ENERGY and the report infinite.
float AskUnits(const Work& w, float i) {
  for (;;) {
    if (G.COMPUTER == 1.0f) {
      PrintNumberItem(w.KILLCOST(i) * (1.0f + w.POWERFACTOR));
      PrintItem(" for a kill. ");
    }
    PrintItem("Units to fire at ");
    PrintKind(G.SEC(w.TGTX(i), w.TGTY(i)));
    PrintAt(w.TGTX(i), w.TGTY(i));
    PrintItem("  ");
    PrintText("? ");
    const float units = ReadNumberEntry();
    if (units >= 0.0f && !std::isinf(units)) return units;
    PrintItem(G.WOFFICER);
    PrintItem(" reports, 'We cannot fire that amount, Sir.'");
    EndLine();
  }
}

}  // namespace

void AutomaticFire(Work& w) {
  for (float i = 1.0f; i <= w.NTARGETS; i += 1.0f) {
    if (G.SEC(w.TGTX(i), w.TGTY(i)) == ".") continue;
    // A budget below 0 (typed at exactly 1000 units, or overspent by a kill
    // at 0) fires no more: its hits would strengthen the enemy and its
    // charges give the ship energy.
    if (w.BUDGET < 0.0f) break;
    const float cost = w.KILLCOST(i) * (1.0f + w.POWERFACTOR);
    // A graze costs nothing. A budget of exactly 0 kills whatever the cost.
    if (cost > w.BUDGET && w.BUDGET != 0.0f) {
      Hit(w, i, w.BUDGET);
    } else {
      w.BUDGET = w.BUDGET - cost;
      G.ENERGY = G.ENERGY - cost;
      Kill(w, i, Mode::kAutomatic);
    }
  }
  UseColor(G.BLUE);
  if (G.ENEMY < 1.0f) G.CONDITION = 1.0f;
  MAKEDISPLAY();
}

void ManualFire(Work& w) {
  UseColor(G.RED);
  PrintNumberItem(G.ENERGY);
  PrintItem(" units available to fire phasors.");
  EndLine();
  w.TOTALFIRED = 0.0f;
  for (float i = 1.0f; i <= w.NTARGETS; i += 1.0f) w.FIREUNITS(i) = AskUnits(w, i);

  bool overheated = false;
  for (float i = 1.0f; i <= w.NTARGETS && !overheated; i += 1.0f) {
    if (w.FIREUNITS(i) >= w.KILLCOST(i) * (1.0f + w.POWERFACTOR)) {
      G.ENERGY = G.ENERGY - w.FIREUNITS(i);
      Kill(w, i, Mode::kManual);
    } else {
      G.ENERGY = G.ENERGY - w.FIREUNITS(i);
      Hit(w, i, w.FIREUNITS(i));
    }
    w.TOTALFIRED = w.TOTALFIRED + w.FIREUNITS(i);
    const float r = RandomNumber();
    overheated = w.TOTALFIRED > 1000.0f && r > 0.5f;
  }
  if (overheated) {
    UseColor(G.RED);
    PrintItem(G.WOFFICER);
    PrintItem(" reports, 'Phasors overheated, Captain !'");
    EndLine();
    G.PHASORS = 0.0f;
    G.DLEN(3.0f) = FloorValue(RandomNumber() * 30.0f) / 10.0f;
    // The repair step completes only repair times above 0.
    if (G.DLEN(3.0f) <= 0.0f) G.DLEN(3.0f) = 0.1f;
  }
  UseColor(G.BLUE);
  if (G.ENEMY < 1.0f) G.CONDITION = 1.0f;
  if (G.ENERGY < 0.0f) G.ENERGY = 0.0f;
  MAKEDISPLAY();
}

}  // namespace phasor
