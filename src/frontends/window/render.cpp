#include "frontends/window/render.h"

#include <algorithm>

namespace zarv {

const std::array<Rgb, 16> kPalette = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

namespace {

// The cursor: the two rows above the cell's bottom row, as the text mode shows it.
bool IsCursorRow(int y, int height) { return y == height - 3 || y == height - 2; }

// Pixel (x, y) of the cell at (row, column), in font pixels.
Rgb CellPixel(const Screen& screen, const Font& font, bool blinkVisible, int row, int column, int x,
              int y) {
  const Cell& cell = screen.At(row, column);
  const bool hidden = cell.foreground >= 16 && !blinkVisible;
  const bool cursor =
      screen.cursorVisible && row == screen.cursorRow && column == screen.cursorColumn;
  const bool ink = !hidden && ((font.Row(cell.glyph, y) << (x & 7)) & 0x80) != 0;
  const bool on = ink || (cursor && blinkVisible && IsCursorRow(y, font.height));
  return on ? kPalette[cell.foreground & 15] : kPalette[cell.background & 7];
}

// The screen at its natural size, one pixel per font pixel.
void RenderCells(const Screen& screen, const Font& font, bool blinkVisible,
                 std::vector<Rgb>& pixels) {
  const int width = kColumns * font.width;
  pixels.resize(static_cast<std::size_t>(width * kRows * font.height));
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      for (int y = 0; y < font.height; ++y) {
        Rgb* out = &pixels[static_cast<std::size_t>(((row - 1) * font.height + y) * width +
                                                    (column - 1) * font.width)];
        for (int x = 0; x < font.width; ++x)
          out[x] = CellPixel(screen, font, blinkVisible, row, column, x, y);
      }
    }
  }
}

// The first window pixel whose source pixel is at or past `source`, for a
// span of `natural` source pixels drawn over `size` window pixels.
int FirstPixel(int source, int natural, int size) {
  return (source * size + natural - 1) / natural;
}

}  // namespace

Layout FitScreen(int windowWidth, int windowHeight, const Font& font) {
  const int naturalWidth = kColumns * font.width;
  const int naturalHeight = kRows * font.height;
  Layout layout;
  const int scale = std::min(windowWidth / naturalWidth, windowHeight / naturalHeight);
  if (scale >= 1) {
    layout.width = naturalWidth * scale;
    layout.height = naturalHeight * scale;
  } else {
    // Smaller than the font: shrink, keeping the aspect ratio.
    layout.width = std::min(windowWidth, windowHeight * naturalWidth / naturalHeight);
    layout.height = layout.width * naturalHeight / naturalWidth;
  }
  layout.width = std::max(layout.width, 1);
  layout.height = std::max(layout.height, 1);
  layout.x = (windowWidth - layout.width) / 2;
  layout.y = (windowHeight - layout.height) / 2;
  return layout;
}

void RenderFrame(const Screen& screen, const Font& font, bool blinkVisible, int windowWidth,
                 int windowHeight, Frame& frame) {
  thread_local std::vector<Rgb> cells;
  RenderCells(screen, font, blinkVisible, cells);
  const int naturalWidth = kColumns * font.width;
  const int naturalHeight = kRows * font.height;

  frame.width = std::max(windowWidth, 1);
  frame.height = std::max(windowHeight, 1);
  frame.rgb.assign(static_cast<std::size_t>(frame.width * frame.height * 3), 0);
  const Layout layout = FitScreen(frame.width, frame.height, font);
  std::vector<int> sourceX(static_cast<std::size_t>(layout.width));
  for (int x = 0; x < layout.width; ++x)
    sourceX[static_cast<std::size_t>(x)] = x * naturalWidth / layout.width;
  for (int y = 0; y < layout.height; ++y) {
    const int sourceY = y * naturalHeight / layout.height;
    const Rgb* source = &cells[static_cast<std::size_t>(sourceY * naturalWidth)];
    std::uint8_t* out =
        &frame.rgb[static_cast<std::size_t>(((layout.y + y) * frame.width + layout.x) * 3)];
    for (int x : sourceX) {
      const Rgb& pixel = source[x];
      *out++ = pixel.r;
      *out++ = pixel.g;
      *out++ = pixel.b;
    }
  }
}

void RenderBlinkPhase(const Screen& screen, const Font& font, bool blinkVisible, Frame& frame) {
  const int naturalWidth = kColumns * font.width;
  const int naturalHeight = kRows * font.height;
  const Layout layout = FitScreen(frame.width, frame.height, font);
  const auto redraw = [&](int row, int column) {
    const int left = (column - 1) * font.width, top = (row - 1) * font.height;
    const int x0 = FirstPixel(left, naturalWidth, layout.width);
    const int x1 = FirstPixel(left + font.width, naturalWidth, layout.width);
    const int y0 = FirstPixel(top, naturalHeight, layout.height);
    const int y1 = FirstPixel(top + font.height, naturalHeight, layout.height);
    for (int y = y0; y < y1; ++y) {
      const int fontY = y * naturalHeight / layout.height - top;
      std::uint8_t* out =
          &frame.rgb[static_cast<std::size_t>(((layout.y + y) * frame.width + layout.x + x0) * 3)];
      for (int x = x0; x < x1; ++x) {
        const int fontX = x * naturalWidth / layout.width - left;
        const Rgb pixel = CellPixel(screen, font, blinkVisible, row, column, fontX, fontY);
        *out++ = pixel.r;
        *out++ = pixel.g;
        *out++ = pixel.b;
      }
    }
  };
  for (int row = 1; row <= kRows; ++row)
    for (int column = 1; column <= kColumns; ++column)
      if (screen.At(row, column).foreground >= 16) redraw(row, column);
  if (screen.cursorVisible) redraw(screen.cursorRow, screen.cursorColumn);
}

bool HasBlinkingText(const Screen& screen) {
  for (const auto& row : screen.cells)
    for (const Cell& cell : row)
      if (cell.foreground >= 16) return true;
  return false;
}

bool Blinks(const Screen& screen) { return screen.cursorVisible || HasBlinkingText(screen); }

}  // namespace zarv
