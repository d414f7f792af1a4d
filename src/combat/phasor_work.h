// What the phasor command's stages share: its own values, made afresh at every
// command, and the steps that both fire modes use.
#pragma once

#include "console/console.h"
#include "console/table.h"

namespace phasor {

// The fire control tracks at most this many targets; entry 0 carries nothing.
inline constexpr float kListRoom = 15.0f;

struct Work {
  float POWERFACTOR = 0.0f;
  float AUTOMODE = 0.0f;
  float MODEPOS = 0.0f;
  float BUDGET = 0.0f;
  float NTARGETS = 0.0f;
  Table<float, 15> TGTX, TGTY, THREAT, KILLCOST, FIREUNITS;
  float TOTALFIRED = 0.0f;
  float FIREDIST = 0.0f;
};

void AutomaticFire(Work& w);
void ManualFire(Work& w);

}  // namespace phasor
