// PHASOR: the phasor command. The line names the mode and may carry an amount;
// the fire control clears wrecks off the map, lists the enemy ships of the
// quadrant by threat and hands the list to the automatic or the manual fire.
#include <initializer_list>

#include "combat/phasor_work.h"
#include "combat/wreck.h"
#include "game/print.h"
#include "game/procedures.h"
#include "game/roster.h"
#include "game/state.h"
#include "game/tables.h"
#include "ship/number_entry.h"

using phasor::Work;

namespace {

// The power factor, the mode and the budget; false when the command is refused.
bool ReadCommand(Work& w) {
  w.POWERFACTOR = 0.0f;
  if (G.SHIELDS == 1.0f) w.POWERFACTOR = w.POWERFACTOR + 0.5f;
  if (G.CLOAK == 1.0f) w.POWERFACTOR = w.POWERFACTOR + 0.5f;

  if (G.PHASORS != 1.0f) {
    PrintReport({"Fire Control reporting, Sir. The Phasor generators won't fire."});
    return false;
  }
  G.C = RightText(G.C, TextLength(G.C) - 2.0f);
  w.AUTOMODE = 0.0f;
  w.MODEPOS = FindText(G.C, "M");
  if (w.MODEPOS == 0.0f) {
    w.AUTOMODE = 1.0f;
    w.MODEPOS = FindText(G.C, "A");
  }
  if (w.AUTOMODE == 1.0f && G.COMPUTER == 0.0f) {
    ClearScreen();
    PrintReport({G.WOFFICER,
                 " reports, 'We cannot fire the phasors on automatic with a damaged computer, "
                 "Captain.'"});
    return false;
  }
  if (w.MODEPOS == 0.0f) {
    PrintReport({"Wrong syntax"});
    return false;
  }

  G.C = TrimLeft(RightText(G.C, TextLength(G.C) - w.MODEPOS));
  G.C = TrimRight(G.C);
  // An amount beyond a float's range is infinite, and the rules below treat
  // it like any other.
  w.BUDGET = NumberOrInfinity(G.C);
  if (w.BUDGET > 1000.0f && G.ENERGY > 1000.0f) w.BUDGET = 1000.0f;
  if (w.BUDGET < 1.0f && G.ENERGY > 1000.0f) w.BUDGET = 1000.0f;
  if (w.BUDGET < 1.0f && G.ENERGY < 1000.0f) w.BUDGET = G.ENERGY / 2.0f;
  if (w.BUDGET < G.ENERGY && G.ENERGY < 1000.0f) w.BUDGET = G.ENERGY / 2.0f;
  if (w.BUDGET > G.ENERGY) {
    PrintReport({G.ENGINEER, " says, 'But Captain, we need a wee bit more energy to do that !'"});
    return false;
  }
  return true;
}

bool IsTarget(float x, float y) {
  const Text& code = G.SEC(x, y);
  return code == "K" || code == "S" || code == "C" || (code == "R" && G.STRENGTH(x, y) <= 1500.0f);
}

// Removes the wreck at (x, y). Its counts are the phasor command's own: a
// Romulan's lowers only ROMULANS, and no roster entry is cleared.
void SweepWreck(float x, float y) {
  ReportWreck(x, y, "at ");
  if (G.SEC(x, y) == "R") {
    G.ROMULANS = G.ROMULANS - 1.0f;
    G.SEC(x, y) = ".";
    G.STRENGTH(x, y) = 1000000.0f;
    SECDRAW();
    return;
  }
  G.KLINGONS = G.KLINGONS - 1.0f;
  G.ENEMY = G.ENEMY - 1.0f;
  G.STRENGTH(x, y) = 1000000.0f;
  if (G.SEC(x, y) == "K") RegularShipLost();
  G.SEC(x, y) = ".";
  SECDRAW();
}

void NoteBerserker(float x, float y) {
  UseColor(G.RED);
  PrintItem("COMPUTER : ");
  PrintItem(G.BENEMIES);
  PrintItem(" at ");
  PrintNumberItem(x);
  PrintItem(",");
  PrintNumberItem(y);
  PrintItem(" has neutronium hull. Phasors usless against it.");
  EndLine();
  UseColor(G.BLUE);
}

// Columns outer, rows inner. Targets past the list's room are left out of
// this command's fire.
void Scan(Work& w) {
  for (float x = 1.0f; x <= 9.0f; x += 1.0f) {
    for (float y = 1.0f; y <= 9.0f; y += 1.0f) {
      if (IsTarget(x, y)) {
        if (G.STRENGTH(x, y) <= 0.0f) {
          SweepWreck(x, y);
          continue;
        }
        if (w.NTARGETS < phasor::kListRoom) {
          w.NTARGETS = w.NTARGETS + 1.0f;
          w.TGTX(w.NTARGETS) = x;
          w.TGTY(w.NTARGETS) = y;
          const float d = SquareRoot((x - G.EX) * (x - G.EX) + (y - G.EY) * (y - G.EY));
          w.THREAT(w.NTARGETS) = G.STRENGTH(x, y) / (d * 1000.0f);
        }
      }
      if (G.SEC(x, y) == CharText(kBerserkerCode)) NoteBerserker(x, y);
    }
  }
}

void Exchange(Table<float, 15>& list, float a, float b) {
  const float kept = list(a);
  list(a) = list(b);
  list(b) = kept;
}

// Kill costs, then the fire control's passes over the threat ratios. They do
// not always sort the list, but they always end with the smallest ratio last.
void Rank(Work& w) {
  for (float i = 1.0f; i <= w.NTARGETS; i += 1.0f) {
    const float dx = w.TGTX(i) - G.EX;
    const float dy = w.TGTY(i) - G.EY;
    w.FIREDIST = SquareRoot(dx * dx + dy * dy);
    w.KILLCOST(i) = w.THREAT(i) * 200.0f + w.FIREDIST * w.THREAT(i) * 200.0f;
  }
  for (float a = 1.0f; a <= w.NTARGETS; a += 1.0f) {
    for (float b = 2.0f; b <= a; b += 1.0f) {
      if (w.THREAT(b) > w.THREAT(b - 1.0f)) {
        Exchange(w.KILLCOST, b - 1.0f, b);
        Exchange(w.TGTX, b - 1.0f, b);
        Exchange(w.TGTY, b - 1.0f, b);
        Exchange(w.THREAT, b - 1.0f, b);
      }
    }
  }
}

}  // namespace

void PHASOR() {
  Work w;
  if (!ReadCommand(w)) return;
  w.NTARGETS = 0.0f;
  // Firing shows the ship, whether anything is hit or not.
  G.ECLOAK = 0.0f;
  Scan(w);
  Rank(w);
  if (w.AUTOMODE == 1.0f) {
    phasor::AutomaticFire(w);
  } else {
    phasor::ManualFire(w);
  }
}
