// Random play: many games on every level and both variants, thousands of
// random and malformed commands, F1 presses, Ctrl+N and idling that lets the
// tick fall due. After every turn the game's invariants must hold; no error
// box may appear and no wait may go on for ever. A failure prints the time of
// day and a key script that replays it with zarv_replay.
//
// ZARV_SOAK_GAMES and ZARV_SOAK_COMMANDS raise the amount, ZARV_SOAK_FIRST_GAME
// starts further on in the sequence of games (bench/soak.sh).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "console/frontend.h"
#include "console/headless.h"
#include "game/procedures.h"
#include "game/state.h"
#include "game/tables.h"
#include "game_fixture.h"

namespace {

int FromEnvironment(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && std::atoi(value) > 0 ? std::atoi(value) : fallback;
}

// The text of the cursor's row up to the cursor.
std::string BeforeCursor(const Screen& screen) {
  return ScreenLine(screen, screen.cursorRow)
      .substr(0, static_cast<std::size_t>(screen.cursorColumn - 1));
}

bool EndsWith(const std::string& text, const std::string& tail) { return text.ends_with(tail); }

// The checks that hold after every turn. Returns what broke, or "".
std::string BrokenInvariant() {
  std::ostringstream broken;
  const auto count = [&](const char* name, float value) {
    if (!(value >= 0.0f) || !std::isfinite(value)) broken << name << " = " << value << "; ";
  };
  // ENEMY and ROMULANS are left out: a torpedo lowers ENEMY for a planet or a
  // base too, and both are lowered without a floor. KLINGS too: a Commander's
  // kill by torpedo lowers it as well, below 0 if need be.
  count("KLINGONS", G.KLINGONS);
  count("COMMANDERS", G.COMMANDERS);
  count("SUPERS", G.SUPERS);
  count("BASES", G.BASES);
  count("KBERZERKERS", G.KBERZERKERS);
  // Energy may dip below 0: a shield transfer charges its 100 units whatever
  // is left. It stays a number.
  if (!std::isfinite(G.ENERGY)) broken << "ENERGY = " << G.ENERGY << "; ";
  // No upper bound: with ENERGY above 20000 (crystals add to it) a drain from
  // the shields turns into a transfer of the excess to them, uncapped.
  count("SHENERGY", G.SHENERGY);
  // The stardate may fall below 0: a wait has no upper bound, and a time warp
  // jumps back by up to 1.5 times the time passed. It stays a number.
  if (!std::isfinite(G.SDATE)) broken << "SDATE = " << G.SDATE << "; ";
  if (!std::isfinite(G.TORPEDOES)) broken << "TORPEDOES = " << G.TORPEDOES << "; ";
  // 1 no enemy, 3 enemies present, the same negative while docked.
  if (G.CONDITION != 1 && G.CONDITION != 3 && G.CONDITION != -1 && G.CONDITION != -3) {
    broken << "CONDITION = " << G.CONDITION << "; ";
  }
  const auto within = [&](const char* name, float value) {
    if (!(value >= 1.0f && value <= 9.0f)) broken << name << " = " << value << "; ";
  };
  within("SX", G.SX);
  within("SY", G.SY);
  within("EX", G.EX);
  within("EY", G.EY);
  const ShipClass& ship = G.SHIP == kQuahog.name ? kQuahog : kEnterprise;
  // The ship's letter stands where the ship is.
  if (G.SEC(G.EX, G.EY) != ship.letter) broken << "no ship letter at (EX, EY); ";
  // The chart's first digit counts at least the regular ships on the map (a
  // time warp gives it the ships as created), and at least KLINGS (a
  // Commander's or a Berserker's kill lowers KLINGS too). KLINGS may exceed the
  // ships on the map: a torpedo still flying when the tractor beam pulls the
  // ship clears its trail mark on the new map, whatever stands there.
  float onMap = 0;
  for (float x = 1; x <= 9; x++) {
    for (float y = 1; y <= 9; y++) onMap += G.SEC(x, y) == "K" ? 1.0f : 0.0f;
  }
  const Text& code = G.HGAL(G.SX, G.SY);
  if (code.size() != 3 || code[0] < '0' || code[0] > '9' ||
      static_cast<float>(code[0] - '0') < std::max(onMap, G.KLINGS)) {
    broken << "HGAL(SX, SY) = \"" << code << "\" with KLINGS = " << G.KLINGS << " and " << onMap
           << " regular ships on the map; ";
  }
  // Every quadrant code keeps its form: ships, "B" or "0", stars.
  for (float x = 1; x <= 9; x++) {
    for (float y = 1; y <= 9; y++) {
      const Text& each = G.HGAL(x, y);
      const auto digit = [](char c) { return c >= '0' && c <= '9'; };
      if (each.size() != 3 || !digit(each[0]) || (each[1] != 'B' && each[1] != '0') ||
          !digit(each[2])) {
        broken << "HGAL(" << x << ", " << y << ") = \"" << each << "\"; ";
      }
    }
  }
  return broken.str();
}

// The headless front end a player types into; a base of its own so that it
// is built before the relay that passes calls on to it.
struct Keyboard {
  HeadlessFrontEnd keys_;
};

// A player that reads the screen at every key wait and types something random
// that fits it: answers at start-up, commands at the prompt, keys elsewhere.
class RandomPlayer final : private Keyboard, public RelayFrontEnd {
 public:
  RandomPlayer(unsigned seed, const std::string& level, const std::string& variant, int commands)
      : RelayFrontEnd(keys_),
        random_(seed),
        level_(level),
        variant_(variant),
        commandsLeft_(commands) {}

  const std::string& Failure() const { return failure_; }
  const std::string& Script() const { return script_; }
  int CommandsLeft() const { return commandsLeft_; }
  HeadlessFrontEnd& Inner() { return keys_; }

  bool AskToContinue(int code, const Text& message, const Text& step) override {
    Fail("error box #" + std::to_string(code) + " " + message + " in " + step);
    return true;
  }
  void Tone() override {}
  void Shell() override {}

  void Wait(double seconds, bool keyWanted) override {
    if (!keyWanted) {
      // A timed pause or a tick wait: long, but never for ever.
      if (++idleWaits_ > kMostIdleWaits) Fail("a wait without a key wanted never ended");
    } else {
      idleWaits_ = 0;
      if (keys_.ScriptDone()) Decide();
    }
    keys_.Wait(seconds, keyWanted);
  }

 private:
  static constexpr int kMostIdleWaits = 200000;

  void Fail(const std::string& why) {
    if (failure_.empty()) failure_ = why;
    keys_.Close();
  }

  int Draw(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }
  std::string Digit() { return std::to_string(Draw(10)); }
  std::string Number() {
    static const char* const kNumbers[] = {
        "0",    "1",    "5",     "-3",   ".5",          "7.25", "10",    "12",    "250",
        "1000", "5000", "20000", "1E39", "99999999999", "-1",   "1E-20", "1E-39", "-1E+39"};
    return kNumbers[Draw(std::size(kNumbers))];
  }

  // A command word followed by a jumble of the characters that numbers and
  // courses are made of.
  std::string Garbled() {
    static const char* const kWords[] = {"M M ", "M A ", "T ", "P A ", "P M",
                                         "SE",   "W",    "WA", "TR"};
    static const char kCharacters[] = "0123456789 .-+EeDd,AM";
    std::string line = kWords[Draw(std::size(kWords))];
    for (int n = Draw(16); n > 0; --n) line += kCharacters[Draw(sizeof kCharacters - 1)];
    return line;
  }

  // Keys typed as the replay script writes them.
  void Line(const std::string& keys) {
    keys_.Type(keys + "\r");
    script_ += keys + "\n";
  }
  void F1() {
    keys_.Key(kScanF1);
    script_ += "<F1>\n";
  }
  void Key(const std::string& key, const std::string& token) {
    keys_.Type(key);
    script_ += token + "\n";
  }

  std::string Command() {
    switch (Draw(28)) {
      case 0:
        return "M M " + Digit() + " " + Digit();
      case 1:
        return "M M " + Digit() + " " + Digit() + " " + Digit() + " " + Digit();
      case 2:
        return "M A " + Digit() + Digit() + " " + Digit() + Digit();
      case 3:
        return "M A " + Digit();
      case 4:
        return "T " + Digit() + " " + Digit() + Digit() + " " + Digit() + Digit();
      case 5:
        return "T " + Digit();
      case 6:
        return "P A " + Number();
      case 7:
        return "PM";
      case 8:
        return Draw(2) ? "P" : "PHOTON";
      case 9:
        return "SE " + Number();
      case 10:
        return "SE";
      case 11:
        return "SH";
      case 12:
        return "CL";
      case 13:
        return "W " + Number();
      case 14:
        return "WA";
      case 15:
        return Draw(2) ? "D" : "DOCK";
      case 16:
        return Draw(2) ? "L" : "LONG";
      case 17:
        return "S";
      case 18:
        return "RS";
      case 19:
        return "TR";
      case 20:
        return "HELP";
      case 21:
        return Draw(4) ? "?" : "F";
      case 22:
        return Draw(8) ? "M M " + Digit() : "ABANDON";
      case 23:
        return Draw(20) ? "m m  " + Digit() + "   " + Digit() : "QUIT";
      case 24:
        return "T " + Digit() + Digit() + " " + Digit();
      case 25:
        return Draw(2) ? "M M " + Number() + " " + Digit() : "M M 1 1 " + Digit() + " " + Number();
      case 26:
        return Garbled();
      default: {
        static const char* const kJunk[] = {"",        "XYZZY",   "M",          "MM 3 3", "T",
                                            "t 1 x y", "P A",     "SE -5",      "W 1E39", "  s  ",
                                            "M A 0 5", "T 4 1 1", "M M 1E39 0", "W 1E-20"};
        return kJunk[Draw(std::size(kJunk))];
      }
    }
  }

  void Decide() {
    const std::string before = BeforeCursor(keys_.LastScreen());
    if (EndsWith(before, "(B, I, or E, <cr>=I) ? ")) return Line(level_);
    if (EndsWith(before, "(Y or N, <cr>=Y) ? ")) return Line(Draw(4) ? "Y" : "N");
    if (EndsWith(before, "computer chooses) ? ")) return Line(variant_);
    if (EndsWith(before, "another game (<cr>=Y) ? ")) return Line("");
    if (EndsWith(before, "Command ? ")) {
      if (const std::string broken = BrokenInvariant(); !broken.empty()) {
        return Fail("invariant broken: " + broken);
      }
      if (commandsLeft_-- <= 0) {
        keys_.Close();
        return;
      }
      switch (Draw(20)) {
        case 0:
          return F1();
        case 1:
          return Key("\x0e", "<CTRL-N>");
        case 2: {
          // The player idles after the command, so ticks fall due. The idling
          // is queued behind the command at once, as a replay of the script
          // queues it: it then overlaps the command's own pauses alike.
          const int seconds = 1 + Draw(30);
          Line(Command());
          keys_.Pass(seconds);
          script_ += "<PASS " + std::to_string(seconds) + ">\n";
          return;
        }
        default:
          return Line(Command());
      }
    }
    // Any other wait: a question, a key wait, the spreadsheet.
    switch (Draw(8)) {
      case 0:
        return F1();
      case 1:
        return Key("\t", "<TAB>");
      case 2:
        return Line(Number());
      case 3:
        return Line("Y");
      default:
        return Line("");
    }
  }

  std::mt19937 random_;
  std::string level_;
  std::string variant_;
  int commandsLeft_;
  std::string script_;
  std::string failure_;
  int idleWaits_ = 0;
};

struct SoakCase {
  const char* level;
  const char* variant;
};

class Soak : public testing::TestWithParam<SoakCase> {};

TEST_P(Soak, RandomPlayKeepsTheGameSound) {
  const int games = FromEnvironment("ZARV_SOAK_GAMES", 3);
  const int commands = FromEnvironment("ZARV_SOAK_COMMANDS", 800);
  const int first = FromEnvironment("ZARV_SOAK_FIRST_GAME", 0);
  for (int game = first; game < first + games; ++game) {
    const double secondsOfDay = 3600.0 * (1 + game) + 17.0 * game + (GetParam().level[0] - 'A');
    RandomPlayer player(static_cast<unsigned>(secondsOfDay), GetParam().level, GetParam().variant,
                        commands);
    player.Inner().SetTime(secondsOfDay, 2026, 12, 14);
    // The program may end (the spreadsheet's crash, "N" to another game):
    // play on from a new start until the commands are used up.
    for (int run = 0; run < 100 && player.CommandsLeft() > 0 && player.Failure().empty(); ++run) {
      RunGame(player, &PLAYGAME);
    }
    ASSERT_EQ(player.Failure(), "")
        << "time of day " << secondsOfDay << "; replay with zarv_replay SCRIPT " << secondsOfDay
        << ", SCRIPT:\n"
        << player.Script();
  }
}

// Named by level and variant, so the test's name stays the same from run to run.
INSTANTIATE_TEST_SUITE_P(EveryLevelAndVariant, Soak,
                         testing::Values(SoakCase{"B", "C"}, SoakCase{"B", "N"}, SoakCase{"I", "C"},
                                         SoakCase{"I", "N"}, SoakCase{"E", "C"},
                                         SoakCase{"E", "N"}),
                         [](const testing::TestParamInfo<SoakCase>& param) {
                           return std::string(param.param.level) + param.param.variant;
                         });

}  // namespace
