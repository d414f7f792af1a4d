#include "game/dispatch.h"
#include "game/print.h"
#include "game/procedures.h"
#include "game/prompt.h"
#include "game/state.h"
#include "game/tables.h"

namespace {

constexpr char kCtrlN[] = "\x0e";

bool AnotherGameAsked() { return G.ENDOFGAME == 1; }

// Before every command the Next Generation bridge picks who answers.
void DrawOfficer() {
  if (ClassicNames()) return;
  const float r = RandomNumber();
  const Text officer = r > 0.5f ? "Riker" : kNextGenerationNames.WOFFICER;
  G.COFFICER = officer;
  G.WOFFICER = officer;
}

enum class Pass { kGoesOn, kNewGame };

Pass CommandPass() {
  UseColor(G.BLUE);
  EnableTimerEvent();
  if (G.KLINGONS < 1) {
    ENDGAME();
    if (AnotherGameAsked()) return Pass::kNewGame;
  }
  PrintPrompt(kHint);

  Text first;
  for (;;) {
    // PollKey itself sleeps while nothing is to be done.
    first = PollKey();
    // A handler may have ended the game during the wait; its key is dropped.
    if (AnotherGameAsked()) return Pass::kNewGame;
    if (!first.empty()) break;
  }
  if (first == kCtrlN) {
    ClearScreen();
    return Pass::kGoesOn;
  }

  UseColor(G.BLACK);
  PrintItem(first);
  const Text rest = ReadLine(Entry::Line);
  if (AnotherGameAsked()) return Pass::kNewGame;
  G.C = first + rest;
  ClearScreen();
  DrawOfficer();
  G.ODATE = G.SDATE;
  G.CGAL(G.SX, G.SY) = G.SDATE;
  G.C = UpperCase(G.C);
  G.C = TrimLeft(G.C);
  G.C = TrimRight(G.C);

  bool repair = true;
  if (const Command* command = MatchCommand(G.C)) {
    command->run();
    if (command->volley) KATTACKS();
    repair = command->repair;
  }
  if (AnotherGameAsked()) return Pass::kNewGame;
  if (repair) REPAIRS();
  return Pass::kGoesOn;
}

}  // namespace

void COMMANDLOOP() {
  while (CommandPass() == Pass::kGoesOn) {
  }
  SetTextWindow(1, 24);
  ClearScreen();
}
