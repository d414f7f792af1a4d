#include "game/procedures.h"

// The repair step; for now only its closing full redraw.
void REPAIRS() { MAKEDISPLAY(); }
