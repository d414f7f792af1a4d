#include <cmath>

#include "game/print.h"
#include "game/procedures.h"
#include "game/state.h"
#include "ship/number_entry.h"

void SWAIT() {
  UseColor(G.RED);
  PrintItem("How long to wait ");
  PrintText("? ");
  const float WAITTIME = ReadNumberEntry();
  // A wait that would carry the stardate beyond a float's range is refused
  // rather than leave the clock infinite.
  if (WAITTIME > 0 && std::isinf(G.SDATE + WAITTIME)) {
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
