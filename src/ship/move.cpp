// MOVE: the move command. This half reads the command line, weighs the hazards
// and sets the course; the flight is in moveflight.cpp.
#include "ship/move.h"

#include <cmath>

#include "console/console.h"
#include "game/coordinate.h"
#include "game/print.h"
#include "game/procedures.h"
#include "game/state.h"

using ship_move::Course;

namespace {

// More quadrants than any flight charges: the galaxy's diagonal and a
// quadrant's.
constexpr float kLongestFlight = 13.0f;

void WrongSyntax() { PrintReport({"Wrong syntax"}); }

// Above warp 1 bad crystals may destroy the ship: the captain decides.
bool CrystalRiskAccepted() {
  if (!(G.CRYSTALS == 0 && G.SPEED > 1)) return true;
  UseColor(G.RED);
  PrintItem(G.SOFFICER);
  PrintItem(" says, 'Captain, running the warp drive with bad crystals can destroy the ship.");
  EndLine();
  PrintItem("Should we proceed ?'");
  UseColor(G.BLACK);
  PrintText("? ");
  const Text answer = UpperCase(ReadLine(Entry::Item));
  return LeftText(answer, 1) == "Y";
}

// The one-digit value at `position` of the arguments; 0 past their end.
float DigitAt(float position) {
  if (position > TextLength(G.C)) return 0.0f;
  return TextToNumber(MidText(G.C, position, 1));
}

// An automatic move to another quadrant leaves the current one at the last
// sector of the straight line towards it that lies inside the map.
void ExitSector(Course& c) {
  c.DELTAX = c.TARGETQX - G.SX;
  c.DELTAY = c.TARGETQY - G.SY;
  if (c.DELTAX != 0) {
    c.SLOPE = c.DELTAY / c.DELTAX;
    c.TARGETX = c.DELTAX < 0 ? 1.0f : 9.0f;
    for (;;) {
      c.TARGETY = c.SLOPE * (c.TARGETX - G.EX) + G.EY;
      if (!(c.TARGETY < 1 || c.TARGETY > 9)) break;
      c.TARGETX = c.TARGETX - Sign(c.DELTAX);
    }
    return;
  }
  c.TARGETX = G.EX;
  c.TARGETY = 9.0f * c.DELTAY;
  ClampCoordinate(c.TARGETX);
  ClampCoordinate(c.TARGETY);
}

// "x y" names a sector of this quadrant, "qx qy x y" a quadrant and the sector
// to arrive at; every value is one digit at a fixed place. A 0 (also what a
// short line or a stray character reads as) would name the sector map's
// border or a quadrant outside the galaxy, so such a line is refused.
bool AutomaticCourse(Course& c) {
  if (FindText(G.C, "-") != 0) {
    PrintReport({G.NAVIGATOR, " says, 'Huh ?'"});
    return false;
  }
  if (TextLength(G.C) == 3) {
    c.TARGETX = TextToNumber(LeftText(G.C, 1));
    c.TARGETY = TextToNumber(RightText(G.C, 1));
    if (c.TARGETX < 1 || c.TARGETY < 1) {
      WrongSyntax();
      return false;
    }
    return true;
  }
  c.TARGETQX = DigitAt(1);
  c.TARGETQY = DigitAt(3);
  c.ARRIVEX = DigitAt(5);
  c.ARRIVEY = TextToNumber(RightText(G.C, 1));
  if (c.TARGETQX < 1 || c.TARGETQY < 1 || c.ARRIVEX < 1 || c.ARRIVEY < 1) {
    WrongSyntax();
    return false;
  }
  ExitSector(c);
  return true;
}

// Whole-number remainder; its sign is the dividend's.
float Remainder10(float value) { return std::fmod(RoundToInteger(value), 10.0f); }

// "x y" displaces the ship by sectors, "qx qy x y" by quadrants and sectors;
// numbers are separated by blanks, missing ones are 0. A number beyond a
// float's range is refused as bad syntax instead of raising an overflow.
bool ManualCourse(Course& c) {
  Table<float, 4> MOVEARGS;
  float ARGCOUNT = 0;
  for (float i = 1; i <= 4; i += 1) {
    MOVEARGS(i) = 0;
    G.C = TrimRight(TrimLeft(G.C));
    if (G.C.empty()) continue;
    const float blank = FindText(G.C, " ");
    const Text number = blank != 0 ? LeftText(G.C, blank) : G.C;
    if (!NumberFitsFloat(number)) {
      WrongSyntax();
      return false;
    }
    MOVEARGS(i) = TextToNumber(number);
    G.C = blank != 0 ? RightText(G.C, TextLength(G.C) - blank) : "";
    ARGCOUNT = ARGCOUNT + 1;
  }

  if (ARGCOUNT > 2) {
    c.QUADRANTCHANGE = 1;
    c.TARGETQX = MOVEARGS(1) + G.SX;
    c.TARGETQY = MOVEARGS(2) + G.SY;
    c.TARGETX = MOVEARGS(3) + G.EX;
    c.TARGETY = MOVEARGS(4) + G.EY;
    c.TARGETQX = FloorValue((10.0f * c.TARGETQX + c.TARGETX) / 10.0f);
    c.TARGETQY = FloorValue((10.0f * c.TARGETQY + c.TARGETY) / 10.0f);
    c.TARGETX = Remainder10(c.TARGETX) + 1.0f;
    c.TARGETY = Remainder10(c.TARGETY) + 1.0f;
    c.ARRIVEX = c.TARGETX;
    c.ARRIVEY = c.TARGETY;
  } else {
    c.TARGETX = MOVEARGS(1) + G.EX;
    c.TARGETY = MOVEARGS(2) + G.EY;
    c.TARGETQX = FloorValue(c.TARGETX / 10.0f);
    c.TARGETQY = FloorValue(c.TARGETY / 10.0f);
    if (c.TARGETQX != 0 || c.TARGETQY != 0) {
      c.QUADRANTCHANGE = 1;
      c.TARGETQX = c.TARGETQX + G.SX;
      c.TARGETQY = c.TARGETQY + G.SY;
      c.TARGETX = Remainder10(c.TARGETX) + 1.0f;
      c.TARGETY = Remainder10(c.TARGETY) + 1.0f;
      c.ARRIVEX = c.TARGETX;
      c.ARRIVEY = c.TARGETY;
    }
  }

  // A sector number below 1 on the way into another quadrant counts from the
  // far side. A target that stays in this quadrant keeps its numbers; one that
  // rounds to 0 lies on the map's border, which the flight meets like any
  // course that leaves the map.
  if (c.QUADRANTCHANGE == 1 && c.TARGETX < 1) {
    c.TARGETX = c.TARGETX + 10.0f;
    c.ARRIVEX = c.TARGETX;
    c.ARRIVEY = c.TARGETY;
  }
  if (c.QUADRANTCHANGE == 1 && c.TARGETY < 1) {
    c.TARGETY = c.TARGETY + 10.0f;
    c.ARRIVEX = c.TARGETX;
    c.ARRIVEY = c.TARGETY;
  }
  if (c.QUADRANTCHANGE == 1) ship_move::ClampToGalaxy(c);
  return true;
}

// The distance that the energy check weighs, in quadrants: to the target
// quadrant, or within this one the very leg that the flight will charge.
float CheckedDistance(const Course& c) {
  if (c.TARGETQX == 0) return ship_move::SectorDistance(G.EX, G.EY, c.TARGETX, c.TARGETY);
  const float dx = G.SX - c.TARGETQX;
  const float dy = G.SY - c.TARGETQY;
  return static_cast<float>(std::sqrt(ship_move::SumOfSquares(dx, dy)));
}

}  // namespace

void MOVE() {
  Course c;
  if (G.TDOWN == 1) {
    PrintReport(
        {G.NAVIGATOR, " reports, 'Abandoning the landing party is a capital offense, Captian.'"});
    return;
  }
  if (G.CLOAK == 1) G.ECLOAK = 1;
  // A move's time is its distance over the warp factor squared: at warp 0 the
  // engines cannot move the ship at all, nor at a warp factor so small that
  // the longest flight's time would overflow the stardate.
  if (G.SPEED * G.SPEED == 0 || !std::isfinite(G.SDATE + kLongestFlight / (G.SPEED * G.SPEED))) {
    PrintReport({G.ENGINEER, " says, 'We canna move at warp 0, Captain !'"});
    return;
  }
  if (!CrystalRiskAccepted()) return;

  float r = RandomNumber();
  if (G.CRYSTALS == 0 && r > 0.9f && G.SPEED > 1) {
    TIMEWARP();
    return;
  }
  r = RandomNumber();
  if (G.SPEED * G.SPEED > 36.0f * r + 60.0f) {
    TIMEWARP();
    G.SPEED = 1;
    G.ENERGY = 500;
    MAKEDISPLAY();
    PrintItem(G.SOFFICER);
    PrintItem(" reports, 'The antimatter reactor seems to be drained.'");
    EndLine();
    return;
  }

  G.C = RightText(G.C, TextLength(G.C) - 2);
  float p = FindText(G.C, "M");
  if (p == 0) {
    c.AUTONAV = 1;
    p = FindText(G.C, "A");
  }
  if (c.AUTONAV == 1 && G.COMPUTER == 0) {
    ClearScreen();
    PrintReport({G.WOFFICER,
                 " reports, 'We cannot navigate automatically with a damaged computer, Captain.'"});
    return;
  }
  if (p == 0) {
    WrongSyntax();
    return;
  }
  G.C = TrimLeft(RightText(G.C, TextLength(G.C) - p));
  if (c.AUTONAV == 1) {
    if (!AutomaticCourse(c)) return;
  } else {
    if (!ManualCourse(c)) return;
  }

  c.MOVEDIST = CheckedDistance(c);
  c.ENERGYNEED = ship_move::MoveEnergy(c.MOVEDIST);
  if (c.ENERGYNEED > G.ENERGY) {
    PrintReport({G.ENGINEER, " says, 'But Captain, we need a wee bit more energy to do that !'"});
    return;
  }
  ship_move::Fly(c);
}
