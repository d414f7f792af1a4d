// DELAY: holds the game for some seconds of wall-clock time with the tick off.
#include "console/console.h"
#include "game/procedures.h"

namespace {
constexpr float kDay = 86400;
}  // namespace

void DELAY(float seconds) {
  DisableTimerEvent();
  const float start = SecondsSinceMidnight();
  float end = static_cast<float>(static_cast<double>(start) + static_cast<double>(seconds));
  const bool acrossMidnight = end >= kDay;
  if (acrossMidnight) {
    // The end counted from the coming midnight.
    const float remainder = end - FloorValue(end);
    end = FloorValue(end) / kDay;
    end = end - FloorValue(end);
    end = end * kDay + remainder;
  }

  // Midnight shows as the clock going back. Watching for that, rather than
  // comparing dates, keeps a pause from waiting a day more when the date is
  // read on the other side of midnight than the time, and ends a pause whose
  // end falls after the clock's last reading of the day.
  bool midnightPassed = false;
  float last = start;
  for (;;) {
    const float now = SecondsSinceMidnight();
    if (now < last) midnightPassed = true;
    last = now;
    float left = 0;
    if (acrossMidnight && !midnightPassed) {
      left = kDay - now + end;
    } else if (!midnightPassed || acrossMidnight) {
      left = end - now;
    }
    if (left <= 0) break;
    IdleWait(left);
  }
  EnableTimerEvent();
}
