#include "ship/number_entry.h"

#include "console/console.h"

bool ReadFittingNumber(float& value) {
  const Text typed = ReadLine(Entry::Number);
  value = 0;
  if (!NumberFitsFloat(typed)) return false;
  value = TextToNumber(typed);
  return true;
}
