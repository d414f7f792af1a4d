// Plays a key script on the headless front end from a fixed time of day and
// prints every screen the player was shown at a key wait, in order: its
// rows that are not blank, each after its number.
//
//   zarv_replay SCRIPT [SECONDS-OF-DAY]      (default 43200, noon)
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "console/frontend.h"
#include "console/headless.h"
#include "game/procedures.h"
#include "key_script.h"

using zarv::HeadlessFrontEnd;
using zarv::Input;
using zarv::kRows;
using zarv::LocalTime;
using zarv::RelayFrontEnd;
using zarv::RunGame;
using zarv::Screen;
using zarv::ScreenLine;

namespace {

// Passes everything on and prints the screen whenever the game waits for a
// key on a screen not printed yet.
class PrintingFrontEnd final : public RelayFrontEnd {
 public:
  PrintingFrontEnd(HeadlessFrontEnd& inner, std::ostream& out)
      : RelayFrontEnd(inner), inner_(inner), out_(out) {}

  void Wait(double seconds, bool keyWanted) override {
    if (keyWanted) Print();
    RelayFrontEnd::Wait(seconds, keyWanted);
  }
  void Show(const Screen& screen) override {
    screen_ = screen;
    RelayFrontEnd::Show(screen);
  }
  bool AskToContinue(int code, const Text& message, const Text& step) override {
    out_ << "=== error box: Unhandled Error #" << code << " " << message << " in " << step << "\n";
    return RelayFrontEnd::AskToContinue(code, message, step);
  }
  void Tone() override {
    out_ << "=== tone\n";
    RelayFrontEnd::Tone();
  }
  void Shell() override {
    out_ << "=== shell\n";
    RelayFrontEnd::Shell();
  }

 private:
  void Print() {
    if (printed_ && screen_.cells == last_.cells) return;
    printed_ = true;
    last_ = screen_;
    out_ << "=== screen " << ++count_ << " (virtual time " << inner_.Elapsed() << " s)\n";
    // Rows that are not blank, each after its number.
    for (int row = 1; row <= kRows; ++row) {
      std::string line = ScreenLine(screen_, row);
      line.erase(line.find_last_not_of(' ') + 1);
      if (line.empty()) continue;
      for (char& c : line) {
        // Code page 437 symbols print as "~" so the transcript stays plain text.
        if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) c = '~';
      }
      out_ << (row < 10 ? " " : "") << row << " " << line << "\n";
    }
  }

  HeadlessFrontEnd& inner_;
  std::ostream& out_;
  Screen screen_;
  Screen last_;
  bool printed_ = false;
  int count_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: zarv_replay SCRIPT [SECONDS-OF-DAY]\n";
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  if (!file) {
    std::cerr << "zarv_replay: cannot read " << argv[1] << "\n";
    return 2;
  }
  std::stringstream script;
  script << file.rdbuf();

  HeadlessFrontEnd fe;
  fe.SetTime(argc == 3 ? std::atof(argv[2]) : 43200.0, 2026, 12, 14);
  if (const std::string error = LoadKeyScript(script.str(), fe); !error.empty()) {
    std::cerr << "zarv_replay: " << argv[1] << ", " << error << "\n";
    return 2;
  }
  std::ios::sync_with_stdio(false);
  PrintingFrontEnd printing(fe, std::cout);
  // A program that ended (the spreadsheet's crash, "N" to another game) is
  // started again while keys remain, as a player would.
  do {
    RunGame(printing, &PLAYGAME);
  } while (!fe.ScriptDone());
  std::cout << "=== end (virtual time " << fe.Elapsed() << " s)\n";
  return 0;
}
