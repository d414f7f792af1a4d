// Text helpers. Texts are byte strings; positions count from 1.
#include <cmath>

#include "console/internal/core.h"

namespace zarv {

using namespace core;

namespace {

// Upper bound for starts and counts checked by ToInt in Mid, FindText and RepeatChar; a value
// above it is raised as error 5 rather than clamped.
constexpr int kLongestText = 32767;

// A count for LeftText and RightText: 0 or less gives nothing, more than the
// text gives it whole, and neither is an error. Only NaN has no meaning.
bool Count(float value, std::size_t length, std::size_t& out, const char* step) {
  if (std::isnan(value)) {
    RaiseError(5, step);
    return false;
  }
  // Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
  const float rounded = std::nearbyint(value);
  if (rounded <= 0.0f) {
    out = 0;
  } else if (rounded >= static_cast<float>(length)) {
    out = length;
  } else {
    out = static_cast<std::size_t>(rounded);
  }
  return true;
}

Text Mid(const Text& text, float start, float count, bool toEnd) {
  int first = 0;
  int n = 0;
  Text result;
  // The one-argument MidText skips the count check, so its 0 count is never read; start must lie
  // in 1..32767 and count in 0..32767.
  if (!ToInt(start, 1, kLongestText, first) || (!toEnd && !ToInt(count, 0, kLongestText, n))) {
    RaiseError(5, "MidText");
  } else if (static_cast<std::size_t>(first) <= text.size()) {
    result = toEnd ? text.substr(static_cast<std::size_t>(first - 1))
                   : text.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(n));
  }
  // Events are polled on the error path too, as in each helper below.
  PollEvents();
  return result;
}

}  // namespace

float TextLength(const Text& text) {
  const float length = static_cast<float>(text.size());
  PollEvents();
  return length;
}

Text LeftText(const Text& text, float count) {
  std::size_t n = 0;
  Text result;
  if (Count(count, text.size(), n, "LeftText")) result = text.substr(0, n);
  PollEvents();
  return result;
}

Text RightText(const Text& text, float count) {
  std::size_t n = 0;
  Text result;
  // n never exceeds the size, so the subtraction cannot wrap; count 2 on "HELLO" gives substr(3),
  // which is "LO".
  if (Count(count, text.size(), n, "RightText")) result = text.substr(text.size() - n);
  PollEvents();
  return result;
}

Text MidText(const Text& text, float start) { return Mid(text, start, 0.0f, true); }

Text MidText(const Text& text, float start, float count) { return Mid(text, start, count, false); }

float FindText(const Text& text, const Text& needle) { return FindText(1.0f, text, needle); }

float FindText(float start, const Text& text, const Text& needle) {
  int first = 0;
  float found = 0.0f;
  if (!ToInt(start, 1, kLongestText, first)) {
    RaiseError(5, "FindText");
  } else if (static_cast<std::size_t>(first) <= text.size()) {
    // The 1-based start becomes a 0-based offset and back: "ABCAB", needle "AB", start 2 searches
    // from 1, finds 3, and returns 4; no match gives 0.
    const std::size_t at = text.find(needle, static_cast<std::size_t>(first - 1));
    if (at != Text::npos) found = static_cast<float>(at + 1);
  }
  PollEvents();
  return found;
}

Text CharText(float code) {
  int byte = 0;
  Text result;
  if (ToInt(code, 0, 255, byte)) {
    result.push_back(static_cast<char>(byte));
  } else {
    RaiseError(5, "CharText");
  }
  PollEvents();
  return result;
}

float CharCode(const Text& text) {
  float code = 0.0f;
  if (text.empty()) {
    RaiseError(5, "CharCode");
  } else {
    // Going through unsigned char keeps bytes above 127 in 128..255 instead of negative.
    code = static_cast<float>(static_cast<unsigned char>(text[0]));
  }
  PollEvents();
  return code;
}

Text RepeatChar(float count, const Text& character) {
  int n = 0;
  Text result;
  if (character.empty() || !ToInt(count, 0, kLongestText, n)) {
    RaiseError(5, "RepeatChar");
  } else {
    // Only the first byte of character is repeated.
    result.assign(static_cast<std::size_t>(n), character[0]);
  }
  PollEvents();
  return result;
}

Text TrimLeft(const Text& text) {
  // Only spaces are trimmed, and an all-space text gives an empty one.
  const std::size_t first = text.find_first_not_of(' ');
  Text result = first == Text::npos ? Text() : text.substr(first);
  PollEvents();
  return result;
}

Text TrimRight(const Text& text) {
  const std::size_t last = text.find_last_not_of(' ');
  Text result = last == Text::npos ? Text() : text.substr(0, last + 1);
  PollEvents();
  return result;
}

Text UpperCase(const Text& text) {
  Text result = text;
  for (char& c : result) {
    // Only ASCII a to z change; other bytes pass through.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  PollEvents();
  return result;
}

}  // namespace zarv
