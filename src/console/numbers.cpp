// Numbers: their text forms and the arithmetic helpers with the game's rules.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/internal/core.h"

namespace zarv {

using namespace core;

namespace {

// The exact decimal value of a float: its significant digits (no leading
// zeros) and the power of ten of the first one. A float has at most 112
// significant decimal digits, so 120 after the point in %e are exact.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

Decimal ExactDecimal(float magnitude) {
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, "%.120e", static_cast<double>(magnitude));
  Decimal d;
  const char* p = buffer;
  for (; *p != 'e'; ++p) {
    if (*p != '.') d.digits.push_back(*p);
  }
  d.exponent = std::atoi(p + 1);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// Adds one in the last place of `digits`; true when the carry runs out of the
// first digit, which leaves them all zeros.
bool IncrementDigits(std::string& digits) {
  std::size_t i = digits.size();
  while (i > 0 && digits[i - 1] == '9') {
    digits[i - 1] = '0';
    --i;
  }
  if (i == 0) return true;
  ++digits[i - 1];
  return false;
}

// Rounds the digits to `keep` of them, half away from zero; a carry out of
// the first digit raises the exponent.
void RoundDigits(Decimal& d, std::size_t keep) {
  if (d.digits.size() <= keep) return;
  const bool up = d.digits[keep] >= '5';
  d.digits.resize(keep);
  if (up && IncrementDigits(d.digits)) {
    d.digits.insert(d.digits.begin(), '1');
    d.digits.pop_back();
    ++d.exponent;
  }
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
}

// The value's exact integer and fractional digits, rounded half away from zero
// to `decimals` places. The integer part has no leading zeros ("" for 0).
void FixedDigits(float magnitude, int decimals, std::string& whole, std::string& fraction) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, "%.160f", static_cast<double>(magnitude));
  std::string all = buffer;
  const std::size_t point = all.find('.');
  whole = all.substr(0, point);
  std::string frac = all.substr(point + 1);
  // The digits printed are exact and a float's run out well before them; a
  // mask that asks for more gets zeros, not bytes past the end.
  if (frac.size() <= static_cast<std::size_t>(decimals)) {
    frac.append(static_cast<std::size_t>(decimals) + 1 - frac.size(), '0');
  }
  const bool up = frac[static_cast<std::size_t>(decimals)] >= '5';
  std::string digits = whole + frac.substr(0, static_cast<std::size_t>(decimals));
  if (up && IncrementDigits(digits)) digits.insert(digits.begin(), '1');
  const std::size_t wholeLength = digits.size() - static_cast<std::size_t>(decimals);
  whole = digits.substr(0, wholeLength);
  fraction = digits.substr(wholeLength);
  const std::size_t first = whole.find_first_not_of('0');
  whole = first == std::string::npos ? "" : whole.substr(first);
}

Text FormatField(float value, int places, bool point, int decimals) {
  if (!std::isfinite(value)) return std::isnan(value) ? "%NAN" : (value < 0 ? "%-INF" : "%INF");
  std::string whole;
  std::string fraction;
  FixedDigits(std::fabs(value), decimals, whole, fraction);
  const bool negative = value < 0.0f && (whole.find_first_not_of('0') != std::string::npos ||
                                         fraction.find_first_not_of('0') != std::string::npos);
  Text body = negative ? "-" : "";
  if (!whole.empty()) {
    body += whole;
  } else if (!point || static_cast<int>(body.size()) < places) {
    body += '0';  // a zero before the point when a position is free
  }
  if (point) body += "." + fraction;
  const int width = places + (point ? decimals + 1 : 0);
  if (static_cast<int>(body.size()) > width) return "%" + body;
  return Text(static_cast<std::size_t>(width) - body.size(), ' ') + body;
}

}  // namespace

Text NumberToText(float value) {
  Text text;
  if (std::isnan(value)) {
    text = " NaN";
  } else if (std::isinf(value)) {
    text = value < 0 ? "-INF" : " INF";
  } else if (value == 0.0f) {
    text = " 0";  // -0 as well
  } else {
    Decimal d = ExactDecimal(std::fabs(value));
    RoundDigits(d, 7);
    const int n = static_cast<int>(d.digits.size());
    const int decimalsNeeded = n - 1 - d.exponent;
    text = value < 0 ? "-" : " ";
    if (d.exponent <= 6 && decimalsNeeded <= 7) {
      if (d.exponent >= 0) {
        for (int i = 0; i <= d.exponent; ++i)
          text += i < n ? d.digits[static_cast<std::size_t>(i)] : '0';
        if (n - 1 > d.exponent)
          text += "." + d.digits.substr(static_cast<std::size_t>(d.exponent + 1));
      } else {
        text += "." + Text(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
      }
    } else {
      text += d.digits[0];
      if (n > 1) text += "." + d.digits.substr(1);
      char exponent[16];
      std::snprintf(exponent, sizeof exponent, "E%c%02d", d.exponent < 0 ? '-' : '+',
                    std::abs(d.exponent));
      text += exponent;
    }
  }
  PollEvents();
  return text;
}

Text FormatWithMask(const Text& mask, std::initializer_list<float> values) {
  Text out;
  const float* next = values.begin();
  bool anyField = false;
  std::size_t pos = 0;
  for (;;) {
    if (pos == mask.size()) {
      if (next == values.end()) break;
      if (!anyField) {
        RaiseError(5, "FormatWithMask");  // values but nowhere to put them
        break;
      }
      pos = 0;  // the mask again for the values left
      continue;
    }
    if (mask[pos] != '#') {
      out += mask[pos++];
      continue;
    }
    anyField = true;
    if (next == values.end()) break;
    int places = 0;
    while (pos < mask.size() && mask[pos] == '#') {
      ++places;
      ++pos;
    }
    bool point = false;
    int decimals = 0;
    if (pos < mask.size() && mask[pos] == '.') {
      point = true;
      ++pos;
      while (pos < mask.size() && mask[pos] == '#') {
        ++decimals;
        ++pos;
      }
    }
    out += FormatField(*next++, places, point, decimals);
  }
  PollEvents();
  return out;
}

float RoundToInteger(float value) {
  const float r = std::nearbyint(value);
  PollEvents();
  return r;
}

float RoundToShort(float value) {
  float r = std::nearbyint(value);
  if (!(r >= -32768.0f && r <= 32767.0f)) {
    RaiseError(6, "RoundToShort");
    r = 0.0f;
  }
  PollEvents();
  return r;
}

float FloorValue(float value) {
  const float r = std::floor(value);
  PollEvents();
  return r;
}

float Sign(float value) {
  const float r = value > 0.0f ? 1.0f : (value < 0.0f ? -1.0f : 0.0f);
  PollEvents();
  return r;
}

float AbsValue(float value) {
  const float r = std::fabs(value);
  PollEvents();
  return r;
}

float SquareRoot(float value) {
  float r = 0.0f;
  if (value < 0.0f) {
    RaiseError(5, "SquareRoot");
  } else {
    r = std::sqrt(value);
  }
  PollEvents();
  return r;
}

float Power(float base, float power) {
  float r = 0.0f;
  if (base < 0.0f && std::nearbyint(power) != power) {
    RaiseError(5, "Power");
  } else {
    r = static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(power)));
  }
  PollEvents();
  return r;
}

namespace {

// The longest number at the start of `text`, blanks skipped, converted
// correctly rounded to float; infinite when it lies beyond a float's range.
float GatherNumber(const Text& text) {
  std::string number;
  bool digits = false;
  bool point = false;
  bool exponent = false;
  bool exponentDigits = false;
  for (const char c : text) {
    if (c == ' ') continue;
    const bool atStart = number.empty();
    const char last = atStart ? '\0' : number.back();
    if ((c == '+' || c == '-') && (atStart || last == 'E')) {
      number += c;
    } else if (c >= '0' && c <= '9') {
      number += c;
      (exponent ? exponentDigits : digits) = true;
    } else if (c == '.' && !point && !exponent) {
      number += c;
      point = true;
    } else if ((c == 'E' || c == 'e' || c == 'D' || c == 'd') && digits && !exponent) {
      number += 'E';
      exponent = true;
    } else {
      break;
    }
  }
  if (!digits) return 0.0f;
  if (exponent && !exponentDigits) {
    while (number.back() != 'E') number.pop_back();
    number.pop_back();
  }
  return std::strtof(number.c_str(), nullptr);
}

}  // namespace

float TextToNumber(const Text& text) {
  float value = GatherNumber(text);
  if (std::isinf(value)) {
    RaiseError(6, "TextToNumber");
    value = 0.0f;
  }
  PollEvents();
  return value;
}

bool NumberFitsFloat(const Text& text) {
  const bool fits = !std::isinf(GatherNumber(text));
  PollEvents();
  return fits;
}

}  // namespace zarv
