// The full redraw: the status panel's fields, the docked refill, the shield
// percentage, the lowering of the condition and the screen discipline.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/frontend.h"
#include "console/headless.h"
#include "display_check.h"
#include "game/procedures.h"
#include "game/state.h"

namespace {

// Fills rows 1 to 20 with "#", which a redraw leaves where it prints nothing.
void FillWithHashes() {
  SetTextWindow(1, 24);
  for (float row = 1; row <= 20; row++) {
    LocateCursor(row, 1);
    PrintText(std::string(80, '#'));
  }
  LocateCursor(22, 1);
}

struct Redrawn {
  explicit Redrawn(void (*change)(), bool overHashes = false) {
    RunOnShip(fe, change, [overHashes] {
      if (overHashes) FillWithHashes();
      MAKEDISPLAY();
    });
  }
  HeadlessFrontEnd fe;
};

std::string Blanks(std::size_t count) { return std::string(count, ' '); }

TEST(StatusPanel, EveryFieldAtItsPlaceInItsColour) {
  Redrawn run(nullptr);
  const HeadlessFrontEnd& fe = run.fe;
  const float bg = kColorSet.BACKGROUND, blue = kColorSet.BLUE, black = kColorSet.BLACK,
              green = kColorSet.GREEN, red = kColorSet.RED;
  ExpectCells(fe, 14, 1, "Ship Status , U.S.S. ENTERPRISE" + Blanks(15) + "STARDATE : ", blue, bg);
  ExpectCells(fe, 14, 58, " 5123 ", black, bg);
  EXPECT_EQ(fe.Row(15), Blanks(80));
  ExpectCells(fe, 16, 1, "ENERGY : ", blue, bg);
  ExpectCells(fe, 16, 10, " 20000    ", black, bg);
  ExpectCells(fe, 17, 1, "DRIVE : ", blue, bg);
  ExpectCells(fe, 17, 9, "  WARP  ", black, bg);
  ExpectCells(fe, 18, 1, "SPEED : ", blue, bg);
  ExpectCells(fe, 18, 9, " WARP  7 ", black, bg);
  ExpectCells(fe, 19, 1, "LIFE SUPPORT : ", blue, bg);
  ExpectCells(fe, 19, 16, "ACTIVE", green, bg);
  ExpectCells(fe, 20, 1, "CLOAK : ", blue, bg);
  ExpectCells(fe, 20, 9, "ACTIVE", green, bg);

  ExpectCells(fe, 16, 25, "CONDITION : ", blue, bg);
  ExpectCells(fe, 16, 37, "GREEN ", green, bg);
  ExpectCells(fe, 17, 25, "CRYSTALS : ", blue, bg);
  ExpectCells(fe, 17, 36, "STABLE  ", green, bg);
  ExpectCells(fe, 18, 25, "SHIELD ENERGY : ", blue, bg);
  ExpectCells(fe, 18, 41, " 10000     ", black, bg);
  ExpectCells(fe, 19, 25, "SHIELDS : ", blue, bg);
  ExpectCells(fe, 19, 35, "UP      100  %  ", red, bg);
  ExpectCells(fe, 20, 25, "COMPUTER : ", blue, bg);
  ExpectCells(fe, 20, 36, "FUNCTIONAL", green, bg);

  ExpectCells(fe, 16, 55, "PHASORS : ", blue, bg);
  ExpectCells(fe, 16, 65, "OPERATIONAL", green, bg);
  ExpectCells(fe, 17, 55, "PHOTON ", blue, bg);
  ExpectCells(fe, 18, 55, "TORPEDOES : ", blue, bg);
  ExpectCells(fe, 18, 67, " 20 " + Blanks(10), black, bg);  // ends at column 80
  ExpectCells(fe, 19, 55, "TRANSPORTER : ", blue, bg);
  ExpectCells(fe, 19, 69, "OPERATIONAL", green, bg);
  ExpectCells(fe, 20, 55, "Klingons LEFT :  60 ", blue, bg);
  EXPECT_EQ(fe.Row(13), Blanks(80));
  EXPECT_TRUE(fe.Errors().empty());
}

TEST(StatusPanel, AlternativeTextsAndTheirColours) {
  const struct Case {
    const char* name;
    void (*change)();
    int row, column;
    const char* text;
    float foreground;
  } kCases[] = {
      {"impulse", [] { G.DRIVE = 1; }, 17, 9, " IMPULSE", kColorSet.ORANGE},
      {"no drive", [] { G.DRIVE = 0; }, 17, 9, " NONE   ", kColorSet.FRED},
      {"speed 7.4", [] { G.SPEED = 7.4f; }, 18, 9, " WARP  7.4 ", kColorSet.BLACK},
      {"speed just below 7.5", [] { G.SPEED = 7.4999995f; }, 18, 9, " WARP  7.5 ", kColorSet.BLACK},
      {"speed 7.5", [] { G.SPEED = 7.5f; }, 18, 9, " WARP  7.5 ", kColorSet.FRED},
      {"speed 10", [] { G.SPEED = 10; }, 18, 9, " WARP  10 ", kColorSet.FRED},
      {"life support failed", [] { G.LIFE = 0; }, 19, 16, "FAILED", kColorSet.FRED},
      {"cloak down", [] { G.CLOAK = 0; }, 20, 9, "DOWN  ", kColorSet.ORANGE},
      // Only a cloak that is off shows "DOWN": a damaged one shows active.
      {"cloak damaged", [] { G.CLOAK = -1; }, 20, 9, "ACTIVE", kColorSet.GREEN},
      {"shields down", [] { G.SHIELDS = 0; }, 19, 35, "DOWN    100  %  ", kColorSet.BLACK},
      {"shields damaged", [] { G.SHIELDS = -1; }, 19, 35, "DAMAGED", kColorSet.FRED},
      {"enemies present",
       [] {
         G.CONDITION = 3;
         G.ENEMY = 2;
       },
       16, 37, "RED   ", kColorSet.FRED},
      {"no enemy left",
       [] {
         G.CONDITION = 3;
         G.ENEMY = 0;
       },
       16, 37, "GREEN ", kColorSet.GREEN},
      // A planet or a base destroyed takes the count below 0: enemies may remain.
      {"enemy count below 0",
       [] {
         G.CONDITION = 3;
         G.ENEMY = -1;
       },
       16, 37, "RED   ", kColorSet.FRED},
      {"docked", [] { G.CONDITION = -3; }, 16, 37, "DOCKED", kColorSet.GREEN},
      {"crystals unstable", [] { G.CRYSTALS = 0; }, 17, 36, "UNSTABLE", kColorSet.FRED},
      {"computer damaged", [] { G.COMPUTER = 0; }, 20, 36, "DAMAGED   ", kColorSet.RED},
      {"phasors damaged", [] { G.PHASORS = 0; }, 16, 65, "DAMAGED    ", kColorSet.FRED},
      {"tubes damaged", [] { G.TORPEDOES = -20; }, 18, 67, "TUBES DAMAGED", kColorSet.FRED},
      {"no torpedoes", [] { G.TORPEDOES = 0; }, 18, 67, " 0           ", kColorSet.RED},
      {"transporter damaged", [] { G.TRANSPORTER = 0; }, 19, 69, "DAMAGED   ", kColorSet.RED},
      {"Next Generation", [] { UseNameSet(kNextGenerationNames); }, 20, 55, "Ferengis LEFT :  60 ",
       kColorSet.BLUE},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Redrawn run(c.change, true);
    ExpectCells(run.fe, c.row, c.column, c.text, c.foreground, kColorSet.BACKGROUND);
    // The text is as wide as its field: the "#" behind its end stays.
    const std::size_t end = static_cast<std::size_t>(c.column - 1) + std::string(c.text).size();
    if (end < 80) {
      EXPECT_EQ(run.fe.Row(c.row)[end], '#');
    }
    // Nor does anything run on into the next row.
    const std::string next = run.fe.Row(c.row + 1);
    const std::string kFirstColumn[] = {
        "DRIVE : ", "SPEED : ", "LIFE SUPPORT : ", "CLOAK : ", Blanks(80)};
    const std::string& expected = kFirstColumn[c.row - 16];
    EXPECT_EQ(next.substr(0, expected.size()), expected);
  }
}

// A redraw clears nothing: every cell it does not write keeps its "#", so each
// text's width, each run of blanks and each first column shows. Objects stand
// on the maps' first and last rows and columns.
TEST(MainScreen, EveryWidthOverAFilledScreen) {
  Redrawn run(
      [] {
        G.SEC(9, 1) = "S";
        G.SEC(1, 9) = "C";
        G.SEC(9, 9) = "K";
        G.GAL(9, 1) = "2B1";
        G.GAL(1, 9) = "-B-";
        G.GAL(9, 9) = "105";
      },
      true);
  const std::string kRows[] = {
      "            Explored Galaxy Map                      Sector 3 , 5  Map##########",
      "################################################################################",
      "     1   2   3   4   5   6   7   8   9           1  2  3  4  5  6  7  8  9######",
      " 1  --- --- --- --- --- --- --- --- 2B1 1#### 1  .  .  .  .  .  .  .  .  S  1###",
      " 2  --- --- --- --- --- --- --- --- --- 2#### 2  .  .  .  E  .  .  .  .  .  2###",
      " 3  --- --- --- --- --- --- --- --- --- 3#### 3  .  .  .  .  .  .  .  .  .  3###",
      " 4  --- --- --- --- --- --- --- --- --- 4#### 4  .  .  .  .  .  .  .  .  .  4###",
      " 5  --- --- --- --- --- --- --- --- --- 5#### 5  .  .  .  .  .  .  .  .  .  5###",
      " 6  --- --- --- --- --- --- --- --- --- 6#### 6  .  .  .  .  .  .  .  .  .  6###",
      " 7  --- --- --- --- --- --- --- --- --- 7#### 7  .  .  .  .  .  .  .  .  .  7###",
      " 8  --- --- --- --- --- --- --- --- --- 8#### 8  .  .  .  .  .  .  .  .  .  8###",
      " 9  -B- --- --- --- --- --- --- --- 105 9#### 9  C  .  .  .  .  .  .  .  K  9###",
      "################################################################################",
      "Ship Status , U.S.S. ENTERPRISE               STARDATE :  5123 #################",
      "################################################################################",
      "ENERGY :  20000    #####CONDITION : GREEN ############PHASORS : OPERATIONAL#####",
      "DRIVE :   WARP  ########CRYSTALS : STABLE  ###########PHOTON ###################",
      "SPEED :  WARP  7 #######SHIELD ENERGY :  10000     ###TORPEDOES :  20           ",
      "LIFE SUPPORT : ACTIVE###SHIELDS : UP      100  %  ####TRANSPORTER : OPERATIONAL#",
      "CLOAK : ACTIVE##########COMPUTER : FUNCTIONAL#########Klingons LEFT :  60 ######",
  };
  for (int row = 1; row <= 20; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(run.fe.Row(row), kRows[row - 1]);
  }
  ExpectCells(run.fe, 4, 36, " 2B1", kColorSet.PURPLE, kColorSet.BACKGROUND);
  ExpectCells(run.fe, 12, 4, " -B-", kColorSet.PURPLE, kColorSet.BACKGROUND);
  ExpectCells(run.fe, 12, 36, " 105", kColorSet.BLACK, kColorSet.BACKGROUND);
  ExpectCells(run.fe, 4, 74, "S", kColorSet.FRED, kColorSet.BACKGROUND);
  ExpectCells(run.fe, 12, 48, "  C", kColorSet.RED, kColorSet.BACKGROUND);
  ExpectCells(run.fe, 12, 74, "K", kColorSet.ORANGE, kColorSet.BACKGROUND);
}

TEST(StatusPanel, DockedRefillShieldPercentageAndCondition) {
  const struct Case {
    const char* name;
    void (*change)();
    float energy, torpedoes, crystals, shieldEnergy, percent, condition;
  } kCases[] = {
      {"docked Enterprise",
       [] {
         G.CONDITION = -3;
         G.ENERGY = 1200;
         G.TORPEDOES = -3;
         G.CRYSTALS = 0;
         G.SHENERGY = 0;
       },
       20000, 20, 1, 10000, 100, -3},
      {"docked Quahog",
       [] {
         G.SHIP = "U.S.S. QUAHOG";
         G.CONDITION = -1;
         G.ENERGY = 3;
       },
       10000, 10, 1, 5000, 100, -1},
      {"Enterprise shields", [] { G.SHENERGY = 1234; }, 20000, 20, 1, 1234, 12.3f, 1},
      {"Quahog shields",
       [] {
         G.SHIP = "U.S.S. QUAHOG";
         G.SHENERGY = 1234;
       },
       20000, 20, 1, 1234, 24.6f, 1},
      {"no enemy left",
       [] {
         G.CONDITION = 3;
         G.ENEMY = 0;
       },
       20000, 20, 1, 10000, 100, 1},
      {"docked, no enemy",
       [] {
         G.CONDITION = -3;
         G.ENEMY = 0;
       },
       20000, 20, 1, 10000, 100, -3},
      // Tens of units rounded down, not to the nearest.
      {"Enterprise shields just below a tenth", [] { G.SHENERGY = 1239; }, 20000, 20, 1, 1239,
       12.3f, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Redrawn run(c.change);
    EXPECT_EQ(G.ENERGY, c.energy);
    EXPECT_EQ(G.TORPEDOES, c.torpedoes);
    EXPECT_EQ(G.CRYSTALS, c.crystals);
    EXPECT_EQ(G.SHENERGY, c.shieldEnergy);
    EXPECT_EQ(G.SPERCENT, c.percent);
    EXPECT_EQ(G.CONDITION, c.condition);
  }
  Redrawn quahog(kCases[3].change);
  // The shorter name brings the stardate four columns nearer.
  ExpectCells(quahog.fe, 14, 1,
              "Ship Status , U.S.S. QUAHOG" + Blanks(15) + "STARDATE : ", kColorSet.BLUE,
              kColorSet.BACKGROUND);
  ExpectCells(quahog.fe, 14, 54, " 5123 ", kColorSet.BLACK, kColorSet.BACKGROUND);
  EXPECT_EQ(quahog.fe.Row(19).substr(34, 17), "UP      24.6  %  ");
}

// Numbers are not padded, and a shorter field leaves what a longer one printed.
TEST(StatusPanel, RepaintLeavesTheTailOfLongerTexts) {
  Redrawn run([] {
    G.SPEED = 7.25f;
    MAKEDISPLAY();
    G.SPEED = 7;
    G.SHIELDS = -1;
  });
  EXPECT_EQ(run.fe.Row(18).substr(0, 20), "SPEED :  WARP  7 25 ");
  EXPECT_EQ(run.fe.Row(19).substr(34, 16), "DAMAGED 100  %  ");
}

// Each drawing puts the cursor back, or at the foot of the message area when
// it stood above it, and leaves rows 21 to 24 as the text window in blue.
TEST(ScreenDiscipline, CursorWindowAndColoursAfterEachDrawing) {
  static void (*drawing)() = nullptr;
  static float fromRow = 0, fromColumn = 0;
  const struct {
    float row, column;
    float endRow, endColumn;
  } kPlaces[] = {{22, 11, 22, 11}, {23, 15, 23, 15}, {21, 7, 21, 7}, {1, 1, 24, 1},
                 {3, 40, 24, 1},   {20, 7, 24, 1},   {25, 5, 25, 5}};
  for (void (*d)() : {&MAKEDISPLAY, &SECDRAW, &GALDRAW}) {
    for (const auto& place : kPlaces) {
      SCOPED_TRACE(std::to_string(place.row) + "," + std::to_string(place.column));
      drawing = d;
      fromRow = place.row;
      fromColumn = place.column;
      HeadlessFrontEnd fe;
      RunGame(fe, [] {
        SetUpShip();
        LocateCursor(fromRow, fromColumn);
        drawing();
        EXPECT_EQ(CursorRow(), fromRow < 21 ? 24.0f : fromRow);
        EXPECT_EQ(CursorColumn(), fromRow < 21 ? 1.0f : fromColumn);
        LocateCursor(21, 1);
        PrintText("x");
        ClearScreen();  // the window and row 25 only
      });
      EXPECT_EQ(fe.At(21, 1).glyph, ' ');
      EXPECT_EQ(fe.At(21, 1).foreground, kColorSet.BLUE);
      EXPECT_EQ(fe.At(21, 1).background, kColorSet.BACKGROUND);
      EXPECT_NE(fe.Row(4), Blanks(80));
      EXPECT_TRUE(fe.Errors().empty());
    }
  }
}

// Presses F1 at each of its first input checks, all of which fall inside the
// redraw, and answers every error box.
class F1DuringTheRedraw final : public FrontEnd {
 public:
  LocalTime Now() override { return {}; }
  double Monotonic() override { return 0.0; }
  std::optional<Input> NextInput() override {
    if (++checks_ > 3 || pressed_ == checks_) return std::nullopt;
    pressed_ = checks_;
    return Input{Input::Kind::Key, Text{'\0', static_cast<char>(kScanF1)}};
  }
  void Wait(double, bool) override {}
  void Show(const Screen& screen) override { screen_ = screen; }
  void SetTitle(const Text&) override {}
  bool AskToContinue(int code, const Text&, const Text&) override {
    errors.push_back(code);
    return true;
  }
  void Tone() override {}
  void Shell() override {}

  std::vector<int> errors;
  Screen screen_;

 private:
  int checks_ = 0;
  int pressed_ = 0;
};

int gHelpRuns = 0;

TEST(StatusPanel, F1DuringTheRedrawWaitsUntilTheDrawingIsDone) {
  // Fault: the help pages leave the message area as the text window; run in
  // the middle of a drawing, they sent its remaining texts there and made its
  // cursor moves fail with error 5.
  gHelpRuns = 0;
  F1DuringTheRedraw fe;
  RunGame(fe, [] {
    SetUpShip();
    SetKeyHandler(kKeyF1, [] {
      ++gHelpRuns;
      SetTextWindow(21, 24);
    });
    EnableKeyEvent(kKeyF1);
    MAKEDISPLAY();
  });
  EXPECT_TRUE(fe.errors.empty());
  EXPECT_EQ(gHelpRuns, 3);  // one run per press, all after the drawing
  EXPECT_EQ(ScreenLine(fe.screen_, 20).substr(54, 17), "Klingons LEFT :  ");
  EXPECT_EQ(ScreenLine(fe.screen_, 21), std::string(80, ' '));
}

}  // namespace
