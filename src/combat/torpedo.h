// What the torpedo command shares with its hits and novas: the salvo's tables,
// and the chart and list updates that several kill paths make alike.
#pragma once

#include "console/console.h"
#include "console/table.h"
#include "game/roster.h"
#include "game/state.h"
#include "game/tables.h"

namespace torpedo {

// Up to three torpedoes fly together; slot t (1 to 3) is torpedo t, slot 0
// carries nothing.
struct Salvo {
  Table<float, 3> TAIMX, TAIMY;    // the aimed sector, after the aiming error
  Table<float, 3> TDX, TDY;        // aimed sector minus the ship's at firing
  Table<float, 3> TSTEPX, TSTEPY;  // +1 or -1
  Table<float, 3> TSLOPE;          // rows per column, while TDX is not 0
  Table<float, 3> TX, TY;          // where it is now
  Table<short, 3> TLASTX, TLASTY;  // where its trail mark stands
  Table<float, 3> TACTIVE;         // 1 while it flies
  float NTORP = 0;
};

// The cells a torpedo may meet that are no printable letter.
inline const Text kBerserker(1, static_cast<char>(kBerserkerCode));
inline const Text kStar(1, static_cast<char>(kStarCode));

// How a hit ends: back to the flight, or the ship is lost and the command
// returns at once.
enum class HitEnd { kPassEnd, kShipLost };

// Torpedo t has met something at (TX(t), TY(t)).
HitEnd TorpedoHit(Salvo& salvo, float t);
// The star or black hole that torpedo t struck goes nova.
HitEnd Nova(Salvo& salvo, float t);

// The quadrant code loses its star base.
inline void ChartBaseLost() {
  Text code = TrimLeft(TrimRight(G.HGAL(G.SX, G.SY)));
  code = LeftText(code, 1) + "0" + RightText(code, 1);
  G.HGAL(G.SX, G.SY) = TrimLeft(TrimRight(code));
  G.GAL(G.SX, G.SY) = G.HGAL(G.SX, G.SY);
}

}  // namespace torpedo
