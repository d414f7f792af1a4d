#include "game/startup.h"

#include "game/state.h"

namespace {
int gHelpDuringStartUp = 0;
}  // namespace

// MAKEDISPLAY saves the cursor, never at row 0, on its first run of a game;
// the reset at the restart point sets it back to 0.
bool InStartUp() { return G.CRM == 0; }

void NoteHelpDuringStartUp() { ++gHelpDuringStartUp; }

int HelpShownDuringStartUp() { return gHelpDuringStartUp; }
