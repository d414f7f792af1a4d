// The clock: the time of day and the date, all from the front end's Now().
#include <cmath>
#include <cstdio>

#include "console/internal/core.h"

namespace zarv {

using namespace core;

namespace {

// The front end's time of day, kept within a day so nothing overflows.
double SecondsOfDay(const LocalTime& now) {
  const double s = now.secondsOfDay;
  return s >= 0.0 && s < 86400.0 ? s : 0.0;
}

}  // namespace

float SecondsSinceMidnight() {
  const double seconds = SecondsOfDay(Front().Now());
  // The game's clock ticks 18.2 times a second.
  const double ticks = std::floor(seconds * 18.2);
  NoteClockRead((ticks + 1.0) / 18.2 - seconds);
  const auto r = static_cast<float>(ticks / 18.2);
  PollEvents();
  return r;
}

Text DateText() {
  const LocalTime now = Front().Now();
  NoteClockRead(86400.0 - SecondsOfDay(now));
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02d-%02d-%04d", now.month, now.day, now.year);
  PollEvents();
  return buffer;
}

Text TimeText() {
  const LocalTime now = Front().Now();
  const long whole = static_cast<long>(SecondsOfDay(now));
  NoteClockRead(static_cast<double>(whole + 1) - SecondsOfDay(now));
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02ld:%02ld:%02ld", whole / 3600, whole / 60 % 60,
                whole % 60);
  PollEvents();
  return buffer;
}

}  // namespace zarv
