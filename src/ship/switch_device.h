// What the shields and the cloak commands share.
#pragma once

#include "console/console.h"

// Switches a device between on (1) and off (0) for 100 units of energy; a
// damaged device (negative) is refused with the navigator's `damagedReport`.
void SwitchDevice(float& device, const Text& damagedReport);
