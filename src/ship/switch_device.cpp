/*
 * Flips a device value between 1 and 0 for 100 energy; when energy reaches 0 or less, it prints NO
 * ENERGY and redraws instead.
 */
#include "ship/switch_device.h"

#include "game/print.h"
#include "game/procedures.h"
#include "game/state.h"

void SwitchDevice(float& device, const Text& damagedReport) {
  if (device == 1 || device == 0) G.ENERGY = G.ENERGY - 100;
  // The 100 units are gone even when the switch fails.
  if (G.ENERGY <= 0) {
    G.ENERGY = 0;
    UseColor(G.RED);
    PrintLine("NO ENERGY");
    MAKEDISPLAY();
    return;
  }
  if (device == 0) {
    device = 1;
    MAKEDISPLAY();
    return;
  }
  if (device == 1) {
    device = 0;
    MAKEDISPLAY();
    return;
  }
  // A damaged device is refused at no cost while energy remains.
  if (device < 0) {
    UseColor(G.RED);
    PrintItem(G.NAVIGATOR);
    PrintLine(damagedReport);
  }
}
