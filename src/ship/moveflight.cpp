// The flight of the move command: the walk along the course on the sector
// map, and the four ways a move ends (inside the quadrant, in another
// quadrant, at an emergency stop, in a collision); also the move charge and
// the energy barrier at the galaxy's edge.
#include <cmath>

#include "console/console.h"
#include "game/coordinate.h"
#include "game/print.h"
#include "game/procedures.h"
#include "game/state.h"
#include "game/tables.h"
#include "ship/move.h"
#include "ship/throw.h"

namespace ship_move {

namespace {

// Where the walk stands; after it, (PATHX, PATHY) names the obstacle.
struct Walk {
  float STEPX = 0.0f;
  float STEPY = 0.0f;
  float PATHX = 0.0f;
  float PATHY = 0.0f;
};

// The ship passes empty sectors and its own letter, of either ship.
bool IsObstacle(const Text& code) { return code != "." && !IsShipLetter(code); }

void PrintObstacleName(const Text& code) {
  if (code == " ") {
    PrintItem("Black Hole ");
  } else if (code == "K") {
    PrintItem(G.MENEMIES);
    PrintItem(" ");
  } else if (code == "C") {
    PrintItem(G.MENEMIES);
    PrintItem(" Commander ");
  } else if (code == "P") {
    PrintItem("planet ");
  } else if (code == "S") {
    PrintItem(G.MENEMIES);
    PrintItem(" Super Commander ");
  } else if (code == CharText(kBerserkerCode)) {
    PrintItem(G.BENEMIES);
    PrintItem(" ");
  } else if (code == CharText(kStarCode)) {
    PrintItem("star ");
  } else if (code == "B") {
    PrintItem("Star Base  ");
  } else if (code == "R") {
    PrintItem("Romulan ");
  }
}

// "at  5, 3." and the line closed.
void PrintPosition(float x, float y) {
  PrintItem("at ");
  PrintItem(NumberToText(x));
  PrintItem(",");
  PrintItem(NumberToText(y));
  PrintItem(".");
  EndLine();
}

void Barrier() {
  UseColor(G.RED);
  AlertTone();
  PrintItem(G.NAVIGATOR);
  PrintItem(" exclaims, 'We have collided with the Energy Barrier which");
  EndLine();
  PrintItem("surrounds the Galaxy. Emergency stop executed.'");
  EndLine();
  UseColor(G.BLUE);
}

// A quadrant number beyond the galaxy stops at its edge, with the report.
void ClampAtBarrier(float& quadrant) {
  if (quadrant > 9) {
    quadrant = 9;
    Barrier();
  }
  if (quadrant < 1) {
    quadrant = 1;
    Barrier();
  }
}

bool NotBeyond(float path, float target, float step) {
  return step > 0 ? static_cast<double>(path) <= static_cast<double>(target)
                  : static_cast<double>(path) >= static_cast<double>(target);
}

// Looks along the course for an obstacle, one sector per column. True when it
// found one, at (PATHX, PATHY).
bool WalkMeetsObstacle(Course& c, Walk& w) {
  c.DELTAX = c.TARGETX - G.EX;
  c.DELTAY = c.TARGETY - G.EY;
  if (c.DELTAX != 0) c.SLOPE = c.DELTAY / c.DELTAX;
  w.STEPX = G.EX > c.TARGETX ? -1.0f : 1.0f;
  w.STEPY = G.EY > c.TARGETY ? -1.0f : 1.0f;
  w.PATHY = G.EY;
  for (w.PATHX = G.EX; NotBeyond(w.PATHX, c.TARGETX, w.STEPX); w.PATHX = w.PATHX + w.STEPX) {
    if (w.PATHX < 1) continue;
    if (c.DELTAX != 0) {
      w.PATHY = RoundToShort(c.SLOPE * (w.PATHX - G.EX) + G.EY);
    } else {
      w.PATHY = w.PATHY + w.STEPY;
    }
    if (w.PATHY >= 1 && w.PATHY <= 9 && IsObstacle(G.SEC(w.PATHX, w.PATHY))) return true;
  }
  return false;
}

void MoveInsideQuadrant(Course& c) {
  ChargeMove(SectorDistance(G.EX, G.EY, c.TARGETX, c.TARGETY));
  if (c.TARGETX < 1) c.TARGETX = 1;
  if (c.TARGETY < 1) c.TARGETY = 1;
  G.SEC(G.EX, G.EY) = ".";
  G.EX = c.TARGETX;
  G.EY = c.TARGETY;
  if (G.KLINGS != 0) G.CONDITION = 3;
  if (G.CONDITION < 1) G.CONDITION = 1;
  MAKEDISPLAY();
}

void EnterQuadrant(Course& c, const Walk& w) {
  G.SEC(G.EX, G.EY) = ".";
  const float INDIST = SectorDistance(G.EX, G.EY, w.PATHX, w.PATHY);
  if (c.ARRIVEX == 0) {
    G.EX = c.TARGETX;
    G.EY = c.TARGETY;
  } else {
    G.EX = c.ARRIVEX;
    G.EY = c.ARRIVEY;
  }
  ClampCoordinate(G.EX);
  ClampCoordinate(G.EY);
  const float dx = G.SX - c.TARGETQX;
  const float dy = G.SY - c.TARGETQY;
  c.MOVEDIST = static_cast<float>(static_cast<double>(INDIST) + std::sqrt(SumOfSquares(dx, dy)));
  G.SX = c.TARGETQX;
  G.SY = c.TARGETQY;
  if (G.CONDITION < 1) G.CONDITION = 1;
  INITSECT();
  ChargeMove(c.MOVEDIST);
  if (G.KLINGS != 0) G.CONDITION = 3;
  MAKEDISPLAY();
}

// The computer stops the ship on the course's sector just before the
// obstacle. A course that keeps its column stops a row short in that column.
// When that sector is taken (the walk passes over sectors between the columns
// it tests), the stop falls back along the course, at worst to the ship's own
// column, where the course's row is the ship's own sector.
void EmergencyStop(const Course& c, const Walk& w) {
  const bool column = c.DELTAX != 0;
  auto courseRow = [&](float x) { return RoundToShort(c.SLOPE * (x - G.EX) + G.EY); };
  float STOPX = w.PATHX - w.STEPX;
  float STOPY = w.PATHY;
  if (column) {
    STOPY = courseRow(STOPX);
  } else {
    STOPX = w.PATHX;
    STOPY = STOPY - w.STEPY;
  }
  for (;;) {
    const float ahead = column ? (STOPX - G.EX) * w.STEPX : (STOPY - G.EY) * w.STEPY;
    if (ahead <= 0) {
      STOPX = G.EX;
      STOPY = column ? courseRow(STOPX) : G.EY;
      break;
    }
    if (!IsObstacle(G.SEC(STOPX, STOPY))) break;
    if (column) {
      STOPX = STOPX - w.STEPX;
      STOPY = courseRow(STOPX);
    } else {
      STOPY = STOPY - w.STEPY;
    }
  }

  ChargeMove(SectorDistance(G.EX, G.EY, STOPX, STOPY));
  G.SEC(G.EX, G.EY) = ".";
  G.EX = STOPX;
  G.EY = STOPY;
  if (G.KLINGS != 0) G.CONDITION = 3;
  MAKEDISPLAY();
  UseColor(G.RED);
  PrintItem(G.NAVIGATOR);
  PrintItem(" exclaims, ' Emergency stop activated, Captain !'");
  EndLine();
  PrintItem("We were about to collide with the ");
  PrintObstacleName(G.SEC(w.PATHX, w.PATHY));
  PrintPosition(w.PATHX, w.PATHY);
  UseColor(G.BLUE);
}

void Collide(const Walk& w) {
  UseColor(G.RED);
  AlertTone();
  PrintItem(G.NAVIGATOR);
  PrintItem(" screams, 'We're all going to die ! Collision !'");
  EndLine();
  UseColor(G.BLUE);
  PrintItem(G.SHIP);
  PrintItem(" collides with ");
  PrintObstacleName(G.SEC(w.PATHX, w.PATHY));
  PrintPosition(w.PATHX, w.PATHY);
  DELAY(3.0f);

  if (G.SEC(w.PATHX, w.PATHY) == " ") {
    PrintItem("The ");
    PrintItem(G.SHIP);
    PrintItem(" was sucked down a Black Hole.");
    EndLine();
    if (RandomNumber() > 0.2f) {
      ENDGAME();
    } else {
      TIMEWARP();
    }
    return;
  }
  if (RandomNumber() * G.SPEED > 6) {
    ENDGAME();
    return;
  }

  // The throw is charged for the way from where the ship stood to where it
  // lands.
  const float fromX = G.EX;
  const float fromY = G.EY;
  ThrowToFreeSector();
  ChargeMove(SectorDistance(fromX, fromY, G.EX, G.EY));
  ReportThrow("collision");
  ThrowDamage(Blow::kCollision);
  if (G.KLINGS != 0) G.CONDITION = 3;
  EndLine();
  MAKEDISPLAY();
}

}  // namespace

float MoveEnergy(float d) {
  const double factor =
      1.0 + 1.05 * static_cast<double>(G.SHIELDS) + 0.5 * static_cast<double>(G.CLOAK);
  const double speed = static_cast<double>(G.SPEED);
  return static_cast<float>(speed * speed * speed * static_cast<double>(d) * factor);
}

void ChargeMove(float d) {
  G.ENERGY = G.ENERGY - MoveEnergy(d);
  if (G.ENERGY < 0) G.ENERGY = 0;
  G.SDATE = G.SDATE + d / (G.SPEED * G.SPEED);
}

double SumOfSquares(float dx, float dy) {
  const double x = static_cast<double>(dx);
  const double y = static_cast<double>(dy);
  return x * x + y * y;
}

float SectorDistance(float x1, float y1, float x2, float y2) {
  const float dx = x1 - x2;
  const float dy = y1 - y2;
  return static_cast<float>(std::sqrt(SumOfSquares(dx, dy)) / 10.0);
}

void ClampToGalaxy(Course& c) {
  ClampAtBarrier(c.TARGETQX);
  ClampAtBarrier(c.TARGETQY);
}

void Fly(Course& c) {
  Walk w;
  bool blocked = WalkMeetsObstacle(c, w);
  // The walk tests one sector per column, so a target inside the quadrant can
  // be taken although the walk found the way clear; the target is then the
  // obstacle.
  if (!blocked && c.TARGETQX == 0 && IsObstacle(G.SEC(c.TARGETX, c.TARGETY))) {
    w.PATHX = RoundToInteger(c.TARGETX);
    w.PATHY = RoundToInteger(c.TARGETY);
    blocked = true;
  }
  if (!blocked) {
    if (c.TARGETQX == 0) {
      MoveInsideQuadrant(c);
    } else {
      EnterQuadrant(c, w);
    }
  } else if (G.COMPUTER != 0 && c.AUTONAV != 0) {
    EmergencyStop(c, w);
  } else {
    Collide(w);
  }
}

}  // namespace ship_move
