#include "ship/throw.h"

#include <cmath>

#include "game/print.h"
#include "game/state.h"

void ThrowToFreeSector() {
  G.SEC(G.EX, G.EY) = ".";
  do {
    G.EX = FloorValue(8.0f * RandomNumber() + 1.0f);
    G.EY = FloorValue(8.0f * RandomNumber() + 1.0f);
  } while (G.SEC(G.EX, G.EY) != ".");
}

void ReportThrow(const Text& force) {
  PrintItem(G.SHIP);
  PrintItem(" thrown by force of " + force + " to ");
  PrintNumberItem(G.EX);
  PrintItem(",");
  PrintNumberItem(G.EY);
  PrintItem(".");
  EndLine();
}

namespace {

void WeaponsDamaged() {
  G.TORPEDOES = -AbsValue(G.TORPEDOES);
  G.PHASORS = 0;
}

}  // namespace

// The blows make the same tests but not every step in the same order: a
// collision marks the weapons, life support and crystals damaged before it
// draws their repair times, a nova after. A tick can run at any draw (and the
// redraw of a docked ship refills tubes and crystals), so each keeps its own.
void ThrowDamage(Blow blow) {
  const bool collision = blow == Blow::kCollision;
  const float speed = G.SPEED;
  // All in 32-bit floats: a share of a half is exact, and a tenth is compared
  // with 0 or with at least the warp, so forming it in double decides alike.
  const auto passes = [speed](float share, float margin) {
    const float r = RandomNumber();
    return share * r * speed > speed * (G.SHIELDS + margin);
  };
  if (passes(2.0f, 0.0f)) {
    PrintItem("Computer Damaged ");
    G.DLEN(6) = RandomNumber() * speed;
    G.COMPUTER = 0;
  }
  if (passes(2.0f, 1.0f)) {
    PrintItem("All Weapons Damaged ");
    if (collision) WeaponsDamaged();
    G.DLEN(4) = RandomNumber() * speed;
    G.DLEN(3) = G.DLEN(4) * RandomNumber();
    if (!collision) WeaponsDamaged();
  }
  if (passes(2.0f, 0.5f)) {
    PrintItem("Shields Damaged ");
    G.DLEN(2) = RandomNumber() * speed;
    G.SHIELDS = -AbsValue(G.SHIELDS);
  }
  if (passes(0.5f, 1.0f)) {
    PrintItem("Life support damaged ");
    if (collision) G.LIFE = 0;
    G.DLEN(7) = RandomNumber() * speed;
    if (!collision) G.LIFE = 0;
  }
  if (!passes(0.1f, 1.0f)) return;
  const auto repairTime = [speed] { return 20.0f * (1.0f - RandomNumber()) / speed; };
  // A nova draws the time first: at a warp so small that it is no number the
  // crystals come through as at warp 0, rather than broken for ever. A move is
  // refused at such a warp.
  const float novaTime = collision ? 0.0f : repairTime();
  if (!std::isfinite(novaTime)) return;
  PrintItem("Crystals deterioriating ");
  if (collision) G.CRYSTALS = 0;
  G.DLEN(8) = collision ? repairTime() : novaTime;
  if (!collision) G.CRYSTALS = 0;
}
