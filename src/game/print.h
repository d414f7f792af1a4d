// How the game prints: items fitted to the line, number items, whole lines and
// questions.
#pragma once

#include <initializer_list>

#include "console/console.h"

// One item of a line: starts a new line first when it would not fit.
void PrintItem(const Text& text);
// A number as an item: its text form and one trailing blank.
void PrintNumberItem(float value);
// Closes the line.
void EndLine();
// An item, then the line closed.
void PrintLine(const Text& text);
// The items as one closed line, in the colours in force.
void PrintLine(std::initializer_list<Text> items);
// A crew report: the items as one line in RED, then the colour back to BLUE.
// A report of several lines sets RED once and prints them with PrintLine, so
// a tick's redraw between them leaves the rest in its BLUE.
void PrintReport(std::initializer_list<Text> items);
// The question as an item, the marker "? " and a text item read after it.
Text AskItem(const Text& question);
// Waits for any key; PollKey sleeps while none has come.
void WaitForKey();
// The game's colours are set as a foreground on BACKGROUND.
void UseColor(float foreground);
