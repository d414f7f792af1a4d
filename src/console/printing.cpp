// The screen operations: printing into the text window, the cursor, colours.
#include <cstdint>

#include "console/internal/core.h"

namespace zarv {

namespace core {
namespace {

// Moves rows top+1..bottom up one row and blanks the bottom row in the current colours; rows
// outside the window stay as they are. The scrolls count lets an echoed keystroke be found again
// after its row has moved up.
void ScrollWindow() {
  State& s = S();
  for (int row = s.top; row < s.bottom; ++row) {
    s.screen.cells[static_cast<std::size_t>(row - 1)] =
        s.screen.cells[static_cast<std::size_t>(row)];
  }
  s.screen.cells[static_cast<std::size_t>(s.bottom - 1)].fill(Blank());
  ++s.scrolls;
}

}  // namespace

Cell Blank() {
  const State& s = S();
  return Cell{' ', s.foreground, s.background};
}

void PlaceCursor(int row, int column) {
  State& s = S();
  s.screen.cursorRow = row;
  s.screen.cursorColumn = column;
  s.held = false;
  s.dirty = true;
}

void NewLine() {
  State& s = S();
  s.held = false;
  s.dirty = true;
  s.screen.cursorColumn = 1;
  if (s.screen.cursorRow == s.bottom) {
    ScrollWindow();
  } else if (s.screen.cursorRow < s.bottom) {
    ++s.screen.cursorRow;
  }
  // Below the window (row 25 reached by LocateCursor) nothing scrolls: the
  // cursor goes back to column 1 of the same row.
}

void PutGlyph(std::uint8_t glyph) {
  State& s = S();
  // A glyph written at column 80 holds the cursor there instead of wrapping. A line that exactly
  // fills the row therefore ends, and may scroll, only when more output follows.
  if (s.held) NewLine();
  Screen& screen = s.screen;
  screen.cells[static_cast<std::size_t>(screen.cursorRow - 1)]
              [static_cast<std::size_t>(screen.cursorColumn - 1)] =
      Cell{glyph, s.foreground, s.background};
  s.dirty = true;
  if (screen.cursorColumn == kColumns) {
    s.held = true;
  } else {
    ++screen.cursorColumn;
  }
}

void PutText(const Text& text) {
  State& s = S();
  for (const char c : text) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte == 13) {
      NewLine();
    } else if (byte == 9) {
      // Blanks up to the next tab stop (columns 9, 17, ...); the last stop
      // holds the cursor at column 80.
      do {
        // A tab always writes at least one blank. From column 3 it fills 3..8 and stops at 9; from
        // column 9 it fills 9..16 and stops at 17.
        PutGlyph(' ');
      } while (!s.held && (s.screen.cursorColumn - 1) % 8 != 0);
    } else {
      PutGlyph(byte);
    }
  }
}

}  // namespace core

using namespace core;

void PrintText(const Text& text, bool lineEnd) {
  PutText(text);
  if (lineEnd) NewLine();
  PollEvents();
}

void FitOnLine(const Text& text) {
  const State& s = S();
  const int column = s.screen.cursorColumn;
  // Breaks when the text would run past column 80: column 75 with 7 bytes gives 81. At column 1
  // nothing breaks, however long the text. The 64-bit sum keeps a huge size from overflowing.
  if (column > 1 &&
      static_cast<long long>(column) + static_cast<long long>(text.size()) - 1 > kColumns) {
    NewLine();
  }
  PollEvents();
}

void NextPrintZone() {
  State& s = S();
  // The one blank that is always written keeps fields apart. A cursor at 14 reaches 15 and needs
  // no padding; a cursor at 16 pads to 29.
  PutGlyph(' ');
  const int column = s.screen.cursorColumn;
  if (!s.held) {
    int zone = 0;
    for (const int start : {15, 29, 43, 57}) {
      if (column <= start) {
        zone = start;
        break;
      }
    }
    if (zone == 0) {
      while (!s.held) PutGlyph(' ');  // through column 80
    } else {
      while (s.screen.cursorColumn < zone) PutGlyph(' ');
    }
  }
  PollEvents();
}

void ClearScreen() {
  State& s = S();
  for (int row = s.top; row <= s.bottom; ++row) {
    s.screen.cells[static_cast<std::size_t>(row - 1)].fill(Blank());
  }
  // Row 25 lies below any window that ends above it, and a clear blanks it too.
  s.screen.cells[kRows - 1].fill(Blank());
  PlaceCursor(s.top, 1);
  PollEvents();
}

void SetColor(float foreground, float background) {
  State& s = S();
  int fg = 0;
  int bg = 0;
  if (ToInt(foreground, 0, 31, fg) && ToInt(background, 0, 15, bg)) {
    s.foreground = static_cast<std::uint8_t>(fg);
    // Backgrounds 8..15 are accepted but stored as their low three bits, so 12 becomes 4.
    s.background = static_cast<std::uint8_t>(bg & 7);
  } else {
    RaiseError(5, "SetColor");
  }
  PollEvents();
}

void LocateCursor(float row, float column) {
  State& s = S();
  int r = 0;
  int c = 0;
  // Row 25 is allowed outside the window, as the row where NewLine never scrolls. A rejected place
  // leaves the cursor where it was.
  if (ToInt(row, 1, kRows, r) && (r == kRows || (r >= s.top && r <= s.bottom)) &&
      ToInt(column, 1, kColumns, c)) {
    PlaceCursor(r, c);
  } else {
    RaiseError(5, "LocateCursor");
  }
  PollEvents();
}

void SetTextWindow(float top, float bottom) {
  State& s = S();
  int t = 0;
  int b = 0;
  // A one-row window is allowed, and the cursor moves to the window's top even when the window is
  // unchanged.
  if (ToInt(top, 1, kRows, t) && ToInt(bottom, 1, kRows, b) && t <= b) {
    s.top = t;
    s.bottom = b;
    PlaceCursor(t, 1);
  } else {
    RaiseError(5, "SetTextWindow");
  }
  PollEvents();
}

float CursorRow() {
  const float row = static_cast<float>(S().screen.cursorRow);
  PollEvents();
  return row;
}

float CursorColumn() {
  // While the cursor is held it reports column 80, the column just written.
  const float column = static_cast<float>(S().screen.cursorColumn);
  PollEvents();
  return column;
}

void SetTextMode() {
  // The console has the one 80 x 25 text screen, selected from the start.
  PollEvents();
}

void SetWindowTitle(const Text& title) {
  Front().SetTitle(title);
  PollEvents();
}

}  // namespace zarv
