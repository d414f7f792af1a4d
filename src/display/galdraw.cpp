#include "game/print.h"
#include "game/procedures.h"
#include "game/state.h"

namespace {

void Clamp(float& coordinate) {
  if (coordinate < 1) coordinate = 1;
  if (coordinate > 9) coordinate = 9;
}

}  // namespace

void GALDRAW() {
  DisableTimerEvent();
  Clamp(G.SX);
  Clamp(G.SY);

  G.CRG = CursorRow();
  G.CCG = CursorColumn();
  SetTextWindow(1, 24);
  UseColor(G.BLUE);

  LocateCursor(1, 1);
  PrintLine("            Explored Galaxy Map                    ");
  EndLine();
  PrintLine("     1   2   3   4   5   6   7   8   9         ");

  for (float y = 1; y <= 9; y++) {
    UseColor(G.BLUE);
    PrintItem(NumberToText(y));
    PrintItem(" ");
    UseColor(G.BLACK);
    for (float x = 1; x <= 9; x++) {
      const Text g = G.GAL(x, y);
      if (x == G.SX && y == G.SY) {
        // The ship's quadrant stands out whatever it holds.
        UseColor(G.FRED);
        PrintItem(" ");
        PrintItem(g);
        UseColor(G.BLACK);
      } else {
        UseColor(FindText(g, "B") != 0 ? G.PURPLE : G.BLACK);
        PrintItem(" ");
        PrintItem(g);
      }
    }
    UseColor(G.BLUE);
    PrintItem(NumberToText(y));
    EndLine();
  }

  SetTextWindow(21, 24);
  if (G.CRG < 21) {
    G.CRG = 24;
    G.CCG = 1;
  }
  LocateCursor(G.CRG, G.CCG);
  // Docked, the tick stays off.
  if (G.CONDITION >= 0) EnableTimerEvent();
}
