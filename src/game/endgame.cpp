/*
 * Scores a finished game and asks whether to play again. ENDGAME stops the tick and clears the
 * whole page. It then weights the counts in G and sums them into one total, printing a line only
 * for each part that is not zero. Last, it reads the answer: one starting with N ends the program,
 * any other sets ENDOFGAME.
 */
#include "game/print.h"
#include "game/procedures.h"
#include "game/roster.h"
#include "game/state.h"
#include "game/tables.h"

namespace {

// The texts are printed as items, then the number with its trailing blank, and the line is closed.
void PrintNumberLine(std::initializer_list<Text> texts, float number) {
  for (const Text& text : texts) PrintItem(text);
  PrintNumberItem(number);
  EndLine();
}

}  // namespace

void ENDGAME() {
  DisableTimerEvent();
  SetTextWindow(1, 24);
  ClearScreen();

  // Kills are the drop from the counts saved at start-up, times a weight: OKLINGONS 20 and
  // KLINGONS 15 give 5 × 100 = 500.
  const float klingons = (G.OKLINGONS - G.KLINGONS) * 100;
  const float commanders = (G.OCOMMANDERS - G.COMMANDERS) * 500;
  const float supers = (G.OSUPERS - G.SUPERS) * 1000;
  const float romulans = (G.OROMULANS - G.ROMULANS) * 500;
  const float berserkers = G.KBERZERKERS * 3000;
  const float bases = G.BASEDESTROYED * -5000;
  const float planets = G.PLANETSLOST * -1000;
  const float rescues = G.HELPCOUNT * -500;
  // Each stardate used costs 100: a start at 5100 and an end at 5130 give 30 × -100 = -3000.
  const float time = (G.SDATE - G.IDATE) * -100;
  // The ship counts as abandoned when its class is found to be kQuahog.
  const bool abandonedShip = FindShipClass(G.SHIP) == &kQuahog;
  const float abandoned = abandonedShip ? -5000.0f : 0.0f;
  float total = bases + planets + klingons + supers + romulans;
  total = total + commanders + berserkers + time + rescues;
  total = total + abandoned;

  UseColor(G.RED);
  PrintLine("Your score for this game is as follows:");
  if (klingons != 0) {
    PrintNumberItem(G.OKLINGONS - G.KLINGONS);
    PrintNumberLine({" ", G.MENEMIES, " Kills :   "}, klingons);
  }
  if (commanders != 0) {
    PrintNumberItem(G.OCOMMANDERS - G.COMMANDERS);
    PrintNumberLine({" Commander Kills : "}, commanders);
  }
  if (supers != 0) {
    PrintNumberItem(G.OSUPERS - G.SUPERS);
    PrintNumberLine({" Super Commander Kills : "}, supers);
  }
  if (romulans != 0) {
    PrintNumberItem(G.OROMULANS - G.ROMULANS);
    PrintNumberLine({" Romulan Kills : "}, romulans);
  }
  if (berserkers != 0) {
    PrintNumberItem(G.KBERZERKERS);
    PrintNumberLine({" ", G.BENEMIES, " Kills : "}, berserkers);
  }
  if (bases != 0) {
    PrintItem("For destroying ");
    PrintNumberItem(G.BASEDESTROYED);
    PrintNumberLine({" Star Bases : "}, bases);
  }
  if (planets != 0) {
    PrintItem("For destroying ");
    PrintNumberItem(G.PLANETSLOST);
    PrintNumberLine({" Planets : "}, planets);
  }

  // BFLAG is set here to the number of following Berserkers, each costing 200; that part and
  // EATEN's 2000 each are taken from the total only further down.
  G.BFLAG = CountFollowers();
  if (G.BFLAG != 0) {
    PrintNumberLine({"For being dumb enough to annoy a ", G.BENEMIES, " : "}, -G.BFLAG * 200);
  }
  if (G.HELPCOUNT > 0) PrintNumberLine({"For needing to be helped by a Star Base : "}, rescues);
  if (G.EATEN != 0) {
    PrintItem("For letting a ");
    PrintItem(G.BENEMIES);
    PrintLine(" kill you : -2000");
  }
  if (abandonedShip) PrintLine("For abandoning the Enterprise : -5000");
  PrintLine("For taking your sweet ");
  PrintNumberLine({"time on this mission : "}, time);
  EndLine();
  total = total - G.BFLAG * 200;
  total = total - G.EATEN * 2000;
  PrintNumberLine({"TOTAL SCORE : "}, total);
  for (int i = 0; i < 4; i++) EndLine();

  Text answer = AskItem("Would you like to play another game (<cr>=Y) ");
  // A bare Enter counts as yes.
  if (answer.empty()) answer = "Y";
  answer = UpperCase(answer);
  if (LeftText(answer, 1) == "N") {
    SetColor(7, 0);
    SetTextMode();
    ClearScreen();
    EndProgram();
  }
  // An answer not starting with N returns here with ENDOFGAME at 1.
  G.ENDOFGAME = 1;
}
