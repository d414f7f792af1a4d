#include "game/procedures.h"

// Built with its own command; until then it does nothing.
void SWAIT() {}
