#include "game/print.h"
#include "game/procedures.h"
#include "game/state.h"
#include "ship/number_entry.h"

namespace {

// A report of the transfer, then the colour back.
void Report(const Text& opening, float amount, const Text& closing) {
  UseColor(G.RED);
  PrintItem(G.NAVIGATOR);
  PrintItem(opening);
  PrintNumberItem(amount);
  PrintLine(closing);
  UseColor(G.BLUE);
}

}  // namespace

void SENERGY() {
  if (G.SHIELDS < 0) {
    UseColor(G.RED);
    PrintItem(G.NAVIGATOR);
    PrintLine(" reports, 'Shields are damaged, Captain.'");
    // Left in red: the command loop's next pass sets the colour back.
    return;
  }
  G.C = RightText(G.C, TextLength(G.C) - 2);

  // An infinite amount, typed beyond a float's range, is refused below as more
  // than the ship holds or taken as emptying the shields.
  float SHCHANGE = 0;
  if (G.C.empty()) {
    UseColor(G.RED);
    PrintItem(G.WOFFICER);
    PrintItem(" asks, 'By how much to we change the shield energy ");
    PrintText("? ");
    SHCHANGE = ReadNumberEntry();
  } else {
    SHCHANGE = NumberOrInfinity(G.C);
  }

  if (SHCHANGE > G.ENERGY) {
    PrintReport({G.ENGINEER, " says, 'But Captain, we need a wee bit more energy to do that !'"});
    return;
  }
  if (SHCHANGE < 0 && AbsValue(SHCHANGE) >= G.SHENERGY) {
    G.ENERGY = G.ENERGY + G.SHENERGY - 100;
    G.SHENERGY = 0;
    PrintReport({G.NAVIGATOR, " reports, 'All energy drained from shields.'"});
    return;
  }
  // The caps are the first ship's maxima, applied to the replacement ship as
  // well: a transfer fills the shields to 10000 at most, a partial drain the
  // ship to 20000 at most (before the 100 it costs). Emptying the shields,
  // above, is not capped.
  if (SHCHANGE > 10000 - G.SHENERGY) SHCHANGE = 10000 - G.SHENERGY;
  if (SHCHANGE < 0 && AbsValue(SHCHANGE) > 20000 - G.ENERGY) SHCHANGE = G.ENERGY - 20000;
  if (SHCHANGE < 0 && AbsValue(SHCHANGE) <= G.SHENERGY) {
    G.ENERGY = G.ENERGY - SHCHANGE - 100;
    G.SHENERGY = G.SHENERGY + SHCHANGE;
    Report(" reports, ' ", AbsValue(SHCHANGE), " energy units drained from shields.'");
    return;
  }
  if (SHCHANGE > 0 && G.ENERGY >= SHCHANGE + 100) {
    G.ENERGY = G.ENERGY - SHCHANGE - 100;
    G.SHENERGY = G.SHENERGY + SHCHANGE;
    Report(" reports,' ", SHCHANGE, " energy units diverted to shields.'");
  }
}
