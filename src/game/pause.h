// Waiting on the wall clock.
#pragma once

// Waits `seconds` of wall-clock time, across midnight too; key and timer events
// run meanwhile as between any two steps. The timed pause `DELAY` is this with
// the tick off.
void PauseSeconds(float seconds);
