/*
 * Hands the cloak flag and its damage report to the shared device switch.
 */
#include "game/procedures.h"
#include "game/state.h"
#include "ship/switch_device.h"

void CHNGCLOAK() { SwitchDevice(G.CLOAK, " reports, 'Cloaking Device damaged, Captain.'"); }
