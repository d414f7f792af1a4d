// DELAY: holds the game for some seconds of wall-clock time with the tick off.
#include "console/console.h"
#include "game/pause.h"
#include "game/procedures.h"

namespace {
constexpr float kDay = 86400;
}  // namespace

// The time passed is summed step by step, a step across midnight counted
// through it, so a pause ends after its seconds whatever the date does.
void PauseSeconds(float seconds) {
  float last = SecondsSinceMidnight();
  float waited = 0;
  while (waited < seconds) {
    IdleWait(seconds - waited);
    const float now = SecondsSinceMidnight();
    float step = now - last;
    if (step < 0) step = step + kDay;
    waited = waited + step;
    last = now;
  }
}

void DELAY(float seconds) {
  DisableTimerEvent();
  PauseSeconds(seconds);
  EnableTimerEvent();
}
