// Checks of the main screen's cells, and a hand-built ship for the drawings.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "console/headless.h"
#include "game/state.h"
#include "game/tables.h"
#include "game_fixture.h"

// `text` stands at (row, column) in `foreground` on `background`.
inline void ExpectCells(const HeadlessFrontEnd& fe, int row, int column, const std::string& text,
                        float foreground, float background) {
  SCOPED_TRACE("row " + std::to_string(row) + ", column " + std::to_string(column));
  EXPECT_EQ(fe.Row(row).substr(static_cast<std::size_t>(column - 1), text.size()), text);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const Cell& cell = fe.At(row, column + static_cast<int>(i));
    if (cell.foreground != foreground || cell.background != background) {
      ADD_FAILURE() << "cell " << column + static_cast<int>(i) << " has colour "
                    << int{cell.foreground} << " on " << int{cell.background} << ", wanted "
                    << foreground << " on " << background;
      return;
    }
  }
}

// A fresh Enterprise in quadrant (3, 5) at sector (4, 2) of an empty quadrant,
// everything working, in colour and Classic; the galaxy uncharted.
inline void SetUpShip() {
  ResetProgramState();
  UseColorSet(kColorSet);
  UseNameSet(kClassicNames);
  for (float x = 1; x <= 9; x++) {
    for (float y = 1; y <= 9; y++) {
      G.SEC(x, y) = ".";
      G.STRENGTH(x, y) = 1000000;
      G.GAL(x, y) = "---";
    }
  }
  G.SHIP = "U.S.S. ENTERPRISE";
  G.SX = 3;
  G.SY = 5;
  G.EX = 4;
  G.EY = 2;
  G.ENERGY = 20000;
  G.SHENERGY = 10000;
  G.TORPEDOES = 20;
  G.SPEED = 7;
  G.DRIVE = 2;
  G.CONDITION = 1;
  G.SHIELDS = 1;
  G.PHASORS = 1;
  G.CLOAK = 1;
  G.COMPUTER = 1;
  G.LIFE = 1;
  G.CRYSTALS = 1;
  G.TRANSPORTER = 1;
  G.SDATE = 5123;
  G.IDATE = 5123;
  G.KLINGONS = 55;
  G.COMMANDERS = 4;
  G.SUPERS = 1;
  G.OKLINGONS = G.KLINGONS;
  G.OCOMMANDERS = G.COMMANDERS;
  G.OSUPERS = G.SUPERS;
}

// Runs `step` on the hand-built ship, changed by `change` first (when given).
inline void RunOnShip(HeadlessFrontEnd& fe, void (*change)(), const std::function<void()>& step) {
  RunGame(fe, [&] {
    SetUpShip();
    if (change != nullptr) change();
    step();
  });
}
