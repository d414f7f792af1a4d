// Whole games, one per ending: the program from its first question to the
// score sheet and the first question of the next game. Each script is a time
// of day (the seed), the keys, and the screen lines it checks. Where a fixed
// seed cannot reach an ending in a few keys, the game's state is set up when
// the first prompt shows, as if the player had played there.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/frontend.h"
#include "console/headless.h"
#include "game/procedures.h"
#include "game/state.h"
#include "game_fixture.h"

namespace {

constexpr char kSheet[] = "Your score for this game is as follows:";
constexpr char kLevelQuestion[] = "Are you a beginner, intermediate or emeritus player";

// The keys of a script; a base of its own so that it is built before the
// relay that passes calls on to it.
struct Keyboard {
  HeadlessFrontEnd keys_;
};

// A player at the keyboard: the keys of the script, a set-up run at the first
// prompt, and every screen shown kept for the checks.
class Player final : private Keyboard, public RelayFrontEnd {
 public:
  explicit Player(double secondsOfDay) : RelayFrontEnd(keys_) {
    keys_.SetTime(secondsOfDay, 2026, 12, 14);
  }

  HeadlessFrontEnd& Keys() { return keys_; }
  void AtFirstPrompt(std::function<void()> setUp) { setUp_ = std::move(setUp); }

  void Play() { RunGame(*this, &PLAYGAME); }

  // Whether a screen showed `text` in one of its rows.
  bool Saw(const std::string& text) const {
    for (const Screen& screen : screens_) {
      for (int row = 1; row <= kRows; ++row) {
        if (ScreenLine(screen, row).find(text) != std::string::npos) return true;
      }
    }
    return false;
  }
  // Whether `later` showed on a screen after the first that showed `first`.
  bool SawInOrder(const std::string& first, const std::string& later) const {
    bool found = false;
    for (const Screen& screen : screens_) {
      for (int row = 1; row <= kRows; ++row) {
        const std::string line = ScreenLine(screen, row);
        if (found && line.find(later) != std::string::npos) return true;
        if (line.find(first) != std::string::npos) found = true;
      }
    }
    return false;
  }

  // Every screen kept, for the message of a failed check.
  std::string Transcript() const {
    std::string text;
    for (const Screen& screen : screens_) {
      text += "----\n";
      for (int row = 1; row <= kRows; ++row) {
        std::string line = ScreenLine(screen, row);
        line.erase(line.find_last_not_of(' ') + 1);
        text += line + "\n";
      }
    }
    return text;
  }

  void Wait(double seconds, bool keyWanted) override {
    if (keyWanted) {
      const Screen& screen = keys_.LastScreen();
      const std::string row = ScreenLine(screen, screen.cursorRow);
      if (setUp_ && row.starts_with("Command ? ")) {
        setUp_();
        setUp_ = nullptr;
      }
    }
    RelayFrontEnd::Wait(seconds, keyWanted);
  }
  void Show(const Screen& screen) override {
    if (screens_.empty() || screens_.back().cells != screen.cells) screens_.push_back(screen);
    RelayFrontEnd::Show(screen);
  }
  bool AskToContinue(int code, const Text& message, const Text& step) override {
    ADD_FAILURE() << "error box #" << code << " " << message << " in " << step;
    return RelayFrontEnd::AskToContinue(code, message, step);
  }

 private:
  std::function<void()> setUp_;
  std::vector<Screen> screens_;
};

// Start-up answers and the key that ends the orders screen.
void Start(Player& player, const char* level = "B") {
  player.Keys().Type(std::string(level) + "\rY\rC\r\r");
}

// The quadrant emptied around the ship, which stands at sector (5, 5).
void EmptyQuadrant() {
  for (float x = 1; x <= 9; x++) {
    for (float y = 1; y <= 9; y++) {
      G.SEC(x, y) = ".";
      G.STRENGTH(x, y) = 1000000;
    }
  }
  G.EX = 5;
  G.EY = 5;
  G.SEC(5, 5) = "E";
  G.ENEMY = 0;
  G.KLINGS = 0;
  G.BFLAG = 0;
  G.HGAL(G.SX, G.SY) = "000";
  G.CONDITION = 1;
}

void ExpectSheetThenNewGame(const Player& player) {
  EXPECT_TRUE(player.Saw(kSheet) && player.Saw("TOTAL SCORE : ") &&
              player.SawInOrder("Would you like to play another game", kLevelQuestion))
      << player.Transcript();
}

TEST(WholeGame, Quit) {
  Player player(36000);
  Start(player);
  player.Keys().Type("S\r\rL\rQUIT\r\r");
  player.Play();
  EXPECT_TRUE(player.Saw("Short Range Scan") || player.Saw("Sector"));
  EXPECT_TRUE(player.Saw("For taking your sweet"));
  ExpectSheetThenNewGame(player);
}

TEST(WholeGame, VictoryWhenTheLastEnemyShipFalls) {
  Player player(36000);
  Start(player);
  player.AtFirstPrompt([] {
    EmptyQuadrant();
    // The last regular ship of the galaxy, beside the ship and nearly dead.
    G.SEC(6, 5) = "K";
    G.STRENGTH(6, 5) = 10;
    G.ENEMY = 1;
    G.KLINGS = 1;
    G.HGAL(G.SX, G.SY) = "100";
    G.KLINGONS = 1;
    G.CONDITION = 3;
  });
  player.Keys().Type("P A 500\r\r");
  player.Play();
  EXPECT_EQ(G.KLINGONS, 0);
  EXPECT_TRUE(player.SawInOrder("P A 500", kSheet));
  ExpectSheetThenNewGame(player);
}

TEST(WholeGame, ReachedByABerserker) {
  Player player(36000);
  Start(player);
  player.AtFirstPrompt([] {
    EmptyQuadrant();
    // A following Berserker two sectors off; a tick every 20 s moves it one.
    G.SEC(7, 5) = CharText(21);
    G.STRENGTH(7, 5) = 1000000;
    if (G.BERZERKS < 1) G.BERZERKS = 1;
    G.BEZI(1) = G.SX;
    G.BEZJ(1) = G.SY;
    G.BEZA(1) = 1;
    G.BFLAG = 1;
    G.ENEMY = 1;
  });
  player.Keys().Pass(70).Type("\r");
  player.Play();
  EXPECT_EQ(G.EATEN, 0);  // the reset of the next game
  EXPECT_TRUE(player.Saw("kill you : -2000"));
  ExpectSheetThenNewGame(player);
}

TEST(WholeGame, AbandonedWithNoStarBaseLeft) {
  Player player(36000);
  Start(player);
  player.AtFirstPrompt([] {
    EmptyQuadrant();
    G.BASES = 0;
    for (float x = 1; x <= 9; x++) {
      for (float y = 1; y <= 9; y++) {
        if (G.GAL(x, y) == "-B-") G.GAL(x, y) = "---";
        Text code = G.HGAL(x, y);
        code[1] = '0';
        G.HGAL(x, y) = code;
        G.GAL(x, y) = G.GAL(x, y) == "---" ? "---" : code;
      }
    }
  });
  player.Keys().Type("ABANDON\r\r");
  player.Play();
  EXPECT_TRUE(player.SawInOrder("ABANDON", kSheet));
  ExpectSheetThenNewGame(player);
}

// The ship at sector (1, 5) with `obstacle` at (6, 5), in the way of "M M 8 0".
void ObstacleInTheWay(const Text& obstacle, float speed) {
  EmptyQuadrant();
  G.SEC(5, 5) = ".";
  G.EX = 1;
  G.EY = 5;
  G.SEC(1, 5) = "E";
  G.SEC(6, 5) = obstacle;
  G.SPEED = speed;
}

TEST(WholeGame, FallenIntoABlackHole) {
  // At this time of day the black hole keeps the ship (four times in five);
  // its last words go with the screen the score sheet clears.
  Player player(137);
  Start(player);
  player.AtFirstPrompt([] { ObstacleInTheWay(" ", 2); });
  player.Keys().Type("M M 8 0\r\r");
  player.Play();
  EXPECT_TRUE(player.SawInOrder("collides with Black Hole", kSheet));
  EXPECT_FALSE(player.Saw("time-warp"));
  ExpectSheetThenNewGame(player);
}

TEST(WholeGame, WreckedInACollisionAtHighWarp) {
  // At this time of day the collision at warp 9 wrecks the ship.
  Player player(174);
  Start(player);
  player.AtFirstPrompt([] { ObstacleInTheWay(CharText(15), 9); });
  player.Keys().Type("M M 8 0\r\r");
  player.Play();
  EXPECT_TRUE(player.SawInOrder("We're all going to die ! Collision !", kSheet));
  EXPECT_FALSE(player.Saw("thrown"));
  ExpectSheetThenNewGame(player);
}

TEST(WholeGame, CaughtByTheNovaOfItsOwnTorpedo) {
  // At this time of day the torpedo flies true, the star goes nova and the
  // blast takes the ship with lowered shields.
  Player player(137);
  Start(player);
  player.AtFirstPrompt([] {
    EmptyQuadrant();
    G.SEC(6, 5) = CharText(15);
    G.SHIELDS = 0;
  });
  player.Keys().Type("T 1 6 5\r\r");
  player.Play();
  EXPECT_TRUE(player.Saw("triggered into a nova"));
  ExpectSheetThenNewGame(player);
}

}  // namespace
