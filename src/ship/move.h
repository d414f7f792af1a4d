// What the move command's two halves share: the course that the reading of
// the command line sets, the move charge and the flight.
#pragma once

namespace ship_move {

// The move's work variables; all 0 at the start of every move.
struct Course {
  float AUTONAV = 0.0f;  // 1: the computer navigates
  float TARGETX = 0.0f;  // target sector on the current map (exit or arrival sector)
  float TARGETY = 0.0f;
  float TARGETQX = 0.0f;  // target quadrant; TARGETQX 0: the move stays in the quadrant
  float TARGETQY = 0.0f;
  float ARRIVEX = 0.0f;  // arrival sector in the target quadrant; 0: none given
  float ARRIVEY = 0.0f;
  float QUADRANTCHANGE = 0.0f;
  float DELTAX = 0.0f;
  float DELTAY = 0.0f;
  float SLOPE = 0.0f;
  float MOVEDIST = 0.0f;
  float ENERGYNEED = 0.0f;
};

// The energy that a flight of `d` quadrants costs.
float MoveEnergy(float d);
// Pays for a flight of `d` quadrants: energy (never below 0), then stardates.
void ChargeMove(float d);
// dx² + dy², the differences taken as they are and the rest in double.
double SumOfSquares(float dx, float dy);
// The distance between two sectors in quadrants (ten sectors to a quadrant).
float SectorDistance(float x1, float y1, float x2, float y2);
// Keeps a manual move's target quadrant inside the galaxy, with the
// navigator's report for each side it would have crossed.
void ClampToGalaxy(Course& course);
// Flies the course on the current sector map and ends the move.
void Fly(Course& course);

}  // namespace ship_move
