// The maps' coordinate range, shared by the drawings, the flight and the tick.
#pragma once

// Keeps a galaxy or sector coordinate within 1 to 9; a sector number of 10
// (an arrival at the map's border) or 0 lands on the edge.
inline void ClampCoordinate(float& coordinate) {
  if (coordinate < 1) coordinate = 1;
  if (coordinate > 9) coordinate = 9;
}
