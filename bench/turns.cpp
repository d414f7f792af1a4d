// A thousand turns of mixed commands on the headless front end, redraws
// included, timed on the wall clock. Prints one line: turns, seconds, turns per
// second. Run by bench/run.sh on a Release build.
#include <chrono>
#include <cstdio>
#include <string>

#include "console/frontend.h"
#include "console/headless.h"
#include "game/procedures.h"

using zarv::HeadlessFrontEnd;
using zarv::RunGame;

namespace {

constexpr int kTurns = 1000;

// Commands that keep a game going: scans, reports, moves, fire, shields,
// waiting; no QUIT, no abandon, no spreadsheet.
constexpr const char* kMix[] = {
    "S\r\r", "L\r",           "RS\r\r",    "M M 5 5\r", "W 6\r",   "PA 300\r",  "T 1 55 55\r",
    "SH\r",  "SH\r",          "SE 500\r",  "CL\r",      "CL\r",    "D\r",       "WA\r.5\r",
    "?\r",   "M A 3 3 3 3\r", "M M 2 7\r", "TR\r",      "XYZZY\r", "M M 8 1\r",
};

}  // namespace

int main() {
  HeadlessFrontEnd fe;
  fe.SetTime(43200.0, 2026, 12, 14);
  fe.Type("E\rY\rC\r\r");
  for (int turn = 0; turn < kTurns; ++turn) fe.Type(kMix[turn % std::size(kMix)]);
  const auto start = std::chrono::steady_clock::now();
  do {
    RunGame(fe, &PLAYGAME);
  } while (!fe.ScriptDone());
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%d turns in %.3f s (%.0f turns/s)\n", kTurns, seconds, kTurns / seconds);
  return 0;
}
