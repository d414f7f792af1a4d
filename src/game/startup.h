// Start-up as the help key sees it. In a later game the help key is still
// bound from the game before, so F1 can come while the questions are asked or
// the orders screen waits, before this game has a main screen to go back to.
#pragma once

// From the restart point until the game's main screen is first drawn; no
// help page returns to a main screen then, and no tick runs.
bool InStartUp();
// The help pages gave the screen back to start-up; the orders screen counts
// these to know when to show itself again.
void NoteHelpDuringStartUp();
int HelpShownDuringStartUp();
