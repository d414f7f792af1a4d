#include <cmath>

#include "game/print.h"
#include "game/procedures.h"
#include "game/state.h"
#include "ship/number_entry.h"

void SWAIT() {
  UseColor(G.RED);
  PrintItem("How long to wait ");
  PrintText("? ");
  float WAITTIME = 0;
  // A wait beyond a float's range, or one that would carry the stardate
  // beyond it, is refused rather than leave the clock infinite.
  const bool fits = ReadFittingNumber(WAITTIME);
  if (!fits || (WAITTIME > 0 && std::isinf(G.SDATE + WAITTIME))) {
    PrintItem(G.NAVIGATOR);
    PrintLine(" reports, 'We cannot wait that long, Captain.'");
    UseColor(G.BLUE);
    return;
  }
  if (WAITTIME > 0) {
    G.ODATE = G.SDATE;
    G.SDATE = G.SDATE + WAITTIME;
  }
}
