// PTORPEDOES: the photon torpedo command. Wrecks leave the map first; then up
// to three torpedoes are aimed and fly together, one step each per pass.
#include "combat/torpedo.h"
#include "combat/wreck.h"
#include "game/coordinate.h"
#include "game/print.h"
#include "game/procedures.h"
#include "game/roster.h"
#include "game/state.h"
#include "game/tables.h"

using torpedo::HitEnd;
using torpedo::Salvo;

namespace {

// The salvo has three tubes' worth of slots.
constexpr float kSalvoSlots = 3;

bool Refused() {
  if (G.TORPEDOES < 0) {
    PrintReport({"Fire Control reporting, Sir. The Photon Tubes won't fire."});
    return true;
  }
  if (G.TORPEDOES == 0) {
    PrintReport({"Fire Control reporting, Sir. No Photons left down here."});
    return true;
  }
  if (G.COMPUTER == 0) {
    PrintReport(
        {G.WOFFICER, " reports, 'The Photon tubes cannot be aimed with a damaged computer.'"});
    return true;
  }
  return false;
}

// Wrecks left by earlier fire leave the map before the tubes are aimed.
void SweepWrecks() {
  for (float x = 1; x <= 9; x++) {
    for (float y = 1; y <= 9; y++) {
      const Text cell = G.SEC(x, y);
      if (cell != "K" && cell != "S" && cell != "C" && cell != "R") continue;
      if (G.STRENGTH(x, y) > 0) continue;
      ReportWreck(x, y, " at ");
      if (cell == "R") {
        G.ROMULANS = G.ROMULANS - 1;
        G.SEC(x, y) = ".";
        G.STRENGTH(x, y) = 1000000;
        continue;
      }
      G.KLINGONS = G.KLINGONS - 1;
      G.ENEMY = G.ENEMY - 1;
      G.STRENGTH(x, y) = 1000000;
      if (cell == "K") RegularShipLost();
      G.SEC(x, y) = ".";
      SECDRAW();
    }
  }
}

// Drops everything up to and including the first blank of C.
void DropFirstWord() {
  const float p = FindText(G.C, " ");
  G.C = RightText(G.C, TextLength(G.C) - p);
  G.C = TrimLeft(G.C);
}

// The count and the course text; false when the command ends here.
bool ReadCount(Salvo& s) {
  for (float t = 1; t <= kSalvoSlots; t++) {
    s.TACTIVE(t) = 0;
    s.TLASTX(t) = 0;
    s.TLASTY(t) = 0;
  }
  G.C = RightText(G.C, TextLength(G.C) - 2);
  G.C = TrimLeft(G.C);
  s.NTORP = TextToNumber(LeftText(G.C, 2));
  if (s.NTORP > G.TORPEDOES) {
    PrintReport({"Fire Control reporting, Sir. FIRING ALL REMAINING TORPEDOES."});
    s.NTORP = G.TORPEDOES;
  }
  // Three slots: a larger count fires three and takes three.
  if (s.NTORP > kSalvoSlots) s.NTORP = kSalvoSlots;
  // A count below 1 fires nothing but still shows the ship.
  G.ECLOAK = 0;
  // Only whole torpedoes leave the tubes: a count below 0 would put torpedoes
  // into them and a fraction would split one.
  const float taken = s.NTORP < 0 ? 0 : FloorValue(s.NTORP);
  G.TORPEDOES = G.TORPEDOES - taken;
  DropFirstWord();
  if (TextLength(G.C) < 3) {
    // One torpedo back, but none that was never taken.
    if (taken > 0) G.TORPEDOES = G.TORPEDOES + 1;
    PrintReport({"Fire Control Reporting, Sir. We did'nt understand that last command."});
    return false;
  }
  // Fewer pairs than torpedoes: the last pair is used again.
  if (s.NTORP == 3 && TextLength(G.C) == 7) G.C = G.C + RightText(G.C, 4);
  if (s.NTORP == 3 && TextLength(G.C) == 3) G.C = G.C + " " + G.C + " " + G.C;
  if (s.NTORP == 2 && TextLength(G.C) == 3) G.C = G.C + " " + G.C;
  return true;
}

// Each course field is two characters wide.
void DropField() { G.C = RightText(G.C, TextLength(G.C) - 2); }

void AimingError(Salvo& s, float t) {
  if (RandomNumber() >= 0.1f) return;
  if (RandomNumber() > 0.5f) s.TAIMX(t) = s.TAIMX(t) + 1;
  if (RandomNumber() > 0.5f) s.TAIMX(t) = s.TAIMX(t) - 1;
  if (RandomNumber() > 0.5f) s.TAIMY(t) = s.TAIMY(t) + 1;
  if (RandomNumber() > 0.5f) s.TAIMY(t) = s.TAIMY(t) - 1;
  PrintReport({"Fire Control reporting, Sir. WE ARE HAVING AIMING PROBLEMS."});
  ClampCoordinate(s.TAIMX(t));
  ClampCoordinate(s.TAIMY(t));
}

void ReadCourses(Salvo& s) {
  for (float t = 1; t <= s.NTORP; t++) {
    s.TAIMX(t) = TextToNumber(LeftText(G.C, 2));
    DropField();
    s.TAIMY(t) = TextToNumber(LeftText(G.C, 2));
    AimingError(s, t);
    if (t < s.NTORP) DropField();

    s.TSTEPX(t) = s.TAIMX(t) < G.EX ? -1.0f : 1.0f;
    s.TSTEPY(t) = s.TAIMY(t) < G.EY ? -1.0f : 1.0f;
    s.TDX(t) = s.TAIMX(t) - G.EX;
    s.TDY(t) = s.TAIMY(t) - G.EY;
    if (s.TDX(t) != 0) s.TSLOPE(t) = s.TDY(t) / s.TDX(t);
    s.TLASTX(t) = static_cast<short>(RoundToInteger(G.EX));
    s.TLASTY(t) = static_cast<short>(RoundToInteger(G.EY));
    s.TACTIVE(t) = 1;
    s.TX(t) = G.EX;
    s.TY(t) = G.EY;
  }
}

bool PassesThrough(const Text& cell) { return cell == "*" || cell == "." || IsShipLetter(cell); }

enum class PassEnd { kComplete, kCut, kShipLost };

// Every flying torpedo one step on; a miss or a hit cuts the pass short.
PassEnd FlightPass(Salvo& s) {
  for (float t = 1; t <= s.NTORP; t++) {
    if (s.TACTIVE(t) == 0) continue;
    s.TX(t) = s.TX(t) + s.TSTEPX(t);
    if (s.TDX(t) != 0) {
      s.TY(t) = RoundToShort(s.TSLOPE(t) * (s.TX(t) - G.EX) + G.EY);
    } else {
      s.TX(t) = G.EX;
      s.TY(t) = s.TY(t) + s.TSTEPY(t);
    }
    if (s.TX(t) < 1 || s.TX(t) > 9 || s.TY(t) < 1 || s.TY(t) > 9) {
      PrintReport({"MISSED "});
      G.SEC(s.TLASTX(t), s.TLASTY(t)) = ".";
      s.TACTIVE(t) = 0;
      return PassEnd::kCut;
    }
    if (!PassesThrough(G.SEC(s.TX(t), s.TY(t)))) {
      G.SEC(s.TLASTX(t), s.TLASTY(t)) = ".";
      s.TACTIVE(t) = 0;
      if (torpedo::TorpedoHit(s, t) == HitEnd::kShipLost) return PassEnd::kShipLost;
      return PassEnd::kCut;
    }
    G.SEC(s.TLASTX(t), s.TLASTY(t)) = ".";
    G.SEC(s.TX(t), s.TY(t)) = "*";
    s.TLASTX(t) = static_cast<short>(RoundToInteger(s.TX(t)));
    s.TLASTY(t) = static_cast<short>(RoundToInteger(s.TY(t)));
  }
  return PassEnd::kComplete;
}

bool AnyFlying(Salvo& s) { return s.TACTIVE(1) > 0 || s.TACTIVE(2) > 0 || s.TACTIVE(3) > 0; }

}  // namespace

void PTORPEDOES() {
  if (Refused()) return;
  SweepWrecks();
  Salvo s;
  if (!ReadCount(s)) return;
  ReadCourses(s);

  for (;;) {
    const PassEnd end = FlightPass(s);
    if (end == PassEnd::kShipLost) return;
    // A complete pass shows its trail; every pass end then redraws too, to put
    // back the ship's letter that the trails' first steps cleared and to show
    // what a hit left. Each redraw also restarts the tick's period, so a
    // complete pass keeps both.
    if (end == PassEnd::kComplete) SECDRAW();
    SECDRAW();
    if (!AnyFlying(s)) break;
  }

  for (float t = 1; t <= s.NTORP; t++) G.SEC(s.TLASTX(t), s.TLASTY(t)) = ".";
  if (G.ENEMY < 1) G.CONDITION = 1;
  MAKEDISPLAY();
  for (int i = 0; i < 4; ++i) EndLine();
}
