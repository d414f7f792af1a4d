/*
 * Redraws the main screen: it tops the ship up when docked, draws the sector and galaxy maps, then
 * writes the three-column status panel in rows 14 to 20. The panel's cursor is saved in CRM and
 * CCM by BeginDrawing and put back by EndDrawing. A colour set by UseColor lasts until the next
 * one, so anything printed without its own colour takes whatever was set last.
 */
#include "display/drawing.h"
#include "game/print.h"
#include "game/procedures.h"
#include "game/state.h"
#include "game/tables.h"

namespace {

// A label of the status panel at its own row and column.
void Label(float row, float column, const Text& label) {
  LocateCursor(row, column);
  UseColor(G.BLUE);
  PrintItem(label);
}

// While docked the base keeps the ship topped up, at every redraw.
void DockedRefill() {
  // An unknown class gives null, and then nothing is refilled.
  const ShipClass* ship = FindShipClass(G.SHIP);
  if (G.CONDITION < 0 && ship != nullptr) {
    G.ENERGY = ship->energy;
    G.TORPEDOES = ship->torpedoes;
    G.CRYSTALS = 1;
    G.SHENERGY = ship->shieldEnergy;
  }
}

// The first column runs down rows 14 to 20 on line ends alone.
void FirstColumn() {
  PrintItem("Ship Status , ");
  PrintItem(G.SHIP);
  PrintItem(RepeatChar(15, " "));
  UseColor(G.BLUE);
  PrintItem("STARDATE : ");
  UseColor(G.BLACK);
  PrintNumberItem(G.SDATE);
  EndLine();
  // Two line ends leave row 15 blank, so ENERGY lands on row 16, level with the other columns'
  // first labels.
  EndLine();

  UseColor(G.BLUE);
  PrintItem("ENERGY : ");
  UseColor(G.BLACK);
  PrintNumberItem(G.ENERGY);
  PrintItem("   ");
  EndLine();

  UseColor(G.BLUE);
  PrintItem("DRIVE : ");
  // A DRIVE outside 0 to 2 prints the label alone.
  if (G.DRIVE == 2) {
    UseColor(G.BLACK);
    PrintItem("  WARP  ");
  }
  if (G.DRIVE == 1) {
    UseColor(G.ORANGE);
    PrintItem(" IMPULSE");
  }
  if (G.DRIVE == 0) {
    UseColor(G.FRED);
    PrintItem(" NONE   ");
  }
  EndLine();

  UseColor(G.BLUE);
  PrintItem("SPEED : ");
  UseColor(G.SPEED < 7.5f ? G.BLACK : G.FRED);
  PrintItem(" WARP ");
  PrintNumberItem(G.SPEED);
  EndLine();

  UseColor(G.BLUE);
  PrintItem("LIFE SUPPORT : ");
  if (G.LIFE == 1) {
    UseColor(G.GREEN);
    PrintItem("ACTIVE");
  }
  if (G.LIFE == 0) {
    UseColor(G.FRED);
    PrintItem("FAILED");
  }
  EndLine();

  UseColor(G.BLUE);
  PrintItem("CLOAK : ");
  if (G.CLOAK == 0) {
    UseColor(G.ORANGE);
    PrintItem("DOWN  ");
  } else {
    UseColor(G.GREEN);
    PrintItem("ACTIVE");
  }
  EndLine();
}

// Numbers are not padded: a shorter one leaves the tail of a longer one.
void SecondColumn() {
  // Each label places its own cursor, so the rows can be written out of order, with shields at row
  // 19 first.
  Label(19, 25, "SHIELDS : ");
  // Tens of units, as a share of the class's full shields in per cent.
  if (const ShipClass* ship = FindShipClass(G.SHIP)) {
    // With SHENERGY 5000 and a class holding 10000, floor(500) divided by 10 gives 50 per cent; an
    // unknown class leaves the old SPERCENT.
    G.SPERCENT = FloorValue(G.SHENERGY / 10) / (ship->shieldEnergy / 1000);
  }
  if (G.SHIELDS == 0) {
    UseColor(G.BLACK);
    PrintItem("DOWN   ");
    PrintNumberItem(G.SPERCENT);
    PrintItem(" %  ");
  }
  if (G.SHIELDS == 1) {
    UseColor(G.RED);
    PrintItem("UP     ");
    PrintNumberItem(G.SPERCENT);
    PrintItem(" %  ");
  }
  if (G.SHIELDS < 0) {
    UseColor(G.FRED);
    PrintItem("DAMAGED");
  }

  // The drop from RED to GREEN once no enemy is left is stored in G, not only shown.
  if (G.ENEMY == 0 && G.CONDITION == 3) G.CONDITION = 1;
  Label(16, 25, "CONDITION : ");
  if (G.CONDITION < 0) {
    UseColor(G.GREEN);
    PrintItem("DOCKED");
  }
  if (G.CONDITION == 1) {
    UseColor(G.GREEN);
    PrintItem("GREEN ");
  }
  if (G.CONDITION == 3) {
    UseColor(G.FRED);
    PrintItem("RED   ");
  }
  EndLine();

  Label(17, 25, "CRYSTALS : ");
  if (G.CRYSTALS == 1) {
    UseColor(G.GREEN);
    PrintItem("STABLE  ");
  }
  if (G.CRYSTALS == 0) {
    UseColor(G.FRED);
    PrintItem("UNSTABLE");
  }
  EndLine();

  Label(18, 25, "SHIELD ENERGY : ");
  UseColor(G.BLACK);
  PrintNumberItem(G.SHENERGY);
  PrintItem("    ");
  EndLine();

  Label(20, 25, "COMPUTER : ");
  if (G.COMPUTER == 1) {
    UseColor(G.GREEN);
    PrintItem("FUNCTIONAL");
  } else {
    UseColor(G.RED);
    PrintItem("DAMAGED   ");
  }
}

void ThirdColumn() {
  Label(16, 55, "PHASORS : ");
  if (G.PHASORS == 1) {
    UseColor(G.GREEN);
    PrintItem("OPERATIONAL");
  } else {
    UseColor(G.FRED);
    PrintItem("DAMAGED    ");
  }
  EndLine();

  Label(17, 55, "PHOTON ");
  EndLine();

  // Still in the blue of "PHOTON ": the label takes no colour of its own.
  LocateCursor(18, 55);
  PrintItem("TORPEDOES : ");
  if (G.TORPEDOES < 0) {
    UseColor(G.FRED);
    PrintItem("TUBES DAMAGED");
  }
  if (G.TORPEDOES == 0) {
    UseColor(G.RED);
    PrintNumberItem(G.TORPEDOES);
    PrintItem(RepeatChar(10, " "));
  }
  if (G.TORPEDOES > 0) {
    UseColor(G.BLACK);
    PrintNumberItem(G.TORPEDOES);
    PrintItem(RepeatChar(10, " "));
  }

  Label(19, 55, "TRANSPORTER : ");
  if (G.TRANSPORTER == 1) {
    UseColor(G.GREEN);
    PrintItem("OPERATIONAL");
  } else {
    UseColor(G.RED);
    PrintItem("DAMAGED   ");
  }
  EndLine();

  // The count is the sum of KLINGONS, COMMANDERS and SUPERS.
  Label(20, 55, G.MENEMIES + "s LEFT : ");
  PrintNumberItem(G.KLINGONS + G.COMMANDERS + G.SUPERS);
  EndLine();
}

}  // namespace

void MAKEDISPLAY() {
  // The refill comes first, so the panel shows the topped-up values.
  DockedRefill();
  SECDRAW();
  GALDRAW();

  // SECDRAW and GALDRAW bracket themselves with their own cursor pairs; the panel uses CRM and
  // CCM.
  BeginDrawing(G.CRM, G.CCM);
  SetTextWindow(1, 24);
  LocateCursor(14, 1);
  FirstColumn();
  SecondColumn();
  ThirdColumn();

  EndDrawing(G.CRM, G.CCM);
}
