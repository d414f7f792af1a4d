// The draws of the generator after a seed, for tests that pick seeds whose
// draws steer a procedure down a chosen path.
#pragma once

#include <vector>

#include "console/console.h"
#include "console/headless.h"

// Every run starts the generator from the same state, so a procedure run
// after SeedRandom(seed) sees exactly these draws.
inline std::vector<float> DrawsAfterSeed(double seed, int count) {
  static double seedUsed = 0.0;
  static int countWanted = 0;
  static std::vector<float> draws;
  seedUsed = seed;
  countWanted = count;
  draws.clear();
  HeadlessFrontEnd fe;
  RunGame(fe, [] {
    SeedRandom(seedUsed);
    for (int i = 0; i < countWanted; ++i) draws.push_back(RandomNumber());
  });
  return draws;
}
