/*
 * Printing helpers over the console: each item is fitted to the line before it is printed, so
 * numbers, lines, reports and questions all wrap the same way.
 */
#include "game/print.h"

#include "game/state.h"

void PrintItem(const Text& text) {
  FitOnLine(text);
  PrintText(text);
}

void PrintNumberItem(float value) { PrintItem(NumberToText(value) + " "); }

void EndLine() { PrintText("", true); }

void PrintLine(const Text& text) {
  PrintItem(text);
  EndLine();
}

void PrintLine(std::initializer_list<Text> items) {
  for (const Text& item : items) PrintItem(item);
  EndLine();
}

void PrintReport(std::initializer_list<Text> items) {
  UseColor(G.RED);
  PrintLine(items);
  UseColor(G.BLUE);
}

Text AskItem(const Text& question) {
  PrintItem(question);
  PrintText("? ");
  return ReadLine(Entry::Item);
}

void WaitForKey() {
  // Loops until PollKey returns a non-empty key.
  while (PollKey().empty()) {
  }
}

void UseColor(float foreground) { SetColor(foreground, G.BACKGROUND); }
