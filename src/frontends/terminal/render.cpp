/*
 * Turns a Screen into terminal output. RenderTerminal walks the cells in row order, and for each
 * cell it writes it adds a cursor move only when the terminal's cursor is elsewhere. It adds an
 * SGR sequence only when the colours differ from the last cell written, then the glyph as UTF-8
 * through the code page 437 table.
 */
#include "frontends/terminal/render.h"

#include "frontends/common/cp437.h"

namespace zarv {

namespace {

// The palette's colour numbers in the terminal's order (blue and red swap
// places, and so do cyan and brown/yellow).
constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void AppendSgr(std::string& out, const Cell& cell) {
  // The low four bits pick the colour, bright from 8 up, so foreground 9 gives 90 + kAnsi[1] = 94.
  // Each sequence starts with a reset so that blink from the previous cell does not carry over.
  const int foreground = cell.foreground & 15;
  const int base = foreground < 8 ? 30 : 90;
  out += "\x1b[0;";
  if (cell.foreground >= 16) out += "5;";
  out += std::to_string(base + kAnsi[foreground & 7]);
  out += ';';
  out += std::to_string(40 + kAnsi[cell.background & 7]);
  out += 'm';
}

void AppendMove(std::string& out, int row, int column) {
  out += "\x1b[" + std::to_string(row) + ';' + std::to_string(column) + 'H';
}

bool SameLook(const Cell& a, const Cell& b) {
  return a.foreground == b.foreground && a.background == b.background;
}

}  // namespace

void AppendUtf8(std::string& out, char32_t character) {
  // Standard UTF-8 by range: 0xE9 takes two bytes, C3 then A9.
  if (character < 0x80) {
    out += static_cast<char>(character);
  } else if (character < 0x800) {
    out += static_cast<char>(0xC0 | (character >> 6));
    out += static_cast<char>(0x80 | (character & 0x3F));
  } else if (character < 0x10000) {
    out += static_cast<char>(0xE0 | (character >> 12));
    out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (character & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (character >> 18));
    out += static_cast<char>(0x80 | ((character >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (character & 0x3F));
  }
}

std::string RenderTerminal(const Screen* shown, const Screen& next) {
  std::string out;
  const Cell* look = nullptr;   // colours of the last cell written
  int atRow = 0, atColumn = 0;  // where the terminal's cursor stands, 0 unknown
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      const Cell& cell = next.At(row, column);
      if (shown != nullptr && shown->At(row, column) == cell) continue;
      if (row != atRow || column != atColumn) AppendMove(out, row, column);
      if (look == nullptr || !SameLook(*look, cell)) AppendSgr(out, cell);
      look = &cell;
      AppendUtf8(out, Cp437ToUnicode(cell.glyph));
      atRow = row;
      atColumn = column + 1;  // after column 80 the position is unknown: move again
    }
  }
  const bool cursorChanged = shown == nullptr || shown->cursorRow != next.cursorRow ||
                             shown->cursorColumn != next.cursorColumn ||
                             shown->cursorVisible != next.cursorVisible;
  // Writing cells moved the terminal's cursor, so any output ends by putting the cursor where next
  // wants it and restating its visibility.
  if (!out.empty() || cursorChanged) {
    AppendMove(out, next.cursorRow, next.cursorColumn);
    out += next.cursorVisible ? "\x1b[?25h" : "\x1b[?25l";
  }
  return out;
}

}  // namespace zarv
