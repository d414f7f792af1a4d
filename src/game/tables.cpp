/*
 * Copies a chosen name set or colour set into the game state's matching fields, and tells which
 * name set is in force.
 */
#include "game/tables.h"

#include "game/state.h"

void UseNameSet(const NameSet& names) {
  G.DOCTOR = names.DOCTOR;
  G.ENGINEER = names.ENGINEER;
  G.WOFFICER = names.WOFFICER;
  G.COFFICER = names.COFFICER;
  G.SOFFICER = names.SOFFICER;
  G.NAVIGATOR = names.NAVIGATOR;
  G.MENEMIES = names.MENEMIES;
  G.BENEMIES = names.BENEMIES;
}

// Only the enemy name is compared; the two shown sets differ there, "Klingon" against "Ferengi".
bool ClassicNames() { return G.MENEMIES == kClassicNames.MENEMIES; }

void UseColorSet(const ColorSet& colors) {
  G.BACKGROUND = colors.BACKGROUND;
  G.BLACK = colors.BLACK;
  G.BLUE = colors.BLUE;
  G.RED = colors.RED;
  G.GREEN = colors.GREEN;
  G.FRED = colors.FRED;
  G.FBLUE = colors.FBLUE;
  G.PURPLE = colors.PURPLE;
  G.ORANGE = colors.ORANGE;
}
