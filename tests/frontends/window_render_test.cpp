#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "console/headless.h"
#include "frontends/window/render.h"
#include "frontends/window/window.h"
#include "game/procedures.h"

namespace zarv {

namespace {

// A font whose glyph 'X' lights the left pixel of every row and whose other
// glyphs are empty.
Font TestFont() {
  Font font;
  font.rows.assign(256 * 16, 0);
  for (int y = 0; y < 16; ++y) font.rows[static_cast<std::size_t>('X' * 16 + y)] = 0x80;
  return font;
}

TEST(WindowRender, FitsByWholeMultiplesAndKeepsTheAspect) {
  const Font font = TestFont();
  struct {
    int width, height;
    Layout layout;
  } const kCases[] = {
      {640, 400, {0, 0, 640, 400}},        {1280, 800, {0, 0, 1280, 800}},
      {1300, 900, {10, 50, 1280, 800}},     // letterboxed around scale 2
      {2000, 800, {360, 0, 1280, 800}},     // bars left and right
      {1919, 1199, {319, 199, 1280, 800}},  // scale 2, not quite 3
      {320, 400, {0, 100, 320, 200}},       // too small: shrunk, aspect kept
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    EXPECT_EQ(FitScreen(c.width, c.height, font), c.layout);
  }
}

// The window opened doubled on a screen with no room for a panel or its frame.
TEST(WindowSize, OpensDoubledOnlyWithAHundredPixelsToSpareEachWay) {
  const Font font = TestFont();
  struct {
    int screenWidth, screenHeight;
    WindowSize size;
  } const kCases[] = {
      {1380, 900, {1280, 800}}, {1920, 1080, {1280, 800}}, {1379, 900, {640, 400}},
      {1380, 899, {640, 400}},  {1280, 800, {640, 400}},   {0, 0, {640, 400}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.screenWidth) + "x" + std::to_string(c.screenHeight));
    EXPECT_EQ(OpeningSize(c.screenWidth, c.screenHeight, font), c.size);
  }
}

TEST(WindowRender, DrawsCellsColoursBlinkAndCursor) {
  const Font font = TestFont();
  Screen screen;
  screen.cells[0][0] = {'X', 14, 1};  // yellow on blue
  screen.cells[0][1] = {'X', 20, 2};  // blinking red on green
  screen.cursorRow = 2;
  screen.cursorColumn = 3;

  Frame frame;
  RenderFrame(screen, font, true, 640, 400, frame);
  ASSERT_EQ(frame.width, 640);
  EXPECT_EQ(frame.At(0, 5), kPalette[14]);  // the glyph's ink
  EXPECT_EQ(frame.At(1, 5), kPalette[1]);   // beside it, background
  EXPECT_EQ(frame.At(8, 5), kPalette[4]);   // the blinking cell, shown
  EXPECT_EQ(frame.At(100, 100), kPalette[0]);
  // The cursor: cell (2, 3) underlined in its foreground colour near its foot.
  EXPECT_EQ(frame.At(16 + 4, 16 + 13), kPalette[7]);
  EXPECT_EQ(frame.At(16 + 4, 16 + 14), kPalette[7]);
  EXPECT_EQ(frame.At(16 + 4, 16 + 15), kPalette[0]);
  EXPECT_EQ(frame.At(16 + 4, 16 + 12), kPalette[0]);

  RenderFrame(screen, font, false, 640, 400, frame);
  EXPECT_EQ(frame.At(8, 5), kPalette[2]);             // blink phase off: background only
  EXPECT_EQ(frame.At(0, 5), kPalette[14]);            // steady text stays
  EXPECT_EQ(frame.At(16 + 4, 16 + 14), kPalette[0]);  // the cursor blinks with the text

  screen.cursorVisible = false;
  RenderFrame(screen, font, true, 640, 400, frame);
  EXPECT_EQ(frame.At(16 + 4, 16 + 14), kPalette[0]);
}

// Brown drawn as dark yellow, and colour 16, the lowest blinking one, drawn
// steady: each of the 32 colours on a paper apart from its own, in both
// blink phases.
TEST(WindowRender, EachColourHasItsInkPaperAndBlink) {
  constexpr Rgb kColours[16] = {
      {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
      {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
      {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
      {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
  };
  const Font font = TestFont();
  for (int colour = 0; colour < 32; ++colour) {
    SCOPED_TRACE(colour);
    const int background = 7 - (colour & 7);
    Screen screen;
    screen.cursorVisible = false;
    screen.cells[0][0] = {'X', static_cast<std::uint8_t>(colour),
                          static_cast<std::uint8_t>(background)};
    for (const bool visible : {true, false}) {
      SCOPED_TRACE(visible ? "shown" : "hidden");
      Frame frame;
      RenderFrame(screen, font, visible, 640, 400, frame);
      const Rgb ink = visible || colour < 16 ? kColours[colour & 15] : kColours[background];
      EXPECT_EQ(frame.At(0, 5), ink);
      EXPECT_EQ(frame.At(1, 5), kColours[background]);
    }
  }
}

TEST(WindowRender, ScalesEachPixelIntoASquareAndBlacksTheBars) {
  const Font font = TestFont();
  Screen screen;
  screen.cells[0][0] = {'X', 15, 4};
  Frame frame;
  RenderFrame(screen, font, true, 1300, 900, frame);  // scale 2 at (10, 50)
  ASSERT_EQ(frame.width, 1300);
  ASSERT_EQ(frame.height, 900);
  for (int dy : {0, 1})
    for (int dx : {0, 1}) EXPECT_EQ(frame.At(10 + dx, 50 + dy), kPalette[15]);
  EXPECT_EQ(frame.At(12, 50), kPalette[4]);
  EXPECT_EQ(frame.At(9, 50), (Rgb{0, 0, 0}));
  EXPECT_EQ(frame.At(10, 49), (Rgb{0, 0, 0}));
}

void ExpectBlinkPhaseAsFullRender(const Screen& screen, const Font& font, int width, int height) {
  for (const bool visible : {false, true}) {
    Frame patched, full;
    RenderFrame(screen, font, !visible, width, height, patched);
    RenderBlinkPhase(screen, font, visible, patched);
    RenderFrame(screen, font, visible, width, height, full);
    EXPECT_TRUE(patched.rgb == full.rgb);
  }
}

TEST(WindowRender, BlinkPhaseRedrawsAsAFullRenderWould) {
  const Font font = TestFont();
  Screen screen;
  screen.cells[0][0] = {'X', 20, 2};
  screen.cells[12][40] = {'X', 31, 1};
  screen.cells[24][79] = {'X', 17, 3};
  screen.cells[12][41] = {'X', 15, 1};
  screen.cells[6][10] = {'X', 16, 5};  // the lowest blinking colour
  // The cursor on blinking text, on steady text and on a blank far from both.
  for (const auto& [row, column] : {std::pair{13, 41}, {13, 42}, {20, 5}}) {
    screen.cursorRow = row;
    screen.cursorColumn = column;
    for (const auto& [width, height] :
         {std::pair{640, 400}, {1300, 900}, {500, 333}, {1000, 400}, {500, 300}, {333, 217}}) {
      SCOPED_TRACE(std::to_string(row) + "," + std::to_string(column) + " at " +
                   std::to_string(width) + "x" + std::to_string(height));
      ExpectBlinkPhaseAsFullRender(screen, font, width, height);
    }
  }
  // Every cell blinking in a tiny window, where each cell's redraw would
  // cover much of the screen and the whole of it is shrunk once instead.
  for (auto& row : screen.cells)
    for (Cell& cell : row) cell = {'X', 20, 2};
  for (const auto& [width, height] : {std::pair{40, 25}, {3, 2}, {333, 217}}) {
    SCOPED_TRACE("all blinking at " + std::to_string(width) + "x" + std::to_string(height));
    ExpectBlinkPhaseAsFullRender(screen, font, width, height);
  }
}

// Per cell, whether its glyph or the cursor shows at all at this window size:
// some window pixel the cell covers differs from the screen drawn with every
// glyph blank. The cells are drawn in four passes, each leaving their
// neighbours blank, so the pixels a shrunk cell shares with them show only
// its own ink.
std::vector<bool> CellsWithInk(const Screen& screen, const Font& font, int width, int height) {
  const Layout layout = FitScreen(width, height, font);
  Screen blank = screen;
  blank.cursorVisible = false;
  for (auto& row : blank.cells)
    for (Cell& cell : row) cell.glyph = ' ';
  Frame paper;
  RenderFrame(blank, font, true, width, height, paper);
  std::vector<bool> ink(static_cast<std::size_t>(kRows * kColumns));
  for (const int rowParity : {0, 1}) {
    for (const int columnParity : {0, 1}) {
      Screen pass = screen;
      for (int row = 1; row <= kRows; ++row)
        for (int column = 1; column <= kColumns; ++column)
          if (row % 2 != rowParity || column % 2 != columnParity)
            pass.cells[row - 1][column - 1].glyph = ' ';
      pass.cursorVisible = screen.cursorVisible && screen.cursorRow % 2 == rowParity &&
                           screen.cursorColumn % 2 == columnParity;
      Frame frame;
      RenderFrame(pass, font, true, width, height, frame);
      for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
          if (row % 2 != rowParity || column % 2 != columnParity) continue;
          const PixelRange cell = CellPixels(layout, font, row, column);
          bool shows = false;
          for (int y = layout.y + cell.y0; y < layout.y + cell.y1 && !shows; ++y)
            for (int x = layout.x + cell.x0; x < layout.x + cell.x1 && !shows; ++x)
              shows = !(frame.At(x, y) == paper.At(x, y));
          ink[static_cast<std::size_t>((row - 1) * kColumns + column - 1)] = shows;
        }
      }
    }
  }
  return ink;
}

// Pins the shrink that took one source pixel per window pixel: below 640 x
// 400 it dropped whole rows and columns of the font, so "ENERGY 20000" read
// "2AAAA" and the galaxy map's "---" vanished.
TEST(WindowRender, AShrunkScreenKeepsTheInkOfEveryCell) {
  std::string error;
  if (!std::filesystem::exists(kFontPath)) GTEST_SKIP() << kFontPackage << " is not installed";
  const std::optional<Font> font = LoadFont(kFontPath, error);
  ASSERT_TRUE(font) << error;
  HeadlessFrontEnd frontEnd;
  frontEnd.SetTime(12 * 3600.0);
  frontEnd.Type("B\rY\rC\r ");
  RunGame(frontEnd, &PLAYGAME);
  ASSERT_EQ(frontEnd.Row(21).substr(0, 9), "Command ?");
  const Screen& screen = frontEnd.LastScreen();

  const std::vector<bool> natural = CellsWithInk(screen, *font, 640, 400);
  int inked = 0;
  for (const bool shows : natural) inked += shows;
  ASSERT_GT(inked, 500);  // the maps, the panel and the prompt
  for (const auto& [width, height] : {std::pair{500, 300}, {333, 217}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    const std::vector<bool> shrunk = CellsWithInk(screen, *font, width, height);
    int wrong = 0;
    std::string where;
    for (int row = 1; row <= kRows; ++row) {
      for (int column = 1; column <= kColumns; ++column) {
        const auto at = static_cast<std::size_t>((row - 1) * kColumns + column - 1);
        if (natural[at] == shrunk[at]) continue;
        ++wrong;
        if (wrong <= 10) where += " " + std::to_string(row) + "," + std::to_string(column);
      }
    }
    EXPECT_EQ(wrong, 0) << "cells whose ink shows here but not at natural size, or the other "
                           "way round, of "
                        << inked << " with ink; first at" << where;
  }
}

// Blurred, a shrunk glyph still reads as itself: in every cell, no two
// printable characters give the same picture (nearest-pixel shrinking made
// "8" an "H" and "B" an "R").
TEST(WindowRender, AShrunkScreenKeepsEveryGlyphApart) {
  std::string error;
  if (!std::filesystem::exists(kFontPath)) GTEST_SKIP() << kFontPackage << " is not installed";
  const std::optional<Font> font = LoadFont(kFontPath, error);
  ASSERT_TRUE(font) << error;
  for (const auto& [width, height] : {std::pair{500, 300}, {333, 217}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    const Layout layout = FitScreen(width, height, *font);
    // Per cell, the glyph seen with each picture, by the picture's hash.
    std::vector<std::unordered_map<std::size_t, char>> seen(kRows * kColumns);
    int merged = 0;
    std::string which;
    for (char glyph = '!'; glyph <= '~'; ++glyph) {
      Screen screen;
      screen.cursorVisible = false;
      for (auto& row : screen.cells)
        for (Cell& cell : row) cell.glyph = static_cast<std::uint8_t>(glyph);
      Frame frame;
      RenderFrame(screen, *font, true, width, height, frame);
      for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
          const PixelRange cell = CellPixels(layout, *font, row, column);
          std::string picture;
          for (int y = layout.y + cell.y0; y < layout.y + cell.y1; ++y) {
            const auto at = static_cast<std::size_t>((y * frame.width + layout.x + cell.x0) * 3);
            picture.append(reinterpret_cast<const char*>(&frame.rgb[at]),
                           static_cast<std::size_t>((cell.x1 - cell.x0) * 3));
          }
          const auto [it, added] =
              seen[static_cast<std::size_t>((row - 1) * kColumns + column - 1)].emplace(
                  std::hash<std::string>{}(picture), glyph);
          if (added) continue;
          if (++merged <= 10) which += std::string(" ") + it->second + "=" + glyph;
        }
      }
    }
    EXPECT_EQ(merged, 0) << "cells where two glyphs look the same, first:" << which;
  }
}

// Shrunk, each window pixel is the plain area average of the font pixels it
// covers, rounded to nearest (halves up), channel by channel: a wrong weight,
// a truncated average or one channel summed apart shows here.
TEST(WindowRender, AShrunkPixelIsTheAreaAverageOfWhatItCovers) {
  // An uneven glyph in opposite corners, in a colour whose channels differ.
  Font font;
  font.rows.assign(256 * 16, 0);
  constexpr std::uint8_t kGlyph[16] = {0x80, 0xC1, 0x62, 0x34, 0x18, 0x3C, 0x7E, 0xFF,
                                       0x01, 0x03, 0x07, 0x0F, 0xAA, 0x55, 0xF0, 0x0F};
  for (int y = 0; y < 16; ++y) font.rows[static_cast<std::size_t>('X' * 16 + y)] = kGlyph[y];
  Screen screen;
  screen.cursorVisible = false;
  for (auto& row : screen.cells)
    for (Cell& cell : row) cell.background = 1;
  screen.cells[0][0] = {'X', 6, 1};
  screen.cells[kRows - 1][kColumns - 1] = {'X', 6, 1};

  const long naturalWidth = kColumns * font.width, naturalHeight = kRows * font.height;
  const auto source = [&](long x, long y) {
    const Cell& cell =
        screen.At(static_cast<int>(y / font.height + 1), static_cast<int>(x / font.width + 1));
    const bool ink =
        (font.Row(cell.glyph, static_cast<int>(y % font.height)) << (x % font.width)) & 0x80;
    return ink ? kPalette[cell.foreground] : kPalette[cell.background];
  };
  for (const auto& [width, height] : {std::pair{500, 300}, {320, 200}, {333, 217}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    Frame frame;
    RenderFrame(screen, font, true, width, height, frame);
    const Layout layout = FitScreen(width, height, font);
    ASSERT_LT(layout.width, naturalWidth);
    // In units of 1 / (layout width) source pixel across and 1 / (layout
    // height) down, window pixel x spans [x * natural, (x + 1) * natural).
    const auto overlap = [](long window, long natural, long s, long size) {
      return std::max(0L, std::min((window + 1) * natural, (s + 1) * size) -
                              std::max(window * natural, s * size));
    };
    const long total = naturalWidth * naturalHeight;
    int wrong = 0;
    std::string where;
    for (long y = 0; y < layout.height; ++y) {
      for (long x = 0; x < layout.width; ++x) {
        long sum[3] = {0, 0, 0};
        for (long sy = y * naturalHeight / layout.height;
             sy < naturalHeight && sy * layout.height < (y + 1) * naturalHeight; ++sy) {
          for (long sx = x * naturalWidth / layout.width;
               sx < naturalWidth && sx * layout.width < (x + 1) * naturalWidth; ++sx) {
            const long weight = overlap(x, naturalWidth, sx, layout.width) *
                                overlap(y, naturalHeight, sy, layout.height);
            const Rgb pixel = source(sx, sy);
            sum[0] += weight * pixel.r;
            sum[1] += weight * pixel.g;
            sum[2] += weight * pixel.b;
          }
        }
        const Rgb expected{static_cast<std::uint8_t>((2 * sum[0] + total) / (2 * total)),
                           static_cast<std::uint8_t>((2 * sum[1] + total) / (2 * total)),
                           static_cast<std::uint8_t>((2 * sum[2] + total) / (2 * total))};
        const Rgb shown = frame.At(layout.x + static_cast<int>(x), layout.y + static_cast<int>(y));
        if (shown == expected) continue;
        if (++wrong <= 5)
          where += " " + std::to_string(x) + "," + std::to_string(y) + ": " +
                   std::to_string(shown.r) + "/" + std::to_string(shown.g) + "/" +
                   std::to_string(shown.b) + " for " + std::to_string(expected.r) + "/" +
                   std::to_string(expected.g) + "/" + std::to_string(expected.b);
      }
    }
    EXPECT_EQ(wrong, 0) << "pixels off the area average, first:" << where;
  }
}

TEST(WindowRender, TellsWhenThePictureBlinks) {
  struct {
    const char* name;
    std::uint8_t foreground;  // of the last cell
    bool cursor;
    bool text, blinks;
  } const kCases[] = {
      {"nothing", 15, false, false, false},
      {"the cursor alone", 15, true, false, true},
      {"blinking text alone", 16, false, true, true},
      {"both", 31, true, true, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Screen screen;
    screen.cursorVisible = c.cursor;
    screen.cells[24][79].foreground = c.foreground;
    EXPECT_EQ(HasBlinkingText(screen), c.text);
    EXPECT_EQ(Blinks(screen), c.blinks);
  }
}

}  // namespace

}  // namespace zarv
