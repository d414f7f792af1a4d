// The time warp: the clock jumps into the past or the future; the past gives
// back the quadrants as they were created.
#include "game/print.h"
#include "game/procedures.h"
#include "game/state.h"

namespace {

// Every quadrant charted after the new stardate gets its created contents
// back, and with them its regular ships. A star base shows on the chart again
// but is not counted among the bases left.
void RestoreQuadrants(float warpDate) {
  for (float x = 1; x <= 9; x++) {
    for (float y = 1; y <= 9; y++) {
      if (!(G.CGAL(x, y) > warpDate)) continue;
      // The count the quadrant really holds: a chart never made ("---",
      // "-B-") shows none, and its ships must not be added a second time.
      const float heldKlings = TextToNumber(LeftText(G.HGAL(x, y), 1));
      const float origKlings = TextToNumber(LeftText(G.OGAL(x, y), 1));
      G.KLINGONS = G.KLINGONS + origKlings - heldKlings;
      G.HGAL(x, y) = G.OGAL(x, y);
      G.GAL(x, y) = G.HGAL(x, y);
      G.CGAL(x, y) = warpDate;
    }
  }
}

}  // namespace

void TIMEWARP() {
  PrintItem(G.SOFFICER);
  PrintLine(" reports, 'We seem to be in a time-warp, Captain.'");

  const float r1 = RandomNumber();
  const float passed = G.SDATE - G.IDATE;
  const auto jump = static_cast<float>(static_cast<double>(r1) * 1.5 * static_cast<double>(passed));
  float warpDate = jump;
  const float r2 = RandomNumber();
  if (r2 > 0.5f) {
    warpDate = G.SDATE - warpDate;
  } else {
    warpDate = G.SDATE + warpDate;
  }

  if (warpDate < G.SDATE) {
    PrintItem(G.SOFFICER);
    PrintLine(" reports, 'Our Stellar Chronometer is running backwards !'");
    RestoreQuadrants(warpDate);
  }
  if (warpDate > G.SDATE) {
    PrintItem(G.SOFFICER);
    PrintLine(" reports, 'Our Stellar Chronometer is running foward at an incredible rate !'");
  }

  DELAY(10);

  PrintItem(G.NAVIGATOR);
  PrintItem(" says, 'We seemed to have stopped at Stardate ");
  PrintNumberItem(warpDate);
  PrintLine(".'");
  PrintItem("'We went into the timewarp at Stardate ");
  PrintNumberItem(G.SDATE);
  PrintLine(".'");

  G.SDATE = warpDate;
  G.ODATE = G.SDATE;
  MAKEDISPLAY();
}
