// The number entry of the ship's commands.
#pragma once

// Reads a number entry after its question. Gives false, with `value` 0 and no
// overflow error, when the typed number lies beyond a float's range.
bool ReadFittingNumber(float& value);
