// PROLOG: the orders screen at the start of every game, then a key.
#include "console/console.h"
#include "game/print.h"
#include "game/procedures.h"
#include "game/state.h"

namespace {

void Line(std::initializer_list<Text> items) {
  for (const Text& item : items) PrintItem(item);
  EndLine();
}

void PrintOrders() {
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
    PrintNumberItem(G.COMMANDERS + RoundToShort(2 * RandomNumber()));
    Line({" ", G.MENEMIES, " Commander Ships"});
    Line({"and at least one of the ", G.MENEMIES,
          " Emperor's Super Commanders may be operational."});
    EndLine();
  }

  Line({"Strike any key to begin your mission..."});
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
