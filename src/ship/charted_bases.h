// What the abandon and the help commands share: the star bases that the chart
// shows and the ship's arrival at one of them.
#pragma once

#include <vector>

struct ChartedBase {
  float x = 0.0f;
  float y = 0.0f;
};

// Every quadrant of the chart that shows a base, columns outer, rows inner.
std::vector<ChartedBase> ChartedBases();
// The ship is docked in the base's quadrant at a random sector; the caller sets
// the sector map up.
void ArriveDocked(const ChartedBase& base);
