// The terminal's key decoding and its drawing.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "frontends/common/timeout.h"
#include "frontends/terminal/keys.h"
#include "frontends/terminal/render.h"

namespace zarv {

namespace {

Text Extended(int scan) { return Text({'\0', static_cast<char>(scan)}); }

// All keys `bytes` gives once everything pending has timed out.
std::vector<Text> Decode(const std::string& bytes) {
  KeyDecoder decoder;
  decoder.Feed(bytes, 0.0);
  std::vector<Text> keys;
  while (auto key = decoder.Next(1.0)) keys.push_back(*key);
  return keys;
}

TEST(TerminalKeys, DecodesWhatTerminalsSend) {
  struct {
    const char* name;
    std::string bytes;
    std::vector<Text> keys;
  } const kCases[] = {
      {"letters", "ab", {"a", "b"}},
      {"enter and tab", "\r\t", {"\r", "\t"}},
      {"backspace as 127 or 8", "\x7f\b", {"\b", "\b"}},
      {"ctrl+n", "\x0e", {"\x0e"}},
      {"F1 xterm", "\x1bOP", {Extended(59)}},
      {"F1 vt", "\x1b[11~", {Extended(59)}},
      {"F3 xterm", "\x1bOR", {Extended(61)}},
      {"F1 to F5 linux console",
       "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
       {Extended(59), Extended(60), Extended(61), Extended(62), Extended(63)}},
      {"no key past the linux console's F1 to F5", "\x1b[[@\x1b[[Fx", {"x"}},
      {"F4 and F5", "\x1bOS\x1b[15~", {Extended(62), Extended(63)}},
      {"F6 and F10", "\x1b[17~\x1b[21~", {Extended(64), Extended(68)}},
      {"arrows",
       "\x1b[A\x1b[D\x1b[C\x1b[B",
       {Extended(72), Extended(75), Extended(77), Extended(80)}},
      {"application arrows", "\x1bOA", {Extended(72)}},
      {"arrow with ctrl", "\x1b[1;5C", {Extended(77)}},
      {"home end",
       "\x1b[H\x1b[F\x1b[1~\x1b[4~",
       {Extended(71), Extended(79), Extended(71), Extended(79)}},
      {"rxvt home end", "\x1b[7~\x1b[8~", {Extended(71), Extended(79)}},
      {"ins del pgup pgdn",
       "\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
       {Extended(82), Extended(83), Extended(73), Extended(81)}},
      {"unknown sequence dropped", "\x1b[99~x", {"x"}},
      {"'@' ends a sequence as its final byte", "\x1b[@x", {"x"}},
      {"no key beside the F-key codes", "\x1b[10~\x1b[16~\x1b[22~x", {"x"}},
      {"esc then a key", "\x1bx", {"\x1b", "x"}},
      {"lone esc", "\x1b", {"\x1b"}},
      {"utf-8 to code page 437", "\xc3\xa9\xe2\x96\x91", {"\x82", "\xb0"}},
      {"utf-8 without a glyph dropped",
       "\xe2\x82\xac"
       "a",
       {"a"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Decode(c.bytes), c.keys);
  }
}

// The timeout's value itself: a mutated one passed the test below.
TEST(TerminalKeys, AnEscWaitsHalfASecondForItsSequence) {
  struct {
    double gap;  // seconds between the Esc and the rest of the arrow key
    std::vector<Text> keys;
  } const kCases[] = {
      {0.0, {Extended(72)}},
      {0.49, {Extended(72)}},
      {0.5, {"\x1b", "[", "A"}},
      {0.8, {"\x1b", "[", "A"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.gap);
    KeyDecoder decoder;
    decoder.Feed("\x1b", 100.0);
    std::vector<Text> keys;
    while (auto key = decoder.Next(100.0 + c.gap)) keys.push_back(*key);
    decoder.Feed("[A", 100.0 + c.gap);
    while (auto key = decoder.Next(100.0 + c.gap)) keys.push_back(*key);
    EXPECT_EQ(keys, c.keys);
  }
}

TEST(TerminalKeys, TellsALoneEscFromASequenceByTime) {
  constexpr double kWait = KeyDecoder::kEscTimeout;
  KeyDecoder decoder;
  decoder.Feed("\x1b", 10.0);
  EXPECT_EQ(decoder.Next(10.0), std::nullopt);
  EXPECT_EQ(decoder.Next(10.0 + kWait - 0.001), std::nullopt);
  ASSERT_TRUE(decoder.Deadline());
  EXPECT_DOUBLE_EQ(*decoder.Deadline(), 10.0 + kWait);
  // The sequence goes on in later reads, slowed down by the link.
  decoder.Feed("[", 10.0 + kWait * 0.5);
  decoder.Feed("A", 10.0 + kWait * 0.9);
  EXPECT_EQ(decoder.Next(10.0 + kWait), Extended(72));
  EXPECT_EQ(decoder.Deadline(), std::nullopt);

  decoder.Feed("\x1b", 20.0);
  EXPECT_EQ(decoder.Next(20.0 + kWait), "\x1b");
  EXPECT_EQ(decoder.Next(21.0 + kWait), std::nullopt);
}

// A UTF-8 character cut between two reads was dropped once its first part had
// waited as long as a lone Esc.
TEST(TerminalKeys, KeepsAUtf8CharacterSplitAcrossReadsWhateverTheDelay) {
  KeyDecoder decoder;
  decoder.Feed("\xe2\x96", 1.0);
  EXPECT_EQ(decoder.Deadline(), std::nullopt);
  EXPECT_EQ(decoder.Next(1000.0), std::nullopt);
  decoder.Feed("\x91", 1000.0);
  EXPECT_EQ(decoder.Next(1000.0), "\xb0");

  // A byte that cannot continue it ends the cut character; the byte stays.
  decoder.Feed("\xc3", 2000.0);
  decoder.Feed("a", 2000.0);
  EXPECT_EQ(decoder.Next(2000.0), "a");
}

Screen Blank() {
  Screen screen;
  for (auto& row : screen.cells) row.fill({' ', 7, 0});
  return screen;
}

TEST(TerminalRender, FirstFrameWritesEveryCellInColour) {
  Screen screen = Blank();
  screen.cells[0][0] = {'A', 1, 4};  // blue on red
  screen.cells[0][1] = {15, 28, 7};  // blinking light red star on grey
  const std::string out = RenderTerminal(nullptr, screen);
  EXPECT_EQ(out.rfind("\x1b[1;1H\x1b[0;34;41mA\x1b[0;5;91;47m\xe2\x98\xbc\x1b[0;37;40m ", 0), 0u)
      << out.substr(0, 40);
  EXPECT_NE(out.find("\x1b[25;1H"), std::string::npos);
  // Ends with the cursor placed and shown.
  EXPECT_EQ(out.substr(out.size() - 12), "\x1b[1;1H\x1b[?25h");
}

TEST(TerminalRender, LaterFramesWriteOnlyChangedCells) {
  const Screen shown = Blank();
  EXPECT_EQ(RenderTerminal(&shown, shown), "");

  Screen next = shown;
  next.cells[4][9] = {'x', 7, 0};
  next.cells[4][10] = {'y', 7, 0};
  next.cells[4][11] = {'w', 7, 1};  // the same ink on another paper
  next.cells[24][79] = {'z', 12, 1};
  next.cursorRow = 21;
  next.cursorColumn = 11;
  next.cursorVisible = false;
  EXPECT_EQ(RenderTerminal(&shown, next),
            "\x1b[5;10H\x1b[0;37;40mxy\x1b[0;37;44mw\x1b[25;80H\x1b[0;91;44mz\x1b[21;11H"
            "\x1b[?25l");

  Screen moved = shown;
  moved.cursorRow = 3;
  EXPECT_EQ(RenderTerminal(&shown, moved), "\x1b[3;1H\x1b[?25h");
}

// Cyan and brown swapped places once and no test saw it; colour 16, the
// lowest blinking one, was drawn steady.
TEST(TerminalRender, EachPaletteColourHasItsTerminalColour) {
  const int kForeground[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};
  const int kBackground[8] = {40, 44, 42, 46, 41, 45, 43, 47};
  const Screen shown = Blank();
  for (int colour = 0; colour < 32; ++colour) {
    SCOPED_TRACE(colour);
    const int background = 7 - (colour & 7);  // apart from the foreground's own
    Screen next = shown;
    next.cells[0][0] = {'A', static_cast<std::uint8_t>(colour),
                        static_cast<std::uint8_t>(background)};
    const std::string sgr = std::string("\x1b[0;") + (colour >= 16 ? "5;" : "") +
                            std::to_string(kForeground[colour & 15]) + ';' +
                            std::to_string(kBackground[background]) + "mA";
    EXPECT_NE(RenderTerminal(&shown, next).find(sgr), std::string::npos);
  }
}

// A timeout rounded down ended a wait before its time, and the waiting loop
// spun through the last millisecond.
TEST(PollTimeout, RoundsUpToWholeMilliseconds) {
  struct {
    double seconds;
    int milliseconds;
  } const kCases[] = {
      {0.0, 0},   {-1.0, 0},     {0.0001, 1},     {0.001, 1},     {0.0011, 2},
      {0.5, 500}, {0.4999, 500}, {1e12, INT_MAX}, {HUGE_VAL, -1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(PollMilliseconds(c.seconds), c.milliseconds);
  }
}

}  // namespace

}  // namespace zarv
