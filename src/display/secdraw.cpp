#include "display/drawing.h"
#include "game/coordinate.h"
#include "game/print.h"
#include "game/procedures.h"
#include "game/state.h"
#include "game/tables.h"

namespace {

// The colour of a cell's symbol; an empty sector and a black hole stay black.
void SymbolColor(const Text& c) {
  UseColor(G.BLACK);
  if (c == CharText(kStarCode)) UseColor(G.ORANGE);
  if (c == CharText(kBerserkerCode)) UseColor(G.PURPLE);
  if (c == "K") UseColor(G.ORANGE);
  if (c == "S") UseColor(G.FRED);
  if (c == "C") UseColor(G.RED);
  if (c == "P") UseColor(G.GREEN);
  if (IsShipLetter(c)) UseColor(G.FBLUE);
  if (c == "B") UseColor(G.BLUE);
  if (c == "*") UseColor(G.PURPLE);
}

}  // namespace

void SECDRAW() {
  DisableTimerEvent();
  ClampCoordinate(G.EX);
  ClampCoordinate(G.EY);
  G.SEC(G.EX, G.EY) = ShipClassOf(G.SHIP).letter;

  BeginDrawing(G.CRS, G.CCS);
  SetTextMode();
  SetTextWindow(1, 24);
  UseColor(G.BLUE);

  // The quadrant is shown as it stands; the galaxy map clamps it later.
  LocateCursor(1, 52);
  PrintItem("  Sector");
  PrintNumberItem(G.SX);
  PrintItem(",");
  PrintNumberItem(G.SY);
  PrintItem(" Map");
  EndLine();
  LocateCursor(3, 48);
  PrintItem("  1  2  3  4  5  6  7  8  9");
  EndLine();

  for (float y = 1; y <= 9; y++) {
    UseColor(G.BLUE);
    LocateCursor(y + 3, 46);
    PrintItem(NumberToText(y));
    UseColor(G.BLACK);
    for (float x = 1; x <= 9; x++) {
      const Text c = G.SEC(x, y);
      SymbolColor(c);
      if (c == "R") {
        // A Romulan under its cloak looks like empty space.
        if (G.STRENGTH(x, y) > 1500) {
          PrintItem("  .");
          continue;
        }
        UseColor(G.ORANGE);
      }
      PrintItem("  ");
      PrintItem(!ClassicNames() && c == "K" ? LeftText(G.MENEMIES, 1) : c);
      UseColor(G.BLACK);
    }
    UseColor(G.BLUE);
    PrintItem(" ");
    PrintItem(NumberToText(y));
    EndLine();
  }

  EndDrawing(G.CRS, G.CCS);
  // Docked, the tick stays off.
  if (G.CONDITION >= 0) EnableTimerEvent();
}
