#include "combat/wreck.h"

#include "game/print.h"
#include "game/state.h"

void ReportWreck(float x, float y, const char* at) {
  UseColor(G.RED);
  PrintItem(G.WOFFICER);
  PrintItem(" reports, 'Enemy ");
  PrintItem(G.WOFFICER == "Chekov" ? "wessel" : "vessel");
  PrintItem(at);
  PrintNumberItem(x);
  PrintItem(",");
  PrintNumberItem(y);
  PrintItem(" just exploded, Sir.'");
  EndLine();
  UseColor(G.BLUE);
}
