/*
 * Prints the weapons officer's one-line report that an enemy vessel at x, y exploded, in red, then
 * returns to blue.
 */
#include "combat/wreck.h"

#include "game/print.h"
#include "game/state.h"
#include "game/tables.h"

void ReportWreck(float x, float y, const char* at) {
  UseColor(G.RED);
  PrintItem(G.WOFFICER);
  PrintItem(" reports, 'Enemy ");
  PrintItem(ClassicNames() ? "wessel" : "vessel");
  PrintItem(at);
  PrintNumberItem(x);
  PrintItem(",");
  PrintNumberItem(y);
  PrintItem(" just exploded, Sir.'");
  EndLine();
  UseColor(G.BLUE);
}
