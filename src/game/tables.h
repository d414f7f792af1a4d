// The game's code tables: level table, ship classes, devices, name sets and
// colour sets.
#pragma once

#include "console/console.h"

// Sector cell codes other than printable letters.
inline constexpr float kBerserkerCode = 21.0f;
inline constexpr float kStarCode = 15.0f;

// One row of the level table: floor(scale × r) + offset, or, with `inside`,
// floor(scale × r + offset). A scale of 0 is the constant `offset` and makes no
// draw.
struct LevelEntry {
  float scale = 0.0f;
  float offset = 0.0f;
  bool inside = false;
};

// One column of the level table; start-up evaluates its rows top to bottom.
struct LevelColumn {
  float LEVEL;
  LevelEntry KLINGONS, ROMULANS, COMMANDERS, SUPERS, BERZERKS, PLANETS, BASES;
  float tickSeconds;  // the period of the real-time tick
};

inline constexpr LevelColumn kBeginner{.LEVEL = 1.0f,
                                       .KLINGONS = {10.0f, 10.0f},
                                       .ROMULANS = {0.0f, 0.0f},
                                       .COMMANDERS = {2.0f, 0.0f},
                                       .SUPERS = {0.0f, 0.0f},
                                       .BERZERKS = {0.0f, 0.0f},
                                       .PLANETS = {0.0f, 2.0f},
                                       .BASES = {3.0f, 2.0f},
                                       .tickSeconds = 20.0f};
inline constexpr LevelColumn kIntermediate{.LEVEL = 2.0f,
                                           .KLINGONS = {30.0f, 50.0f},
                                           .ROMULANS = {10.0f, 0.0f},
                                           .COMMANDERS = {5.0f, 0.0f},
                                           .SUPERS = {0.0f, 1.0f},
                                           .BERZERKS = {3.0f, 0.0f},
                                           .PLANETS = {5.0f, 0.0f},
                                           .BASES = {3.0f, 2.0f},
                                           .tickSeconds = 10.0f};
inline constexpr LevelColumn kEmeritus{.LEVEL = 3.0f,
                                       .KLINGONS = {30.0f, 85.0f},
                                       .ROMULANS = {20.0f, 0.0f},
                                       .COMMANDERS = {20.0f, 0.0f},
                                       .SUPERS = {2.0f, 1.0f},
                                       .BERZERKS = {5.0f, 1.0f, true},
                                       .PLANETS = {10.0f, 0.0f},
                                       .BASES = {5.0f, 2.0f},
                                       .tickSeconds = 5.0f};

// Ship classes: the name selects the letter on the sector map and the maxima.
struct ShipClass {
  const char* name;
  const char* letter;
  float energy;
  float torpedoes;
  float shieldEnergy;
};

inline constexpr ShipClass kEnterprise{"U.S.S. ENTERPRISE", "E", 20000.0f, 20.0f, 10000.0f};
inline constexpr ShipClass kQuahog{"U.S.S. QUAHOG", "Q", 10000.0f, 10.0f, 5000.0f};
inline constexpr const ShipClass* kShipClasses[] = {&kEnterprise, &kQuahog};

// The class of the ship named `name`, or none.
inline const ShipClass* FindShipClass(const Text& name) {
  for (const ShipClass* ship : kShipClasses)
    if (name == ship->name) return ship;
  return nullptr;
}

// Whether a sector cell holds a ship class's letter.
inline bool IsShipLetter(const Text& cell) {
  for (const ShipClass* ship : kShipClasses)
    if (cell == ship->letter) return true;
  return false;
}

// The class whose maxima and letter a ship named `name` gets: a name that is
// no class's counts as the lesser ship.
inline const ShipClass& ShipClassOf(const Text& name) {
  const ShipClass* ship = FindShipClass(name);
  return ship != nullptr ? *ship : kQuahog;
}

// Devices 1 to 8 by number, as the damage report names them.
inline constexpr const char* kDeviceNames[9] = {"",
                                                "WARP DRIVE",
                                                "SHIELDS",
                                                "PHASORS",
                                                "PHOTON TORPEDOE TUBES",
                                                "CLOAKING DEVICE",
                                                "COMPUTER",
                                                "LIFE SUPPORT SYSTEMS",
                                                "DILITHIUM CRYSTALS"};

struct NameSet {
  const char* DOCTOR;
  const char* ENGINEER;
  const char* WOFFICER;
  const char* COFFICER;
  const char* SOFFICER;
  const char* NAVIGATOR;
  const char* MENEMIES;
  const char* BENEMIES;
};

inline constexpr NameSet kClassicNames{"McKoy", "Scotty", "Chekov",  "Uhura",
                                       "Spock", "Sulu",   "Klingon", "Doomsday Machine"};
inline constexpr NameSet kNextGenerationNames{"Dr. Crusher", "Jory",           "Warf",    "Warf",
                                              "Data",        "Ensign Crusher", "Ferengi", "Borg"};

struct ColorSet {
  float BACKGROUND, BLACK, BLUE, RED, GREEN, FRED, FBLUE, PURPLE, ORANGE;
};

inline constexpr ColorSet kColorSet{7.0f, 0.0f, 1.0f, 4.0f, 2.0f, 20.0f, 17.0f, 5.0f, 6.0f};
inline constexpr ColorSet kMonochromeSet{0.0f,  7.0f,  15.0f, 15.0f, 15.0f,
                                         31.0f, 31.0f, 15.0f, 15.0f};

// Fill the name set and the colour variables of the game state.
void UseNameSet(const NameSet& names);
void UseColorSet(const ColorSet& colors);

// Whether the Classic name set is in force; the texts that differ by variant
// ask this.
bool ClassicNames();
