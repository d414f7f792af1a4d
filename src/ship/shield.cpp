/*
 * Toggles G.SHIELDS through SwitchDevice, with the navigator's shield damage report.
 */
#include "game/procedures.h"
#include "game/state.h"
#include "ship/switch_device.h"

void SHIELD() { SwitchDevice(G.SHIELDS, " reports, 'Shields are damaged, Captain.'"); }
