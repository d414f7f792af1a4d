// PROLOG: the orders screen at the start of every game, then a key.
#include "console/console.h"
#include "game/print.h"
#include "game/procedures.h"
#include "game/state.h"

namespace {

void PrintOrders() {
  UseColor(G.BLACK);
  ClearScreen();
  UseColor(G.RED);
  PrintItem("STARFLEET ORDERS, STARDATE:");
  PrintNumberItem(G.IDATE);
  EndLine();

  UseColor(G.BLACK);
  PrintLine("Congratulations, you are now in command of the United");
  PrintLine("Federation of Planets Starship, the U.S.S. Enterprise.");
  PrintLine({"Unfortunately, negotiations with the ", G.MENEMIES, "s have"});
  PrintLine("broken down. A state of war exists.");
  PrintLine("");
  PrintLine("Your mission is most distasteful:");
  PrintItem("You are to search out and destroy ");
  UseColor(G.FRED);
  PrintItem("ALL ");
  UseColor(G.BLACK);
  PrintItem(G.MENEMIES);
  PrintItem("s that you encounter.");
  EndLine();
  EndLine();

  if (G.LEVEL > 1) {
    PrintLine({"Intelligence reports that the Romulans are helping the ", G.MENEMIES, "s"});
    PrintLine("and have just implemented a breakthrough in cloaking technology.");
    UseColor(G.RED);
    EndLine();
    PrintLine("REPORTS ARE THAT EVEN WITH ALL SHORT RANGE SENSORS TRAINED ON");
    PrintLine("ROMULAN SHIPS WITH THE NEW CLOAKING DEVICE, THEY WILL STAY");
    PrintLine("INVISIBLE IF THEY HAVE ENOUGH POWER.");
    EndLine();
    UseColor(G.BLACK);
  }

  if (G.LEVEL == 2) {
    PrintItem("Intelligence reports ");
    PrintNumberItem(G.BERZERKS);
    PrintLine({" sightings of ", G.BENEMIES, "s"});
    PrintLine("recently. They are quite dangerous.");
    EndLine();
    PrintLine({"Intelligence also reports interception of ", G.MENEMIES, " communications"});
    PrintItem("which may indicate as many as ");
    PrintNumberItem(G.COMMANDERS + RoundToShort(2 * RandomNumber()));
    PrintLine({" ", G.MENEMIES, " Commander Ships"});
    PrintLine({"and at least one of the ", G.MENEMIES,
               " Emperor's Super Commanders may be operational."});
    EndLine();
  }

  PrintLine("Strike any key to begin your mission...");
}

}  // namespace

void PROLOG() {
  // F1 in a later game waits until the page stands whole: its help pages end
  // on the main screen, which would narrow the text window under the rows
  // still to come.
  HoldKeyEvents();
  PrintOrders();
  ReleaseKeyEvents();
  // The help pages leave the main screen over the page; the wait goes on.
  WaitForKey();
}
