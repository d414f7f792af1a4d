// Start-up: the title block and the three questions with their answer rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/tables.h"
#include "game_fixture.h"

namespace {

// Seconds since midnight for twelve o'clock. Each run sets this clock, so start-up seeds the
// generator from the same time of day and every case gets the same draws.
constexpr double kNoon = 12 * 3600.0;
const std::string kLevelQuestion =
    "Are you a beginner, intermediate or emeritus player (B, I, or E, <cr>=I) ? ";

// Three answers are refused: a wrong letter, a right letter followed by a blank, and a whole word.
// The screen therefore shows four askings, and the fourth is still waiting for input.
TEST(StartUpQuestions, TitleThenTheLevelQuestionAskedAgainUntilAnswered) {
  HeadlessFrontEnd fe;
  fe.SetTime(kNoon);
  fe.Type("x\rb \remeritus\r");  // the script ends inside the fourth asking
  RunGame(fe, &StartOnly);

  EXPECT_EQ(fe.Title(), "ZARV32");
  // The echo of "emeritus" wraps past column 80, so the screen has scrolled by
  // one row.
  const Screen& screen = fe.LastScreen();
  EXPECT_EQ(TrimmedLine(screen, 3), "Uses math chip automatically if present.");
  EXPECT_EQ(screen.At(3, 1).foreground, 7);
  EXPECT_EQ(TrimmedLine(screen, 18),
            "Type ? <cr> during game for command list, hit F1 for help screen.");
  EXPECT_EQ(screen.At(18, 1).foreground, 12);
  EXPECT_EQ(TrimmedLine(screen, 19), "");
  EXPECT_EQ(TrimmedLine(screen, 20), "");
  EXPECT_EQ(TrimmedLine(screen, 21), kLevelQuestion + "x");
  EXPECT_EQ(TrimmedLine(screen, 22), kLevelQuestion + "b");
  // The echoed word runs past column 80 and wraps onto the next row, so the two rows are joined
  // before comparing.
  EXPECT_EQ(TrimmedLine(screen, 23) + TrimmedLine(screen, 24), kLevelQuestion + "emeritus");
  // Only the prompt's length is compared, because the rest of the row holds nothing typed yet.
  EXPECT_EQ(ScreenLine(screen, 25).substr(0, kLevelQuestion.size()), kLevelQuestion);
  EXPECT_EQ(screen.At(25, 1).foreground, 7);
  EXPECT_EQ(screen.At(25, 1).background, 0);
  // No answer was accepted, so the level is never set and start-up has not moved past the
  // questions.
  EXPECT_EQ(G.LEVEL, 0.0f);  // nothing created yet
  EXPECT_EQ(G.STARTINGUP, 1.0f);
}

// An empty answer takes the default <cr>=I, which is level 2.
TEST(StartUpQuestions, LevelAnswers) {
  const struct {
    const char* typed;
    float level;
  } kCases[] = {
      {"B", 1.0f},
      {"b", 1.0f},
      {"i", 2.0f},
      {"", 2.0f},
      {"E", 3.0f},
      {"e", 3.0f},
      {"emeritus\rq\r e\re", 3.0f},  // words, other letters and blanks ask again
  };
  // Each case starts from a new front end and a fresh start-up, so earlier cases leave nothing
  // behind.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.typed);
    HeadlessFrontEnd fe;
    StartGame(fe, {.level = c.typed}, kNoon);
    EXPECT_EQ(G.LEVEL, c.level);
  }
}

// The two arrays list the colour variables in the same order, so a failure's index names the
// variable that differs. For example, index 3 is RED.
void ExpectColors(const ColorSet& expected) {
  const float actual[] = {G.BACKGROUND, G.BLACK, G.BLUE,   G.RED,   G.GREEN,
                          G.FRED,       G.FBLUE, G.PURPLE, G.ORANGE};
  const float wanted[] = {expected.BACKGROUND, expected.BLACK,  expected.BLUE,
                          expected.RED,        expected.GREEN,  expected.FRED,
                          expected.FBLUE,      expected.PURPLE, expected.ORANGE};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(actual[i], wanted[i]) << "colour variable " << i;
}

// Only the first character is checked: 'n' or 'N' gives monochrome and anything else gives colour.
// " n" begins with a blank, so it gives colour.
TEST(StartUpQuestions, ColourAnswersBeginningWithNGiveMonochrome) {
  const struct {
    const char* typed;
    bool monochrome;
  } kCases[] = {
      {"", false},   {"Y", false}, {"yes", false}, {"x", false},
      {" n", false},  // the first character decides, and it is a blank
      {"n", true},   {"N", true},  {"no", true},   {"nonsense", true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.typed);
    HeadlessFrontEnd fe;
    StartGame(fe, {.color = c.typed}, kNoon);
    ExpectColors(c.monochrome ? kMonochromeSet : kColorSet);
  }
}

void ExpectNames(const NameSet& expected) {
  EXPECT_EQ(G.DOCTOR, expected.DOCTOR);
  EXPECT_EQ(G.ENGINEER, expected.ENGINEER);
  EXPECT_EQ(G.WOFFICER, expected.WOFFICER);
  EXPECT_EQ(G.COFFICER, expected.COFFICER);
  EXPECT_EQ(G.SOFFICER, expected.SOFFICER);
  EXPECT_EQ(G.NAVIGATOR, expected.NAVIGATOR);
  EXPECT_EQ(G.MENEMIES, expected.MENEMIES);
  EXPECT_EQ(G.BENEMIES, expected.BENEMIES);
}

// The same first-character rule as for colour: 'n' or 'N' gives Next Generation and every other
// answer gives Classic.
TEST(StartUpQuestions, VariantAnswersBeginningWithNGiveNextGeneration) {
  const struct {
    const char* typed;
    bool nextGeneration;
  } kCases[] = {
      {"C", false},  {"c", false}, {"classic", false}, {"x", false},
      {" n", false}, {"N", true},  {"n", true},        {"next", true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.typed);
    HeadlessFrontEnd fe;
    StartGame(fe, {.variant = c.typed}, kNoon);
    ExpectNames(c.nextGeneration ? kNextGenerationNames : kClassicNames);
  }
}

// Only an empty variant answer draws: the first draw after seeding, Classic
// above 0.5. No time of day draws exactly 0.5; 6749.6 and 20537.5 draw the
// nearest below and above it. Every other answer leaves the galaxy to the
// same draws.
TEST(StartUpQuestions, OnlyAnEmptyVariantAnswerDraws) {
  // Static so that the lambda, which captures nothing, can store the draw for the checks after
  // RunGame returns.
  static float draw;
  std::vector<double> times = {6749.6, 20537.5};
  // Twelve more times from 3600 in steps of 1234.5, the last being 17179.5 s.
  for (int i = 0; i < 12; ++i) times.push_back(3600.0 + 1234.5 * i);
  bool sawClassic = false;
  bool sawNextGeneration = false;
  for (const double seconds : times) {
    SCOPED_TRACE(seconds);
    HeadlessFrontEnd drawing;
    drawing.SetTime(seconds);
    // A separate run repeats start-up's seeding from this time of day to learn what the first draw
    // is.
    RunGame(drawing, [] {
      SeedRandom(static_cast<double>(SecondsSinceMidnight()));
      draw = RandomNumber();
    });
    // A galaxy's fingerprint is its 81 chart codes in column order, followed by the stardate.
    auto galaxyFor = [seconds](const char* variant) {
      HeadlessFrontEnd fe;
      StartGame(fe, {.variant = variant}, seconds);
      std::string codes;
      for (float x = 1.0f; x <= 9.0f; x += 1.0f) {
        for (float y = 1.0f; y <= 9.0f; y += 1.0f) codes += G.HGAL(x, y);
      }
      return codes + NumberToText(G.SDATE);
    };
    const std::string classic = galaxyFor("C");
    // Answers that decide the variant consume no draw, so they build the same galaxy as "C".
    EXPECT_EQ(galaxyFor("anything"), classic);
    EXPECT_EQ(galaxyFor("N"), classic);
    // The empty answer consumes one draw to choose the variant, so every later draw shifts and the
    // galaxy differs.
    EXPECT_NE(galaxyFor(""), classic);
    SCOPED_TRACE(testing::Message() << "draw " << draw);
    // G still holds the state from the last galaxyFor call, which was the empty answer, so the
    // names show what the draw chose.
    ExpectNames(draw > 0.5f ? kClassicNames : kNextGenerationNames);
    (draw > 0.5f ? sawClassic : sawNextGeneration) = true;
  }
  // Across the fourteen times, each outcome must appear at least once, so both branches are
  // exercised.
  EXPECT_TRUE(sawClassic);
  EXPECT_TRUE(sawNextGeneration);
}

TEST(StartUpQuestions, VariantQuestionAndCreationMessage) {
  HeadlessFrontEnd fe;
  // The recorder keeps every screen, because later drawing replaces the one shown while the galaxy
  // is being built.
  RecordingFrontEnd recorder(fe);
  fe.SetTime(kNoon);
  TypeStartAnswers(fe, {.level = "B", .color = "Y", .variant = "N"});
  RunGame(recorder, &StartOnly);

  // The screen shown while the galaxy is filled: the creation message and its
  // line end have scrolled the questions up.
  bool found = false;
  for (const Screen& screen : recorder.Screens()) {
    // Screens are skipped until the creation message stands on row 24.
    if (TrimmedLine(screen, 24) != "Creating Galaxy. This may take a few seconds ...") continue;
    found = true;
    EXPECT_EQ(TrimmedLine(screen, 20), kLevelQuestion + "B");
    EXPECT_EQ(TrimmedLine(screen, 21), "Is this a color monitor (Y or N, <cr>=Y) ? Y");
    // The variant question takes up two rows, and its second row begins with blanks.
    EXPECT_EQ(TrimmedLine(screen, 22), "Is this Classic Zarv");
    EXPECT_EQ(TrimmedLine(screen, 23),
              "      or Next Generation Zarv (C or N, <cr>= computer chooses) ? N");
    EXPECT_EQ(screen.At(24, 1).foreground, 7);
    EXPECT_EQ(screen.At(24, 1).background, 0);
    break;
  }
  EXPECT_TRUE(found);
}

TEST(StartUpQuestions, StartUpClearsThePreviousGame) {
  // Each field is set to a non-zero value, as a previous game would leave it, so the checks below
  // show that start-up resets it.
  G.DLEN(3) = 2.5f;
  G.KBERZERKERS = 1.0f;
  G.ENDOFGAME = 1.0f;
  G.ODATE = 5100.0f;
  G.KATT = 2.0f;
  G.ECLOAK = 1.0f;
  G.C = "M 1 2";
  G.SEC(0.0f, 5.0f) = ".";
  G.COMI(20.0f) = 4.0f;
  G.BSI(2.0f) = 3.0f;
  G.BEZA(1.0f) = 1.0f;
  G.HGAL(0.0f, 0.0f) = "808";
  G.CURSORROW = 22.0f;
  G.CURSORCOL = 11.0f;

  HeadlessFrontEnd fe;
  StartGame(fe, {}, kNoon);
  EXPECT_EQ(G.CURSORROW, 0.0f);
  EXPECT_EQ(G.CURSORCOL, 0.0f);
  // In the first test STARTINGUP stayed 1 while the questions were waiting; once the galaxy exists
  // it is back to 0.
  EXPECT_EQ(G.STARTINGUP, 0.0f);  // the galaxy exists
  EXPECT_EQ(G.DLEN(3), 0.0f);
  EXPECT_EQ(G.KBERZERKERS, 0.0f);
  EXPECT_EQ(G.ENDOFGAME, 0.0f);
  EXPECT_EQ(G.ODATE, 0.0f);
  EXPECT_EQ(G.KATT, 0.0f);
  EXPECT_EQ(G.ECLOAK, 0.0f);
  EXPECT_EQ(G.C, "");
  EXPECT_EQ(G.SEC(0.0f, 5.0f), "");
  EXPECT_EQ(G.COMI(20.0f), 0.0f);
  EXPECT_EQ(G.BSI(2.0f), 0.0f);
  EXPECT_EQ(G.BEZA(1.0f), 0.0f);
  EXPECT_EQ(G.HGAL(0.0f, 0.0f), "");
  EXPECT_TRUE(fe.Errors().empty());
}

}  // namespace
