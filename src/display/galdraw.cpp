/*
 * Draws the explored galaxy map at the top of the screen as a 9 by 9 grid of the charted GAL
 * texts, with row numbers on both sides. The ship's quadrant prints in FRED; a quadrant whose text
 * holds a B prints in PURPLE. The ship's coordinates are clamped first, and the cursor is kept in
 * CRG and CCG across the drawing.
 */
#include "display/drawing.h"
#include "game/coordinate.h"
#include "game/print.h"
#include "game/procedures.h"
#include "game/state.h"

void GALDRAW() {
  DisableTimerEvent();
  ClampCoordinate(G.SX);
  ClampCoordinate(G.SY);

  BeginDrawing(G.CRG, G.CCG);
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
        // FindText returns 0 only when there is no B, so a chart such as "2B6" prints in purple.
        UseColor(FindText(g, "B") != 0 ? G.PURPLE : G.BLACK);
        PrintItem(" ");
        PrintItem(g);
      }
    }
    UseColor(G.BLUE);
    PrintItem(NumberToText(y));
    EndLine();
  }

  EndDrawing(G.CRG, G.CCG);
  // Docked, the tick stays off.
  if (G.CONDITION >= 0) EnableTimerEvent();
}
