#include "game/print.h"
#include "game/procedures.h"
#include "game/state.h"
#include "game/tables.h"

namespace {

// " x , y " as the report places a sector: the column first.
void PrintSector(float x, float y) {
  PrintNumberItem(x);
  PrintItem(",");
  PrintNumberItem(y);
}

// The sector and the strength the sensors read there.
void StrengthAt(float x, float y) {
  PrintSector(x, y);
  PrintItem(" of estimated strength of ");
  PrintNumberItem(G.STRENGTH(x, y));
  PrintLine(" energy units.");
}

void EnemyLine(const Text& kind, float x, float y) {
  PrintItem(G.MENEMIES);
  PrintItem(kind);
  StrengthAt(x, y);
}

void PlaceLine(const Text& what, float x, float y) {
  PrintItem(what);
  PrintSector(x, y);
  PrintLine(".");
}

// The sensors cannot tell which planet of the quadrant they read, so every
// planet line carries the readings of all of them, and a barren planet may
// read as rich.
void CrystalIndications() {
  const Text indication = " of class M with indications of Dilithium Crystals.";
  const float planets = G.PLANETS;
  for (float k = 1; k <= planets; k++) {
    const bool here = G.PLANI(k) == G.SX && G.PLANJ(k) == G.SY;
    if (here && G.PLANC(k) == 1) PrintItem(indication);
    const float r = RandomNumber();
    if (here && G.PLANC(k) == 0 && r < 0.3f) PrintItem(indication);
  }
}

void CellLine(float x, float y) {
  const Text c = G.SEC(x, y);
  if (c == "B") {
    PlaceLine("Star Base at sector ", x, y);
  } else if (c == "K") {
    EnemyLine(" at ", x, y);
  } else if (c == "S") {
    EnemyLine(" Super Commander at ", x, y);
  } else if (c == "C") {
    EnemyLine(" Commander at ", x, y);
  } else if (c == "P") {
    PrintItem("Planet at ");
    PrintSector(x, y);
    CrystalIndications();
    PrintLine("");
  } else if (IsShipLetter(c)) {
    PlaceLine(G.SHIP + " located at ", x, y);
  } else if (c == CharText(kBerserkerCode)) {
    PrintItem(G.BENEMIES);
    PrintItem(" at ");
    PrintSector(x, y);
    PrintLine(" with a solid Neutronium hull.");
    if (G.BFLAG == 1) {
      PrintItem("     The ");
      PrintItem(G.BENEMIES);
      PrintLine(" seems annoyed.");
    }
  } else if (c == CharText(kStarCode)) {
    PlaceLine("Star at ", x, y);
  } else if (c == "R") {
    // A Romulan at full strength stays hidden under its cloak.
    if (G.STRENGTH(x, y) < 1500) {
      PrintItem("Romulan detected at ");
      StrengthAt(x, y);
    }
  } else if (c == " ") {
    PlaceLine("Black Hole at ", x, y);
  }
}

}  // namespace

void SSCAN() {
  DisableTimerEvent();
  // The report may run onto the hint line's row.
  SetTextWindow(1, 25);
  UseColor(G.BLACK);
  ClearScreen();
  EndLine();
  EndLine();
  PrintItem(G.SOFFICER);
  PrintLine(" reports :");
  EndLine();

  for (float y = 1; y <= 9; y++) {
    for (float x = 1; x <= 9; x++) CellLine(x, y);
  }

  PrintLine("Hit any key ....");
  WaitForKey();
  ClearScreen();
}
