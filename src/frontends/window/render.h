// The window's picture of the text screen, composed on the CPU: a pure
// function of the screen, the font, the blink phase and the window size.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "console/screen.h"
#include "frontends/common/font.h"

namespace zarv {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// The 16 colours of the text palette.
extern const std::array<Rgb, 16> kPalette;

// Blinking text shows for one phase and hides for the next; the cursor
// blinks with it, so one timer serves both.
inline constexpr double kBlinkPhaseSeconds = 0.25;

// Where the text screen sits in a window: scaled by a whole multiple when the
// window holds one, else shrunk; aspect kept, centred, the rest black.
struct Layout {
  int x = 0, y = 0;  // top left, in window pixels
  int width = 0, height = 0;
  bool operator==(const Layout&) const = default;
};
Layout FitScreen(int windowWidth, int windowHeight, const Font& font);

// Window pixels [x0, x1) x [y0, y1), counted from the screen's top left.
struct PixelRange {
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
};
// The window pixels that the cell at (row, column) touches. Shrunk, those at
// its edges are shared with its neighbours.
PixelRange CellPixels(const Layout& layout, const Font& font, int row, int column);

// Pixels top row first, 3 bytes each.
struct Frame {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;

  Rgb At(int x, int y) const {
    const auto i = static_cast<std::size_t>((y * width + x) * 3);
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

// The whole window: the screen's cells in their colours, and the cursor, if
// visible, as an underline; blinking text and the cursor hidden while
// `blinkVisible` is false. Shrunk, each window pixel is the average of the
// font pixels it covers, so no stroke is lost.
void RenderFrame(const Screen& screen, const Font& font, bool blinkVisible, int windowWidth,
                 int windowHeight, Frame& frame);

// Redraws, in a frame that RenderFrame drew from the same screen at the same
// size, only the cells that blink (blinking text, the cursor's cell) for the
// phase `blinkVisible`, and, shrunk, the window pixels they share with their
// neighbours: the frame comes out as RenderFrame would draw it.
void RenderBlinkPhase(const Screen& screen, const Font& font, bool blinkVisible, Frame& frame);

// True when some cell blinks, so the picture changes with the phase.
bool HasBlinkingText(const Screen& screen);
// True when the picture changes with the phase: text blinks or the cursor shows.
bool Blinks(const Screen& screen);

}  // namespace zarv
