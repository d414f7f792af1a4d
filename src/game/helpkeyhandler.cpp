// The help-key handler: F1 between two steps shows the help pages, then puts
// the hint line and the prompt back, wherever the game was.
#include "game/print.h"
#include "game/procedures.h"
#include "game/prompt.h"
#include "game/state.h"

void HELPKEYHANDLER() {
  COMSCREEN();
  // The start-up questions have no prompt to put back.
  if (G.STARTINGUP == 1) return;

  ClearScreen();
  PrintPrompt(kHandlerHint);
}
