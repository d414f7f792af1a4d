#include "game/print.h"
#include "game/procedures.h"
#include "game/state.h"
#include "game/tables.h"

namespace {

// The device's name in 35 columns, then its time in flight and docked.
Text DeviceMask(int device) {
  Text mask = kDeviceNames[device];
  mask.resize(35, ' ');
  return mask + "####.##        ####.##";
}

}  // namespace

void REPAIRSTATUS() {
  DisableTimerEvent();
  SetTextWindow(1, 24);
  ClearScreen();
  UseColor(G.RED);
  PrintLine("DEVICE           REPAIR TIMES:     UNDOCKED        DOCKED");
  EndLine();
  for (int device = 1; device <= 8; device++) {
    UseColor(G.ORANGE);
    // A base repairs twenty times faster.
    const float k = static_cast<float>(device);
    PrintText(FormatWithMask(DeviceMask(device), {G.DLEN(k), G.DLEN(k) / 20.0f}), true);
  }
  EndLine();
  UseColor(G.BLUE);
  EndLine();
  PrintLine("Hit any key to return to game...");

  WaitForKey();

  ClearScreen();
  LocateCursor(24, 1);
  MAKEDISPLAY();
  EnableTimerEvent();
}
