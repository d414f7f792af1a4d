/*
 * Saves the cursor in G.X and G.Y, prints the hint on row 25, then restores it.
 */
#include "game/prompt.h"

#include "game/print.h"
#include "game/state.h"

void PrintPrompt(const char* hint) {
  UseColor(G.RED);
  G.X = CursorColumn();
  G.Y = CursorRow();
  LocateCursor(25, 1);
  PrintItem(hint);
  LocateCursor(G.Y, G.X);
  UseColor(G.BLUE);
  PrintItem("Command ? ");
}
