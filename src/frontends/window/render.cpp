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

// Source pixels [left, right) x [top, bottom) of the screen at its natural
// size, one pixel per font pixel, row by row.
void RenderCells(const Screen& screen, const Font& font, bool blinkVisible, int left, int right,
                 int top, int bottom, std::vector<Rgb>& pixels) {
  pixels.resize(static_cast<std::size_t>((right - left) * (bottom - top)));
  Rgb* out = pixels.data();
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      *out++ = CellPixel(screen, font, blinkVisible, y / font.height + 1, x / font.width + 1,
                         x % font.width, y % font.height);
}

// The screen at its natural size.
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

// One axis of the shrink, where each window pixel is the average of the
// source pixels it covers. Lengths are counted in units that make a window
// pixel `natural` long and a source pixel `size` long, so every overlap is
// whole and the weights of a window pixel add up to `natural`.
struct Axis {
  int natural = 0;
  std::vector<int> first;    // per window pixel: the first source pixel it covers
  std::vector<int> taps;     // per window pixel, and one past the last: where its weights start
  std::vector<int> weights;  // the overlap with each source pixel from `first` on

  Axis(int naturalSize, int size) : natural(naturalSize) {
    first.resize(static_cast<std::size_t>(size));
    taps.reserve(static_cast<std::size_t>(size + 1));
    for (int i = 0; i < size; ++i) {
      const int begin = i * natural, end = begin + natural;
      first[static_cast<std::size_t>(i)] = begin / size;
      taps.push_back(static_cast<int>(weights.size()));
      for (int s = begin / size; s * size < end; ++s)
        weights.push_back(std::min(end, (s + 1) * size) - std::max(begin, s * size));
    }
    taps.push_back(static_cast<int>(weights.size()));
  }
  // One past the last source pixel that window pixel `i` covers.
  int End(int i) const {
    const auto at = static_cast<std::size_t>(i);
    return first[at] + taps[at + 1] - taps[at];
  }
};

// sum / total rounded to the nearest whole number, for sums up to 255 *
// total, as a multiply and a shift: a division for every byte of the frame
// cost more than the rest of the shrink. With 2^shift at least 256 * total^2
// the product's error stays below 1 / total, so the result is exact; it fits
// 64 bits for any total below 2^23.
class Average {
 public:
  explicit Average(std::uint64_t total) : half_(total / 2) {
    while ((std::uint64_t{1} << shift_) / total < 256 * total) ++shift_;
    multiplier_ = ((std::uint64_t{1} << shift_) + total - 1) / total;
  }
  std::uint8_t operator()(std::uint32_t sum) const {
    return static_cast<std::uint8_t>(((sum + half_) * multiplier_) >> shift_);
  }

 private:
  std::uint64_t half_;
  int shift_ = 0;
  std::uint64_t multiplier_ = 0;
};

// Source pixels from (left, top) on, `width` to a row.
struct SourceArea {
  const Rgb* pixels;
  int left, top, width;
};

// Window pixels [x0, x1) x [y0, y1) of the shrunk screen, from a source area
// that holds every source pixel they cover. Integer sums, so a window pixel
// comes out the same whichever area it is computed from.
void Shrink(const SourceArea& source, const Axis& across, const Axis& down, const Layout& layout,
            int x0, int x1, int y0, int y1, Frame& frame) {
  // Each source row is first summed across into window columns (at most 255
  // * natural width), then the rows down (at most 255 * natural width *
  // height, well within 32 bits). A window row needs at most `span` source
  // rows in a run, so that many summed rows are kept, each in the slot of its
  // row number modulo `span`, and each is summed once.
  int span = 1;
  for (int y = y0; y < y1; ++y)
    span = std::max(span, down.End(y) - down.first[static_cast<std::size_t>(y)]);
  const int values = (x1 - x0) * 3;
  thread_local std::vector<std::uint32_t> rows, sums;
  thread_local std::vector<int> held;  // the source row in each slot
  rows.resize(static_cast<std::size_t>(span * values));
  sums.resize(static_cast<std::size_t>(values));
  held.assign(static_cast<std::size_t>(span), -1);
  const auto summedRow = [&](int sy) {
    std::uint32_t* out = &rows[static_cast<std::size_t>(sy % span * values)];
    if (held[static_cast<std::size_t>(sy % span)] == sy) return out;
    held[static_cast<std::size_t>(sy % span)] = sy;
    const Rgb* in = &source.pixels[static_cast<std::size_t>((sy - source.top) * source.width)];
    std::uint32_t* next = out;
    for (int x = x0; x < x1; ++x) {
      const auto at = static_cast<std::size_t>(x);
      const Rgb* pixel = &in[across.first[at] - source.left];
      std::uint32_t r = 0, g = 0, b = 0;
      for (int t = across.taps[at]; t < across.taps[at + 1]; ++t, ++pixel) {
        const auto weight = static_cast<std::uint32_t>(across.weights[static_cast<std::size_t>(t)]);
        r += weight * pixel->r;
        g += weight * pixel->g;
        b += weight * pixel->b;
      }
      *next++ = r;
      *next++ = g;
      *next++ = b;
    }
    return out;
  };
  const Average average(static_cast<std::uint64_t>(across.natural) *
                        static_cast<std::uint64_t>(down.natural));
  for (int y = y0; y < y1; ++y) {
    const auto at = static_cast<std::size_t>(y);
    std::fill(sums.begin(), sums.end(), 0);
    int sy = down.first[at];
    for (int t = down.taps[at]; t < down.taps[at + 1]; ++t, ++sy) {
      const auto weight = static_cast<std::uint32_t>(down.weights[static_cast<std::size_t>(t)]);
      const std::uint32_t* in = summedRow(sy);
      for (int i = 0; i < values; ++i) sums[static_cast<std::size_t>(i)] += weight * in[i];
    }
    std::uint8_t* out =
        &frame.rgb[static_cast<std::size_t>(((layout.y + y) * frame.width + layout.x + x0) * 3)];
    for (const std::uint32_t sum : sums) *out++ = average(sum);
  }
}

// The screen's pixels at natural size, kept from frame to frame.
std::vector<Rgb>& NaturalPixels() {
  thread_local std::vector<Rgb> pixels;
  return pixels;
}

// The whole screen, shrunk.
void ShrinkScreen(const Screen& screen, const Font& font, bool blinkVisible, const Layout& layout,
                  Frame& frame) {
  const int naturalWidth = kColumns * font.width;
  const int naturalHeight = kRows * font.height;
  std::vector<Rgb>& cells = NaturalPixels();
  RenderCells(screen, font, blinkVisible, cells);
  const Axis across(naturalWidth, layout.width), down(naturalHeight, layout.height);
  Shrink({cells.data(), 0, 0, naturalWidth}, across, down, layout, 0, layout.width, 0,
         layout.height, frame);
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

PixelRange CellPixels(const Layout& layout, const Font& font, int row, int column) {
  const int naturalWidth = kColumns * font.width;
  const int naturalHeight = kRows * font.height;
  const int left = (column - 1) * font.width, top = (row - 1) * font.height;
  return {left * layout.width / naturalWidth,
          FirstPixel(left + font.width, naturalWidth, layout.width),
          top * layout.height / naturalHeight,
          FirstPixel(top + font.height, naturalHeight, layout.height)};
}

void RenderFrame(const Screen& screen, const Font& font, bool blinkVisible, int windowWidth,
                 int windowHeight, Frame& frame) {
  const int naturalWidth = kColumns * font.width;
  const int naturalHeight = kRows * font.height;
  frame.width = std::max(windowWidth, 1);
  frame.height = std::max(windowHeight, 1);
  frame.rgb.assign(static_cast<std::size_t>(frame.width * frame.height * 3), 0);
  const Layout layout = FitScreen(frame.width, frame.height, font);
  if (layout.width < naturalWidth) {
    // Taking one source pixel per window pixel would drop whole rows and
    // columns of the glyphs; averaging keeps every stroke, blurred.
    ShrinkScreen(screen, font, blinkVisible, layout, frame);
    return;
  }
  std::vector<Rgb>& cells = NaturalPixels();
  RenderCells(screen, font, blinkVisible, cells);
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
  const auto eachBlinkingCell = [&](const auto& redraw) {
    for (int row = 1; row <= kRows; ++row)
      for (int column = 1; column <= kColumns; ++column)
        if (screen.At(row, column).foreground >= 16) redraw(row, column);
    if (screen.cursorVisible) redraw(screen.cursorRow, screen.cursorColumn);
  };
  if (layout.width < naturalWidth) {
    // The window pixels at a shrunk cell's edges average it with its
    // neighbours: every window pixel the cell touches is averaged anew from
    // all the source pixels it covers.
    const Axis across(naturalWidth, layout.width), down(naturalHeight, layout.height);
    struct Patch {
      PixelRange window;
      int left, right, top, bottom;  // the source pixels it covers
    };
    std::vector<Patch> patches;
    int work = 0;
    eachBlinkingCell([&](int row, int column) {
      const PixelRange r = CellPixels(layout, font, row, column);
      const Patch patch{r, across.first[static_cast<std::size_t>(r.x0)], across.End(r.x1 - 1),
                        down.first[static_cast<std::size_t>(r.y0)], down.End(r.y1 - 1)};
      patches.push_back(patch);
      work += (patch.right - patch.left) * (patch.bottom - patch.top);
    });
    // In a tiny window each cell's patch covers much of the screen: past the
    // cost of the whole screen, shrink that once instead.
    if (work >= naturalWidth * naturalHeight) {
      ShrinkScreen(screen, font, blinkVisible, layout, frame);
      return;
    }
    thread_local std::vector<Rgb> source;
    for (const Patch& p : patches) {
      RenderCells(screen, font, blinkVisible, p.left, p.right, p.top, p.bottom, source);
      Shrink({source.data(), p.left, p.top, p.right - p.left}, across, down, layout, p.window.x0,
             p.window.x1, p.window.y0, p.window.y1, frame);
    }
    return;
  }
  // At a whole multiple no window pixel is shared between cells.
  eachBlinkingCell([&](int row, int column) {
    const PixelRange cell = CellPixels(layout, font, row, column);
    const int left = (column - 1) * font.width, top = (row - 1) * font.height;
    for (int y = cell.y0; y < cell.y1; ++y) {
      const int fontY = y * naturalHeight / layout.height - top;
      std::uint8_t* out = &frame.rgb[static_cast<std::size_t>(
          ((layout.y + y) * frame.width + layout.x + cell.x0) * 3)];
      for (int x = cell.x0; x < cell.x1; ++x) {
        const int fontX = x * naturalWidth / layout.width - left;
        const Rgb pixel = CellPixel(screen, font, blinkVisible, row, column, fontX, fontY);
        *out++ = pixel.r;
        *out++ = pixel.g;
        *out++ = pixel.b;
      }
    }
  });
}

bool HasBlinkingText(const Screen& screen) {
  for (const auto& row : screen.cells)
    for (const Cell& cell : row)
      if (cell.foreground >= 16) return true;
  return false;
}

bool Blinks(const Screen& screen) { return screen.cursorVisible || HasBlinkingText(screen); }

}  // namespace zarv
