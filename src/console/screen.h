// The text screen as plain data: what every front end draws.
#pragma once

#include <array>
#include <cstdint>

namespace zarv {

inline constexpr int kColumns = 80;
inline constexpr int kRows = 25;

struct Cell {
  std::uint8_t glyph = ' ';     // code page 437
  std::uint8_t foreground = 7;  // 0..15, 16..31 blinking
  std::uint8_t background = 0;  // 0..7
  bool operator==(const Cell&) const = default;
};

struct Screen {
  // cells[row - 1][column - 1]
  std::array<std::array<Cell, kColumns>, kRows> cells{};
  int cursorRow = 1;          // 1..25
  int cursorColumn = 1;       // 1..80
  bool cursorVisible = true;  // shown where typing goes

  const Cell& At(int row, int column) const {
    return cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
  }
};

}  // namespace zarv
