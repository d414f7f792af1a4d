// The restart point: every game starts here, with a fresh state, the three
// questions and a new galaxy, and ends its start-up with the first display and
// the events bound.
#include "console/console.h"
#include "game/print.h"
#include "game/procedures.h"
#include "game/state.h"
#include "game/tables.h"

namespace {

const char* const kTitleBlock[] = {
    "Zarv  (ZARV32)  Version 3.2",
    "Published by Tinmouse Software",
    "Written by Odile Brannock",
    "Uses math chip automatically if present.",
    "Version 1.0   first release ............. 02-11-1986",
    "Version 2.0   Romulans and black holes .. 09-30-1987",
    "Version 3.0   colour and help screens ... 06-04-1989",
    "Version 3.2   Next Generation crew ...... 11-20-1990",
    "",
    "",
    "Tinmouse Software asks you to share this copy freely with other players.",
    "You may not sell it or change it. If you enjoy the game, tell a friend,",
    "and send us your comments: we read every letter.",
    "",
    "To players who skip instructions: the commands are typed just as in the",
    "older versions of the game, but this version plays far more intelligently",
    "and is much more complicated.",
    "",
};

// A whole number 0..8 as its digit, without the sign blank.
Text DigitText(float n) { return TrimLeft(NumberToText(n)); }

float Evaluate(const LevelEntry& entry) {
  if (entry.scale == 0.0f) return entry.offset;
  const float r = RandomNumber();
  if (entry.inside) return FloorValue(entry.scale * r + entry.offset);
  return FloorValue(entry.scale * r) + entry.offset;
}

// floor(8r) + 1: a galaxy position from 1 to 8.
float Position() { return FloorValue(8.0f * RandomNumber()) + 1.0f; }

void ShowTitle() {
  SetColor(7.0f, 0.0f);
  ClearScreen();
  for (const char* line : kTitleBlock) {
    if (*line == '\0') {
      EndLine();
    } else {
      PrintLine(line);
    }
  }
  SetColor(12.0f, 0.0f);
  PrintLine("Type ? <cr> during game for command list, hit F1 for help screen.");
  EndLine();
  EndLine();
  SetColor(7.0f, 0.0f);
}

// Returns the level answer: "B", "I" or "E".
Text AskQuestions() {
  Text level;
  for (;;) {
    level = UpperCase(
        AskItem("Are you a beginner, intermediate or emeritus player (B, I, or E, <cr>=I) "));
    if (level.empty()) level = "I";
    if (level == "B" || level == "I" || level == "E") break;
  }

  const Text color = UpperCase(AskItem("Is this a color monitor (Y or N, <cr>=Y) "));
  UseColorSet(LeftText(color, 1.0f) == "N" ? kMonochromeSet : kColorSet);

  UseNameSet(kClassicNames);
  PrintLine("Is this Classic Zarv ");
  Text variant =
      UpperCase(AskItem("      or Next Generation Zarv (C or N, <cr>= computer chooses) "));
  if (variant.empty()) variant = RandomNumber() > 0.5f ? "C" : "N";
  if (LeftText(variant, 1.0f) == "N") UseNameSet(kNextGenerationNames);

  PrintLine("Creating Galaxy. This may take a few seconds ...");
  return level;
}

const LevelColumn& ApplyLevelTable(const Text& level) {
  const LevelColumn& column = level == "E" ? kEmeritus : (level == "I" ? kIntermediate : kBeginner);
  G.LEVEL = column.LEVEL;
  G.KLINGONS = Evaluate(column.KLINGONS);
  G.ROMULANS = Evaluate(column.ROMULANS);
  G.COMMANDERS = Evaluate(column.COMMANDERS);
  G.SUPERS = Evaluate(column.SUPERS);
  G.BERZERKS = Evaluate(column.BERZERKS);
  G.PLANETS = Evaluate(column.PLANETS);
  G.BASES = Evaluate(column.BASES);
  G.SHIP = kEnterprise.name;

  G.EATEN = 0.0f;
  G.BASEDESTROYED = 0.0f;
  G.PLANETSLOST = 0.0f;
  G.OKLINGONS = G.KLINGONS;
  G.OSUPERS = G.SUPERS;
  G.OROMULANS = G.ROMULANS;
  G.OCOMMANDERS = G.COMMANDERS;
  return column;
}

// Fills every quadrant once, in random order; the regular ships go to the
// quadrants that come first until they are all spread.
void FillGalaxy() {
  float klingonsLeft = G.KLINGONS;
  for (int pass = 0; pass < 81; ++pass) {
    float id = 0.0f;
    float jd = 0.0f;
    do {
      id = RoundToShort(8.0f * RandomNumber() + 1.0f);
      jd = RoundToShort(8.0f * RandomNumber() + 1.0f);
    } while (!G.HGAL(id, jd).empty());

    Text stars = DigitText(FloorValue(7.0f * RandomNumber()));
    if (RandomNumber() < 0.1f) stars = "0";
    float ships = FloorValue(7.0f * RandomNumber() + 2.0f);
    if (1.0f - RandomNumber() < 0.1f) ships = 0.0f;
    if (ships > klingonsLeft) ships = klingonsLeft;
    klingonsLeft = klingonsLeft - ships;

    G.HGAL(id, jd) = DigitText(ships) + "0" + stars;
    G.GAL(id, jd) = "---";
    G.OGAL(id, jd) = G.HGAL(id, jd);
  }
}

void PlaceRoster() {
  for (float i = 1.0f, last = G.COMMANDERS; i <= last; i += 1.0f) {
    G.COMI(i) = Position();
    G.COMJ(i) = Position();
  }
  for (float i = 1.0f, last = G.SUPERS; i <= last; i += 1.0f) {
    G.SUPI(i) = Position();
    G.SUPJ(i) = Position();
  }
  // Every Berserker guards a planet of its own quadrant.
  for (float i = 1.0f, last = G.BERZERKS; i <= last; i += 1.0f) {
    G.BEZI(i) = Position();
    G.BEZJ(i) = Position();
    if (G.PLANETS < G.PLANI.LastIndex()) G.PLANETS = G.PLANETS + 1.0f;
    G.PLANI(i) = G.BEZI(i);
    G.PLANJ(i) = G.BEZJ(i);
    G.PLANC(i) = 0.0f;
    if (RandomNumber() > 0.2f) G.PLANC(i) = FloorValue(2.0f * RandomNumber()) + 2.0f;
    G.BEZA(i) = 0.0f;
  }
  for (float i = G.BERZERKS + 1.0f, last = G.PLANETS; i <= last; i += 1.0f) {
    G.PLANI(i) = Position();
    G.PLANJ(i) = Position();
    G.PLANC(i) = 0.0f;
    if (RandomNumber() > 0.7f) G.PLANC(i) = 1.0f;
  }
  for (float i = 1.0f, last = G.BASES; i <= last; i += 1.0f) {
    float basi = 0.0f;
    float basj = 0.0f;
    do {
      basi = Position();
      basj = Position();
    } while (FindText(G.GAL(basi, basj), "B") != 0.0f);
    G.GAL(basi, basj) = "-B-";
    const Text code = G.HGAL(basi, basj);
    G.HGAL(basi, basj) = LeftText(code, 1.0f) + "B" + RightText(code, 1.0f);
    G.OGAL(basi, basj) = G.HGAL(basi, basj);
  }
  G.SX = Position();
  G.SY = Position();
}

void InitShip() {
  G.DRIVE = 2.0f;
  G.HELPCOUNT = 0.0f;
  G.KLINGS = 0.0f;
  G.CONDITION = 1.0f;
  G.ENERGY = kEnterprise.energy;
  G.SHIELDS = 1.0f;
  G.CLOAK = 1.0f;
  G.SHENERGY = kEnterprise.shieldEnergy;
  G.SPEED = 7.0f;
  G.TDOWN = 0.0f;
  G.HEREWEARE = 0.0f;
  G.COMPUTER = 1.0f;
  G.CRYSTALS = 1.0f;
  G.PHASORS = 1.0f;
  G.TORPEDOES = kEnterprise.torpedoes;
  G.SPERCENT = 100.0f;
  G.LIFE = 1.0f;
  G.SDATE = FloorValue(200.0f * RandomNumber()) + 5000.0f;
  for (float x = 1.0f; x <= 9.0f; x += 1.0f) {
    for (float y = 1.0f; y <= 9.0f; y += 1.0f) G.CGAL(x, y) = G.SDATE;
  }
  G.IDATE = G.SDATE;
  G.TRANSPORTER = 1.0f;
  G.GAL(G.SX, G.SY) = RightText(G.HGAL(G.SX, G.SY), 3.0f);
  G.EX = Position();
  G.EY = Position();
}

}  // namespace

void RESTARTPOINT() {
  ResetProgramState();
  G.STARTINGUP = 1.0f;
  SetWindowTitle("ZARV32");
  SetTextWindow(1.0f, 25.0f);
  SeedRandom(static_cast<double>(SecondsSinceMidnight()));
  SetTextMode();
  ClearScreen();
  SetTextMode();

  ShowTitle();
  const Text level = AskQuestions();

  const LevelColumn& column = ApplyLevelTable(level);
  FillGalaxy();
  PlaceRoster();
  InitShip();
  // The new galaxy exists: from here the help pages and the tick act on it,
  // also while the orders screen waits.
  G.STARTINGUP = 0.0f;

  INITSECT();
  PROLOG();
  SetTextMode();
  UseColor(G.BLUE);
  // A tick on a later game's orders page leaves the window at the message
  // area; the clear must take the whole page, as it does in the first game.
  SetTextWindow(1.0f, 25.0f);
  ClearScreen();
  LocateCursor(21.0f, 1.0f);
  MAKEDISPLAY();
  SetKeyHandler(kKeyF1, &HELPKEYHANDLER);
  EnableKeyEvent(kKeyF1);
  SetTimerHandler(column.tickSeconds, &TICKHANDLER);
  EnableTimerEvent();
}
