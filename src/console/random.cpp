// The 24-bit random generator.
#include <cstring>

#include "console/internal/core.h"

namespace zarv {

using namespace core;

void SeedRandom(double seed) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &seed, sizeof bits);
  const auto high = static_cast<std::uint32_t>(bits >> 32);
  const std::uint32_t mixed = high ^ (high >> 16);
  State& s = S();
  s.generator = ((mixed & 0xFFFFu) << 8) | (s.generator & 0xFFu);
  PollEvents();
}

float RandomNumber() {
  State& s = S();
  // Unsigned arithmetic wraps modulo 2^32, which keeps the low 24 bits exact.
  s.generator = (s.generator * 16598013u + 12820163u) & 0xFFFFFFu;
  const float r = static_cast<float>(s.generator) / 16777216.0f;
  PollEvents();
  return r;
}

}  // namespace zarv
