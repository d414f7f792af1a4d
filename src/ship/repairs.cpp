// The repair step: the game time the last command took goes to the damaged
// devices; the turn ends with a full redraw.
#include "console/table.h"
#include "game/print.h"
#include "game/procedures.h"
#include "game/state.h"

namespace {

// Devices 1 to 7: who reports the completed repair, and what.
struct Repair {
  const Text* officer;  // none for life support
  const char* text;
};

const Repair kRepairs[8] = {
    {},
    {&G.ENGINEER, " reports, 'Captain, the warp engines are operational."},
    {&G.ENGINEER, " reports, 'Captain, the shields are operational."},
    {&G.WOFFICER, " reports, 'Captain, the phasors are operational."},
    {&G.SOFFICER, " reports, 'Captain, the photon torpedoes are operational."},
    {&G.ENGINEER, " reports, 'Captain, that cloaking contraption is operational."},
    {&G.SOFFICER, " reports, 'Captain, the ship's computers are operational."},
    {nullptr, "Engineering reports, 'Captain, the life support systems are operational."},
};

void Restore(int device) {
  switch (device) {
    case 2:
      G.SHIELDS = 1;
      break;
    case 3:
      G.PHASORS = 1;
      break;
    case 4:
      G.TORPEDOES = AbsValue(G.TORPEDOES);
      break;
    case 5:
      G.CLOAK = 1;
      break;
    case 6:
      G.COMPUTER = 1;
      break;
    case 7:
      G.LIFE = 1;
      break;
    default:
      break;
  }
}

void Report(const Text* officer, const Text& text) {
  UseColor(G.RED);
  if (officer != nullptr) PrintItem(*officer);
  PrintLine(text);
}

}  // namespace

void REPAIRS() {
  Table<float, 8> effTime;
  for (float n = 1; n <= 8; n++) effTime(n) = G.DLEN(n);
  const bool docked = G.CONDITION < 0;
  if (docked) {
    for (float n = 1; n <= 8; n++) effTime(n) = G.DLEN(n) / 20;
  }
  const float t = G.SDATE - G.ODATE;

  // Undocked, a time that runs out exactly within the turn completes too;
  // otherwise the countdown would bring it to 0 and leave the device damaged
  // for good. Docked, the countdown leaves 19 times the turn, done later.
  auto complete = [&](float n) {
    const bool usedUp = docked ? effTime(n) < t : effTime(n) <= t;
    return usedUp && effTime(n) > 0;
  };

  for (int device = 1; device <= 7; ++device) {
    const float n = static_cast<float>(device);
    if (!complete(n)) continue;
    const Repair& repair = kRepairs[device];
    Report(repair.officer, repair.text);
    G.DLEN(n) = 0;
    Restore(device);
  }

  if (complete(8)) {
    if (G.CONDITION >= 0) {
      Report(&G.ENGINEER, " reports, 'Captain, the dilithium crystals are expended.");
      G.DLEN(8) = 0;
      G.ENERGY = 0;
      G.SHIELDS = 0;
    } else {
      Report(&G.ENGINEER, " reports, 'Captain, the dilithium crystals have been replaced.");
      G.DLEN(8) = 0;
      G.CRYSTALS = 1;
    }
  }

  for (float n = 1; n <= 8; n++) {
    if (G.DLEN(n) > 0) {
      G.DLEN(n) = G.DLEN(n) - AbsValue(t);
      if (G.DLEN(n) < 0) G.DLEN(n) = 0;
    }
  }
  MAKEDISPLAY();
}
