/*
 * Holds the one shared GameState; a reset replaces it with defaults.
 */
#include "game/state.h"

GameState G;

void ResetProgramState() { G = GameState{}; }
