#include <limits>

#include "game/print.h"
#include "game/procedures.h"
#include "game/state.h"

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

// The amount typed. A figure beyond a float's range would overflow; it stands
// for an infinite amount of its sign, which the tests below refuse (more than
// the ship holds) or take as emptying the shields.
float Amount(const Text& text) {
  if (NumberFitsFloat(text)) return TextToNumber(text);
  const float infinite = std::numeric_limits<float>::infinity();
  return LeftText(TrimLeft(text), 1) == "-" ? -infinite : infinite;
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

  Text amount = G.C;
  if (G.C.empty()) {
    UseColor(G.RED);
    PrintItem(G.WOFFICER);
    PrintItem(" asks, 'By how much to we change the shield energy ");
    PrintText("? ");
    amount = ReadLine(Entry::Number);
  }
  float SHCHANGE = Amount(amount);

  if (SHCHANGE > G.ENERGY) {
    UseColor(G.RED);
    PrintItem(G.ENGINEER);
    PrintLine(" says, 'But Captain, we need a wee bit more energy to do that !'");
    UseColor(G.BLUE);
    return;
  }
  if (SHCHANGE < 0 && AbsValue(SHCHANGE) >= G.SHENERGY) {
    G.ENERGY = G.ENERGY + G.SHENERGY - 100;
    G.SHENERGY = 0;
    UseColor(G.RED);
    PrintItem(G.NAVIGATOR);
    PrintLine(" reports, 'All energy drained from shields.'");
    UseColor(G.BLUE);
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
