#include "game/procedures.h"

// The timed pause is built with the tick handler; until then it returns at once.
void DELAY(float) {}
