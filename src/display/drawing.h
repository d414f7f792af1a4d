// What the map and panel drawings share.
#pragma once

// Begins a drawing: holds the key events and saves the cursor.
void BeginDrawing(float& savedRow, float& savedColumn);
// Ends a drawing: back to the message area, the cursor where the drawing found
// it, or at the foot of the message area when it stood above it; then lets the
// key events run.
void EndDrawing(float& savedRow, float& savedColumn);
