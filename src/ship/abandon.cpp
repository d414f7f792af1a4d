// ABANDON: the crew leaves the ship; a star base gives it the replacement
// ship, or, with no base left, the lifeboats end the game.
#include <vector>

#include "game/print.h"
#include "game/procedures.h"
#include "game/state.h"
#include "game/tables.h"
#include "ship/charted_bases.h"

namespace {

void Lifeboats() {
  UseColor(G.RED);
  PrintLine("You and your crew drift in lifeboats for months, starving");
  PrintItem("to death while the ");
  PrintItem(G.MENEMIES);
  PrintItem("s win the war. Your name becomes ");
  EndLine();
  PrintLine("equated with cowardice.");
  DELAY(5.0f);
  UseColor(G.BLUE);
  G.SHIP = kQuahog.name;
  ENDGAME();
}

void ReplacementShip() {
  DisableTimerEvent();
  SetTextWindow(1, 24);
  ClearScreen();
  UseColor(G.RED);
  PrintLine("You and your crew drift in space for weeks. Finally, you are rescued");
  PrintLine("by a Alligatorian brothel-boat and returned to Star Fleet. After much");
  PrintLine("deliberation, it is decided to let you have another ship, although you");
  PrintLine("cannot be trusted with one of the good ones. You are given command of");
  PrintLine("the U.S.S. Quahog.");
  UseColor(G.BLUE);
  DELAY(15.0f);

  G.SHIP = kQuahog.name;
  G.ENERGY = kQuahog.energy;
  G.TORPEDOES = kQuahog.torpedoes;
  G.SHENERGY = kQuahog.shieldEnergy;
  // A chart that shows no base, whatever the count of bases says, has nowhere
  // in the galaxy to put the new ship: the crew is left in the lifeboats.
  const std::vector<ChartedBase> charted = ChartedBases();
  if (charted.empty()) {
    Lifeboats();
    return;
  }
  ArriveDocked(charted.front());

  ClearScreen();
  LocateCursor(24, 1);
  INITSECT();
  MAKEDISPLAY();
  EnableTimerEvent();
}

}  // namespace

void ABANDON() {
  DisableTimerEvent();
  if (G.CONDITION < 0.0f) {
    PrintReport({G.DOCTOR, " exclaims, 'Are you having those memory lapses again, Captain ?'"});
    EnableTimerEvent();
    return;
  }

  AlertTone();
  UseColor(G.RED);
  PrintLine("ABANDON SHIP ! ABANDON SHIP ! ALL HANDS, ABANDON SHIP !");
  AlertTone();
  DELAY(5.0f);

  if (G.BASES == 0.0f) {
    Lifeboats();
    return;
  }
  if (FindShipClass(G.SHIP) == &kQuahog) {
    UseColor(G.RED);
    PrintLine({G.SOFFICER, " says, 'Star Fleet will execute us if we abandon again, Captain.'"});
    PrintLine("  'I think I would rather disobey this order.'");
    UseColor(G.BLUE);
    EnableTimerEvent();
    return;
  }
  ReplacementShip();
}
