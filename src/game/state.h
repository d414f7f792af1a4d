// The shared game state: one record that every procedure reads and writes.
//
// Every number is a 32-bit float (flags included) and every text a byte
// string; tables run from index 0 and are indexed x (column) first.
#pragma once

#include "console/console.h"
#include "console/table.h"

struct GameState {
  // Galaxy charts, quadrants 1..9 x 1..9.
  Table2<Text, 9, 9> HGAL;   // true quadrant codes
  Table2<Text, 9, 9> OGAL;   // codes as created
  Table2<Text, 9, 9> GAL;    // the player's chart: "---", "-B-" or a code
  Table2<float, 9, 9> CGAL;  // stardate stamps

  // Current quadrant.
  Table2<Text, 10, 10> SEC;      // sector cell codes; border cells empty
  Table2<float, 9, 9> STRENGTH;  // 1000000 where no ship stands
  float ENEMY = 0;
  float KLINGS = 0;
  float BFLAG = 0;

  // Galaxy roster.
  float KLINGONS = 0;
  float COMMANDERS = 0;
  float SUPERS = 0;
  float ROMULANS = 0;
  float BERZERKS = 0;
  float BASES = 0;
  float PLANETS = 0;
  Table<float, 20> COMI, COMJ;
  Table<float, 3> SUPI, SUPJ;
  Table<float, 5> BEZI, BEZJ, BEZA;
  Table<float, 10> PLANI, PLANJ, PLANC;

  // Ship state.
  Text SHIP;
  float SX = 0, SY = 0, EX = 0, EY = 0;
  float ENERGY = 0;
  float SHENERGY = 0;
  float SPERCENT = 0;
  float TORPEDOES = 0;
  float SPEED = 0;
  float DRIVE = 0;
  float CONDITION = 0;
  float ECLOAK = 0;
  float TDOWN = 0;
  float HEREWEARE = 0;

  // Devices 1..8 and their status variables.
  Table<float, 8> DLEN;
  float SHIELDS = 0;
  float PHASORS = 0;
  float CLOAK = 0;
  float COMPUTER = 0;
  float LIFE = 0;
  float CRYSTALS = 0;
  float TRANSPORTER = 0;

  // Clock.
  float SDATE = 0;
  float ODATE = 0;
  float IDATE = 0;

  // Score record.
  float OKLINGONS = 0, OCOMMANDERS = 0, OSUPERS = 0, OROMULANS = 0;
  float KBERZERKERS = 0;
  float BASEDESTROYED = 0;
  float PLANETSLOST = 0;
  float HELPCOUNT = 0;
  float EATEN = 0;

  // Name set.
  Text DOCTOR, ENGINEER, WOFFICER, COFFICER, SOFFICER, NAVIGATOR;
  Text MENEMIES, BENEMIES;

  // Colour variables (palette numbers).
  float BACKGROUND = 0, BLACK = 0, BLUE = 0, RED = 0, GREEN = 0;
  float FRED = 0, FBLUE = 0, PURPLE = 0, ORANGE = 0;

  // Game control.
  float LEVEL = 0;
  Text C;
  float ENDOFGAME = 0;
  float KATT = 0;

  // Still starting up: 1 from the restart point's reset until the new
  // galaxy and ship exist. In a later game the help key is still
  // bound from the game before and a tick may still be on, but until then
  // there is no galaxy to tick and no main screen for the help pages.
  float STARTINGUP = 0;

  // Work variables that outlive one run of their part: the cursor saved around
  // row 25 (command loop and both handlers) and the tick handler's Berserker
  // slots, which keep their contents from one tick to the next.
  float X = 0, Y = 0;
  Table<float, 5> BSI, BSJ;
  float CURSORROW = 0, CURSORCOL = 0;  // the cursor at the tick handler's entry

  // Statics of procedures.
  float CRM = 0, CCM = 0;  // MAKEDISPLAY's saved cursor
  float CRS = 0, CCS = 0;  // SECDRAW's saved cursor
  float CRG = 0, CCG = 0;  // GALDRAW's saved cursor
};

extern GameState G;

// Every member, work variable and static back to 0 or the empty text.
void ResetProgramState();
