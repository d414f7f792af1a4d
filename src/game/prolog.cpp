// PROLOG: the orders screen at the start of every game, then a key.
#include "console/console.h"
#include "game/print.h"
#include "game/procedures.h"
#include "game/startup.h"
#include "game/state.h"

namespace {

void Line(std::initializer_list<Text> items) {
  for (const Text& item : items) PrintItem(item);
  EndLine();
}

void PrintOrders(float commanderEstimate) {
  UseColor(G.BLACK);
  ClearScreen();
  UseColor(G.RED);
  PrintItem("STARFLEET ORDERS, STARDATE:");
  PrintNumberItem(G.IDATE);
  EndLine();

  UseColor(G.BLACK);
  Line({"Congratulations, you are now in command of the United"});
  Line({"Federation of Planets Starship, the U.S.S. Enterprise."});
  Line({"Unfortunately, negotiations with the ", G.MENEMIES, "s have"});
  Line({"broken down. A state of war exists."});
  Line({""});
  Line({"Your mission is most distasteful:"});
  PrintItem("You are to search out and destroy ");
  UseColor(G.FRED);
  PrintItem("ALL ");
  UseColor(G.BLACK);
  PrintItem(G.MENEMIES);
  PrintItem("s that you encounter.");
  EndLine();
  EndLine();

  if (G.LEVEL > 1) {
    Line({"Intelligence reports that the Romulans are helping the ", G.MENEMIES, "s"});
    Line({"and have just implemented a breakthrough in cloaking technology."});
    UseColor(G.RED);
    EndLine();
    Line({"REPORTS ARE THAT EVEN WITH ALL SHORT RANGE SENSORS TRAINED ON"});
    Line({"ROMULAN SHIPS WITH THE NEW CLOAKING DEVICE, THEY WILL STAY"});
    Line({"INVISIBLE IF THEY HAVE ENOUGH POWER."});
    EndLine();
    UseColor(G.BLACK);
  }

  if (G.LEVEL == 2) {
    PrintItem("Intelligence reports ");
    PrintNumberItem(G.BERZERKS);
    Line({" sightings of ", G.BENEMIES, "s"});
    Line({"recently. They are quite dangerous."});
    EndLine();
    Line({"Intelligence also reports interception of ", G.MENEMIES, " communications"});
    PrintItem("which may indicate as many as ");
    PrintNumberItem(commanderEstimate);
    Line({" ", G.MENEMIES, " Commander Ships"});
    Line({"and at least one of the ", G.MENEMIES,
          " Emperor's Super Commanders may be operational."});
    EndLine();
  }

  Line({"Strike any key to begin your mission..."});
}

}  // namespace

void PROLOG() {
  // The estimate is drawn once, so a page shown again keeps its figure.
  float commanderEstimate = 0;
  if (G.LEVEL == 2) commanderEstimate = G.COMMANDERS + RoundToShort(2 * RandomNumber());

  // No count yet, so the first pass shows the page; after that the page comes
  // again whenever the help pages took the screen, still waiting for its key.
  int helpShown = -1;
  for (;;) {
    if (HelpShownDuringStartUp() != helpShown) {
      helpShown = HelpShownDuringStartUp();
      // F1 would cut the page short; it waits for the key wait.
      HoldKeyEvents();
      PrintOrders(commanderEstimate);
      ReleaseKeyEvents();
      continue;
    }
    if (!PollKey().empty()) break;
  }
}
