// The draws of the generator after a seed, for tests that pick seeds whose
// draws steer a procedure down a chosen path.
#pragma once

#include <gtest/gtest.h>

#include <functional>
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

// The first of the seeds 1, 2, ..., `limit` whose first `count` draws satisfy
// `fits`; a failure, not an endless search, when none does.
inline double FirstSeedWhere(int limit, int count,
                             const std::function<bool(const std::vector<float>&)>& fits) {
  for (int seed = 1; seed <= limit; ++seed) {
    if (fits(DrawsAfterSeed(seed, count))) return seed;
  }
  ADD_FAILURE() << "none of the seeds 1 to " << limit << " gives these draws";
  return 1.0;
}
