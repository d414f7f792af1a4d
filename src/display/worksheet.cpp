// WORKSHEET: a spreadsheet at work covers the game until Tab brings it back;
// "/" opens the command interpreter, "%" fakes a crash and ends the program.
#include "game/print.h"
#include "game/procedures.h"
#include "game/state.h"

namespace {

constexpr char kHeader[] =
    "       A         B         C         D         E         F         G         H  ";
constexpr char kTab[] = "\t";

float Draw() { return 3.0f * RandomNumber(); }

// A fresh sheet over the whole screen, with fresh numbers. The help key
// waits until it is done: its redraw would narrow the text window under the
// rows still to be placed.
void DrawSheet() {
  HoldKeyEvents();
  SetTextWindow(1, 25);
  SetColor(7, 0);
  ClearScreen();
  EndLine();
  EndLine();
  EndLine();

  SetColor(G.BLACK, 7);
  LocateCursor(4, 1);
  PrintLine(kHeader);

  for (float row = 1.0f; row <= 20.0f; row += 1.0f) {
    SetColor(G.BLACK, 7);
    PrintText(FormatWithMask("##", {row}));
    SetColor(7, 0);
    const float a = Draw(), b = Draw(), c = Draw(), d = Draw(), e = Draw(), f = Draw(), g = Draw();
    PrintText(FormatWithMask(" #.#######", {a, b, c, d, e, f, g}));
    PrintText(FormatWithMask(" #.#####", {Draw()}), true);
  }

  // The highlighted cell is G3, drawn over the grid's own value there.
  SetColor(7, 0);
  const float highlighted = Draw();
  SetColor(0, 7);
  LocateCursor(7, 64);
  PrintText(FormatWithMask("#.#######", {highlighted}));

  SetColor(7, 0);
  LocateCursor(1, 1);
  PrintItem("G3:");
  PrintText(FormatWithMask("#.#######", {highlighted}));

  SetColor(16, 7);
  LocateCursor(1, 76);
  PrintItem("WAIT");
  SetColor(7, 0);
  ReleaseKeyEvents();
}

void PrintClock() {
  LocateCursor(25, 1);
  PrintItem(DateText());
  NextPrintZone();
  PrintItem(TimeText());
}

// Five empty lines, then the message on the sixth row.
void ClearForMessage(const Text& message) {
  ClearScreen();
  for (int i = 0; i < 5; ++i) EndLine();
  PrintLine(message);
}

}  // namespace

void WORKSHEET() {
  DisableTimerEvent();
  DrawSheet();
  // Polls without pause: PollKey sleeps between empty polls only until the
  // clock printed below would show the next second.
  for (;;) {
    const Text key = PollKey();
    if (key == kTab) {
      UseColor(G.BLACK);
      ClearScreen();
      MAKEDISPLAY();
      EnableTimerEvent();
      return;
    }
    PrintClock();
    if (key == "%") {
      ClearForMessage("SYSTEM ERROR - ST Keyboard Handler Error");
      EndProgram();
    }
    if (key == "/") {
      ClearForMessage("Type EXIT to return to program...");
      OpenShell();
      DrawSheet();
    }
  }
}
