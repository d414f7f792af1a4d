// HELP: Star Fleet tries to beam the ship to the nearest charted star base.
#include <vector>

#include "game/print.h"
#include "game/procedures.h"
#include "game/state.h"
#include "ship/charted_bases.h"

namespace {

struct Base {
  ChartedBase quadrant;
  float distance = 0.0f;
};

Base Measured(const ChartedBase& quadrant) {
  const float squares = Power(quadrant.x - G.SX, 2.0f) + Power(quadrant.y - G.SY, 2.0f);
  return Base{quadrant, SquareRoot(squares)};
}

// The last base found holds a tie for the nearest; otherwise the first of the
// nearest wins.
Base Nearest(const std::vector<ChartedBase>& bases) {
  Base chosen = Measured(bases.back());
  for (const ChartedBase& quadrant : bases) {
    const Base base = Measured(quadrant);
    if (base.distance < chosen.distance) chosen = base;
  }
  return chosen;
}

void NoBasesLeft() {
  PrintReport({G.SOFFICER, " says, 'No bases left, Captain. We are on our own.'"});
}

void Rescued(const Base& base) {
  PrintReport({"SUCCEEDS !!"});
  ArriveDocked(base.quadrant);
  INITSECT();
  MAKEDISPLAY();
}

}  // namespace

void HELP() {
  G.HELPCOUNT = G.HELPCOUNT + 1.0f;
  if (G.CONDITION < 0.0f) {
    PrintReport({G.DOCTOR, " exclaims, 'Are you having those memory lapses again, Captain ?'"});
    return;
  }
  if (G.BASES == 0.0f) {
    NoBasesLeft();
    return;
  }

  ClearScreen();
  UseColor(G.BLUE);
  PrintItem("Star Fleet attempts to use the experimental (Patent Pending)");
  UseColor(G.RED);
  PrintItem(" GALACTIC TRANSPORTER BEAM.");
  EndLine();
  UseColor(G.BLUE);

  // Read only now: a tick during the announcement can change the chart. A
  // chart without a base leaves nowhere to beam the ship to, whatever the
  // count of bases says.
  const std::vector<ChartedBase> bases = ChartedBases();
  if (bases.empty()) {
    NoBasesLeft();
    return;
  }
  const Base base = Nearest(bases);
  PrintItem("Nearest Star Base is in quadrant ");
  PrintNumberItem(base.quadrant.x);
  PrintItem(",");
  PrintNumberItem(base.quadrant.y);
  EndLine();
  DELAY(2.0f);

  // Each attempt succeeds with a chance of 1 - distance * distance / 50: none from
  // about seven quadrants away.
  const float reach = Power(base.distance, 2.0f);
  for (float attempt = 1.0f; attempt <= 3.0f; attempt += 1.0f) {
    PrintItem("Materialization attempt # ");
    PrintNumberItem(attempt);
    PrintItem(" ");
    DELAY(0.5f);
    if (RandomNumber() * 50.0f > reach) {
      Rescued(base);
      return;
    }
    PrintItem("FAILS");
    EndLine();
  }

  ClearScreen();
  UseColor(G.RED);
  PrintLine("Star Fleet to Enterprise: We cannot help you.");
  PrintLine("Good Luck Enterprise...");
  UseColor(G.BLUE);
  DELAY(3.0f);
}
