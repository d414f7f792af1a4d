// INITSECT: builds the sector map of the quadrant the ship has just entered.
// Nothing of an earlier visit survives: the quadrant code and the roster say
// what is there, and every build places it anew.
#include "console/console.h"
#include "game/print.h"
#include "game/procedures.h"
#include "game/state.h"
#include "game/tables.h"

namespace {

struct Sector {
  float x = 0.0f;
  float y = 0.0f;
};

// Puts `code` on a random free sector of columns 1 to 8 and rows 1 to 7. The
// row draw may give the border row 0, which is never free, so that draw is
// repeated like any other. A quadrant with no free candidate left gets nothing
// (false) rather than drawing forever.
bool PlaceOnFreeSector(const Text& code, Sector& placed) {
  bool anyFree = false;
  for (float x = 1.0f; x <= 8.0f && !anyFree; x += 1.0f) {
    for (float y = 1.0f; y <= 7.0f && !anyFree; y += 1.0f) anyFree = G.SEC(x, y) == ".";
  }
  if (!anyFree) return false;
  do {
    placed.x = FloorValue(8.0f * RandomNumber()) + 1.0f;
    placed.y = FloorValue(8.0f * RandomNumber());
  } while (G.SEC(placed.x, placed.y) != ".");
  G.SEC(placed.x, placed.y) = code;
  return true;
}

bool PlaceOnFreeSector(const Text& code) {
  Sector ignored;
  return PlaceOnFreeSector(code, ignored);
}

// The science officer on the Berserkers that followed the ship here.
void ReportFollowers() {
  if (G.BFLAG == 1.0f) {
    UseColor(G.RED);
    PrintItem(G.SOFFICER);
    PrintItem(" reports, 'That ");
    PrintItem(G.BENEMIES);
    PrintItem(" we annoyed has followed");
    EndLine();
    PrintLine("us to this quadrant, Captain.'");
    UseColor(G.BLUE);
  } else if (G.BFLAG > 1.0f) {
    UseColor(G.RED);
    PrintItem("'Fascinating !' exclaims ");
    PrintItem(G.SOFFICER);
    PrintItem(". 'There are now ");
    PrintNumberItem(G.BFLAG);
    PrintItem(" of them following us.");
    EndLine();
    PrintItem("The ");
    PrintItem(G.BENEMIES);
    PrintItem("s seem to be cooperating in order to destroy us.'");
    EndLine();
    UseColor(G.BLUE);
  }
}

// A ship that arrives docked finds its base on a diagonal neighbour inside the
// quadrant; otherwise the quadrant's own base, if any, goes anywhere free.
void PlaceStarBase() {
  if (G.CONDITION < 0.0f) {
    float dx = 0.0f;
    float dy = 0.0f;
    do {
      dx = 2.0f * RoundToShort(RandomNumber()) - 1.0f;
      dy = 2.0f * RoundToShort(RandomNumber()) - 1.0f;
    } while (G.EX + dx < 1.0f || G.EX + dx > 9.0f || G.EY + dy < 1.0f || G.EY + dy > 9.0f);
    G.SEC(G.EX + dx, G.EY + dy) = "B";
  } else if (FindText(G.HGAL(G.SX, G.SY), "B") != 0.0f) {
    PlaceOnFreeSector("B");
  }
}

void PlaceRomulans() {
  const float r = RandomNumber();
  if (!(G.ROMULANS > 0.0f && r > 0.2f)) return;
  float n = 3.0f * RandomNumber();
  if (n > G.ROMULANS) n = G.ROMULANS;
  for (float i = 1.0f; i <= n; i += 1.0f) {
    Sector at;
    if (PlaceOnFreeSector("R", at)) G.STRENGTH(at.x, at.y) = 1000.0f + 1500.0f * RandomNumber();
  }
}

// A hostile ship of the roster: on the map with its strength, and counted.
void PlaceEnemy(const Text& code, float strength) {
  Sector at;
  if (!PlaceOnFreeSector(code, at)) return;
  G.STRENGTH(at.x, at.y) = strength;
  G.ENEMY = G.ENEMY + 1.0f;
}

}  // namespace

void INITSECT() {
  G.KLINGS = 0.0f;
  G.ENEMY = 0.0f;
  EnableKeyEvent(kKeyF1);
  for (float x = 1.0f; x <= 9.0f; x += 1.0f) {
    for (float y = 1.0f; y <= 9.0f; y += 1.0f) {
      G.SEC(x, y) = ".";
      G.STRENGTH(x, y) = 1000000.0f;
    }
  }
  // Whatever the class; SECDRAW writes the ship's own letter.
  G.SEC(G.EX, G.EY) = kEnterprise.letter;

  G.BFLAG = 0.0f;
  for (float i = 1.0f, last = G.BERZERKS; i <= last; i += 1.0f) {
    if (G.BEZA(i) == 1.0f) {
      G.BEZI(i) = G.SX;
      G.BEZJ(i) = G.SY;
      G.BFLAG = G.BFLAG + 1.0f;
    }
  }
  ReportFollowers();
  PlaceStarBase();

  for (float i = 1.0f, last = G.BERZERKS; i <= last; i += 1.0f) {
    if (G.BEZI(i) == G.SX && G.BEZJ(i) == G.SY && PlaceOnFreeSector(CharText(kBerserkerCode))) {
      G.ENEMY = G.ENEMY + 1.0f;
    }
  }
  PlaceRomulans();
  for (float i = 1.0f, last = G.PLANETS; i <= last; i += 1.0f) {
    if (G.PLANI(i) == G.SX && G.PLANJ(i) == G.SY) PlaceOnFreeSector("P");
  }
  for (float i = 1.0f, last = G.SUPERS; i <= last; i += 1.0f) {
    if (G.SUPI(i) == G.SX && G.SUPJ(i) == G.SY) PlaceEnemy("S", 3000.0f);
  }
  for (float i = 1.0f, last = G.COMMANDERS; i <= last; i += 1.0f) {
    if (G.COMI(i) == G.SX && G.COMJ(i) == G.SY) PlaceEnemy("C", 1500.0f);
  }

  const Text code = G.HGAL(G.SX, G.SY);
  const float stars = TextToNumber(RightText(code, 1.0f));
  const float ships = TextToNumber(LeftText(code, 1.0f));
  G.GAL(G.SX, G.SY) = RightText(code, 3.0f);

  for (float i = 1.0f; i <= ships; i += 1.0f) {
    Sector at;
    if (!PlaceOnFreeSector("K", at)) continue;
    G.KLINGS = G.KLINGS + 1.0f;
    G.STRENGTH(at.x, at.y) = 1000.0f;
    G.ENEMY = G.ENEMY + 1.0f;
  }
  if (G.LEVEL != 1.0f) {
    const float holes = RoundToShort(G.LEVEL * RandomNumber());
    for (float i = 1.0f; i <= holes; i += 1.0f) PlaceOnFreeSector(" ");
  }
  for (float i = 1.0f; i <= stars; i += 1.0f) PlaceOnFreeSector(CharText(kStarCode));

  if (G.KLINGS > 0.0f) {
    UseColor(G.RED);
    PrintItem(G.WOFFICER);
    PrintItem(" reports, '");
    PrintNumberItem(G.KLINGS);
    PrintItem(" ");
    PrintItem(G.MENEMIES);
    PrintItem("s in this quadrant !'");
    EndLine();
    UseColor(G.BLUE);
  }
  if (G.ENEMY > 0.0f) G.CONDITION = 3.0f;
}
