/*
 * Brackets each map or panel drawing: key events are held and the cursor saved before, then the
 * message window and cursor are restored after.
 */
#include "display/drawing.h"

#include "console/console.h"

void BeginDrawing(float& savedRow, float& savedColumn) {
  HoldKeyEvents();
  savedRow = CursorRow();
  savedColumn = CursorColumn();
}

void EndDrawing(float& savedRow, float& savedColumn) {
  SetTextWindow(21, 24);
  if (savedRow < 21) {
    savedRow = 24;
    savedColumn = 1;
  }
  LocateCursor(savedRow, savedColumn);
  ReleaseKeyEvents();
}
