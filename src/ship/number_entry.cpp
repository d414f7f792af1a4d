/*
 * Turns typed text into a float; text too large becomes plus or minus infinity by its first
 * non-blank character.
 */
#include "ship/number_entry.h"

#include <limits>

float NumberOrInfinity(const Text& text) {
  if (NumberFitsFloat(text)) return TextToNumber(text);
  const float infinite = std::numeric_limits<float>::infinity();
  return LeftText(TrimLeft(text), 1) == "-" ? -infinite : infinite;
}

float ReadNumberEntry() { return NumberOrInfinity(ReadLine(Entry::Number)); }
