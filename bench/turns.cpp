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
using zarv::RelayFrontEnd;
using zarv::RunGame;
using zarv::Screen;
using zarv::ScreenLine;

namespace {

constexpr int kTurns = 1000;

// Commands that keep a game going: scans, reports, moves, fire, shields,
// waiting; no QUIT, no abandon, no spreadsheet.
constexpr const char* kMix[] = {
    "S\r\r", "L\r",           "RS\r\r",    "M M 5 5\r", "W 6\r",   "P A 300\r", "T 1 5 5\r",
    "SH\r",  "SH\r",          "SE 500\r",  "CL\r",      "CL\r",    "D\r",       "WA\r.5\r",
    "?\r",   "M A 3 3 3 3\r", "M M 2 7\r", "TR\r",      "XYZZY\r", "M M 8 1\r",
};

// Counts the commands: the key waits at a fresh "Command ? " prompt.
class PromptCounter final : public RelayFrontEnd {
 public:
  using RelayFrontEnd::RelayFrontEnd;
  int Prompts() const { return prompts_; }
  void Show(const Screen& screen) override {
    screen_ = screen;
    RelayFrontEnd::Show(screen);
  }
  void Wait(double seconds, bool keyWanted) override {
    const std::string row = ScreenLine(screen_, screen_.cursorRow);
    if (keyWanted && screen_.cursorColumn == 11 && row.starts_with("Command ? ")) ++prompts_;
    RelayFrontEnd::Wait(seconds, keyWanted);
  }

 private:
  Screen screen_;
  int prompts_ = 0;
};

}  // namespace

int main() {
  HeadlessFrontEnd fe;
  fe.SetTime(43200.0, 2026, 12, 14);
  fe.Type("E\rY\rC\r\r");
  for (int turn = 0; turn < kTurns; ++turn) fe.Type(kMix[turn % std::size(kMix)]);
  const auto start = std::chrono::steady_clock::now();
  PromptCounter counter(fe);
  do {
    RunGame(counter, &PLAYGAME);
  } while (!fe.ScriptDone());
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%d turns in %.3f s (%.0f turns/s; %d prompts reached)\n", kTurns, seconds,
              kTurns / seconds, counter.Prompts());
  return 0;
}
