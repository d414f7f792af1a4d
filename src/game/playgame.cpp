#include "game/procedures.h"

// Game after game: the command loop returns when another game was asked for.
void PLAYGAME() {
  for (;;) {
    RESTARTPOINT();
    COMMANDLOOP();
  }
}
