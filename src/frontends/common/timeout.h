// Waits in seconds as poll's timeout.
#pragma once

#include <climits>
#include <cmath>

namespace zarv {

// Whole milliseconds rounded up, so a wait never ends before its time; -1 (no
// limit) for an endless one.
inline int PollMilliseconds(double seconds) {
  if (std::isinf(seconds)) return -1;
  if (seconds <= 0.0) return 0;
  return static_cast<int>(std::fmin(std::ceil(seconds * 1000.0), INT_MAX));
}

}  // namespace zarv
