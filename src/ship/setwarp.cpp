#include "game/print.h"
#include "game/procedures.h"
#include "game/state.h"
#include "ship/number_entry.h"

namespace {

// Asked until the answer lies within 0 to 10; an answer beyond a float's
// range is out of range like any other.
void AskWarp() {
  do {
    PrintItem("New warp setting (0-10) ");
    UseColor(G.BLUE);
    PrintText("? ");
    G.SPEED = ReadNumberEntry();
  } while (G.SPEED < 0 || G.SPEED > 10);
}

}  // namespace

void SETWARP() {
  UseColor(G.RED);
  // Only the last two characters of the line count.
  G.SPEED = TextToNumber(RightText(G.C, 2));
  if (G.SPEED == 0 || G.SPEED < 0 || G.SPEED > 10) AskWarp();
  G.DRIVE = G.SPEED >= 1 ? 2 : 1;
  if (G.SPEED == 0) G.DRIVE = 0;
  MAKEDISPLAY();
}
