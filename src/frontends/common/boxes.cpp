/*
 * Draws the front ends' boxes into a Screen's cells through Put, which turns 1-based row and
 * column into indices and paints in the box colours. DrawErrorBox builds its lines, using
 * WrapWords to keep message and step within the inner width. It frames them and centres each line
 * inside. ErrorBoxAnswer reads the keys typed while the box shows, and DrawNotice overwrites the
 * bottom row only.
 */
#include "frontends/common/boxes.h"

#include <algorithm>
#include <string>
#include <vector>

namespace zarv {

namespace {

constexpr std::uint8_t kBoxForeground = 15;
constexpr std::uint8_t kBoxBackground = 4;

// Row and column are 1-based and not checked, so callers keep them on the screen.
void Put(Screen& screen, int row, int column, std::uint8_t glyph) {
  Cell& cell =
      screen.cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
  cell = {glyph, kBoxForeground, kBoxBackground};
}

}  // namespace

std::vector<Text> WrapWords(const Text& text, std::size_t width) {
  std::vector<Text> lines;
  std::size_t start = 0;
  // Each pass cuts at the last blank at or before start+width, or hard at width when no blank lies
  // after start, and a blank at the cut is consumed. With width 5, "ab cdefgh" gives "ab",
  // "cdefg", then "h".
  while (text.size() - start > width) {
    std::size_t cut = text.rfind(' ', start + width);
    if (cut == Text::npos || cut <= start) cut = start + width;
    lines.push_back(text.substr(start, cut - start));
    start = text[cut] == ' ' ? cut + 1 : cut;
  }
  lines.push_back(text.substr(start));
  return lines;
}

void DrawErrorBox(Screen& screen, int code, const Text& message, const Text& step) {
  constexpr std::size_t kInnerWidth = 60;
  std::vector<Text> lines = {"Unhandled Error #" + std::to_string(code), ""};
  for (const Text& line : WrapWords(message, kInnerWidth)) lines.push_back(line);
  for (const Text& line : WrapWords(step, kInnerWidth)) lines.push_back(line);
  lines.insert(lines.end(), {"", "Continue?", "", "[Y]es          [N]o"});

  const int width = static_cast<int>(kInnerWidth) + 4;
  // At most kRows-4 lines show, plus two frame rows. With 25 rows, a one-line message and a
  // one-line step give eight lines, height 10 and top 8.
  const int height = static_cast<int>(std::min<std::size_t>(lines.size(), kRows - 4)) + 2;
  const int left = (kColumns - width) / 2 + 1;
  const int top = (kRows - height) / 2 + 1;
  for (int row = top; row < top + height; ++row) {
    for (int column = left; column < left + width; ++column) {
      const bool topEdge = row == top, bottomEdge = row == top + height - 1;
      const bool leftEdge = column == left, rightEdge = column == left + width - 1;
      std::uint8_t glyph = ' ';
      if ((topEdge || bottomEdge) && (leftEdge || rightEdge)) {
        glyph = topEdge ? (leftEdge ? 0xC9 : 0xBB) : (leftEdge ? 0xC8 : 0xBC);
      } else if (topEdge || bottomEdge) {
        glyph = 0xCD;
      } else if (leftEdge || rightEdge) {
        glyph = 0xBA;
      }
      Put(screen, row, column, glyph);
    }
  }
  for (int i = 0; i + 2 < height; ++i) {
    const Text& line = lines[static_cast<std::size_t>(i)];
    // Each line is centred on the full box width, so a 20-byte line starts 22 columns right of the
    // left edge.
    const int column = left + (width - static_cast<int>(line.size())) / 2;
    for (std::size_t j = 0; j < line.size(); ++j)
      Put(screen, top + 1 + i, column + static_cast<int>(j), static_cast<std::uint8_t>(line[j]));
  }
  screen.cursorVisible = false;
}

std::optional<bool> ErrorBoxAnswer(const Text& key) {
  if (key.size() != 1) return std::nullopt;
  switch (key[0]) {
    case 'Y':
    case 'y':
    case 13:
      return true;
    case 'N':
    case 'n':
    case 27:
      return false;
    default:
      return std::nullopt;
  }
}

void DrawNotice(Screen& screen, const Text& text) {
  for (int column = 1; column <= kColumns; ++column) {
    const auto i = static_cast<std::size_t>(column - 1);
    Put(screen, kRows, column, i < text.size() ? static_cast<std::uint8_t>(text[i]) : ' ');
  }
}

}  // namespace zarv
