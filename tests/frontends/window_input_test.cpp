// The window's keys and its error box.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include "frontends/common/boxes.h"
#include "frontends/window/keys.h"

namespace zarv {

namespace {

// Joins the glyph bytes of columns 1 to kColumns of a 1-based row into one 80-character string, so
// whole rows can be compared with literal text.
std::string Row(const Screen& screen, int row) {
  std::string text;
  for (int column = 1; column <= kColumns; ++column)
    text += static_cast<char>(screen.At(row, column).glyph);
  return text;
}

// Delete (127) gives the two-byte extended form with scan 0x53. Bytes past ASCII go through code
// page 437 and give nullopt when they have no glyph there.
TEST(WindowKeys, CharacterKeysGiveTheirBytes) {
  struct {
    unsigned char key;
    std::optional<Text> bytes;
  } const kCases[] = {
      {13, "\r"},           {9, "\t"},   {8, "\b"},
      {27, "\x1b"},         {1, "\x01"}, {14, "\x0e"},
      {'a', "a"},           {'?', "?"},  {127, Text("\0\x53", 2)},  // Delete is an extended key
      {0xE9, "\x82"},        // Latin-1 e acute, code page 437
      {0xA4, std::nullopt},  // the currency sign has no glyph
      {0x80, std::nullopt},  // nor has a control past ASCII
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.key));
    EXPECT_EQ(CharacterKeyBytes(c.key), c.bytes);
  }
}

TEST(WindowKeys, SpecialKeysGiveScanCodesAndModifiersNothing) {
  struct {
    int key;
    int scan;  // 0: no key
  } const kCases[] = {
      {GLUT_KEY_F1, 59},        {GLUT_KEY_F10, 68},    {GLUT_KEY_UP, 72},
      {GLUT_KEY_LEFT, 75},      {GLUT_KEY_RIGHT, 77},  {GLUT_KEY_DOWN, 80},
      {GLUT_KEY_HOME, 71},      {GLUT_KEY_END, 79},    {GLUT_KEY_PAGE_UP, 73},
      {GLUT_KEY_PAGE_DOWN, 81}, {GLUT_KEY_INSERT, 82}, {GLUT_KEY_DELETE, 83},
      {GLUT_KEY_SHIFT_L, 0},    {GLUT_KEY_CTRL_R, 0},  {GLUT_KEY_ALT_L, 0},
      {GLUT_KEY_NUM_LOCK, 0},   {GLUT_KEY_F11, 0},     {GLUT_KEY_F12, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.key);
    const std::optional<Text> bytes = SpecialKeyBytes(c.key);
    // A table scan of 0 marks modifiers, Num Lock, F11 and F12, which must give no bytes at all.
    if (c.scan == 0) {
      EXPECT_EQ(bytes, std::nullopt);
    } else {
      EXPECT_EQ(bytes, Text({'\0', static_cast<char>(c.scan)}));
    }
  }
}

TEST(ErrorBox, ShowsTheTextsOverTheScreenAndLeavesTheRest) {
  Screen screen;
  for (auto& row : screen.cells) row.fill({'.', 7, 0});
  DrawErrorBox(screen, 9, "Subscript out of range", "SECDRAW");

  std::string all;
  for (int row = 1; row <= kRows; ++row) all += Row(screen, row) + "\n";
  for (const char* text :
       {"Unhandled Error #9", "Subscript out of range", "SECDRAW", "Continue?"}) {
    SCOPED_TRACE(text);
    EXPECT_NE(all.find(text), std::string::npos);
  }
  // The box is 10 rows high and leaves the top and bottom rows untouched.
  EXPECT_EQ(Row(screen, 1), std::string(80, '.'));
  EXPECT_EQ(Row(screen, 25), std::string(80, '.'));
  EXPECT_FALSE(screen.cursorVisible);

  // Centred both ways, each text centred in it: a box one column off once
  // passed the checks above.
  const std::string dots(8, '.');
  // A border row: 8 dots, a corner, 62 double-line bytes, a corner and 8 dots, 80 columns in all.
  const auto edge = [&](char left, char right) {
    return dots + left + std::string(62, '\xCD') + right + dots;
  };
  // The text is padded to 62 columns between the bars. Blanks are (62 - length) / 2, rounded down:
  // "SECDRAW" has 7 characters, so 55 / 2 gives 27.
  const auto line = [&](int blanks, const std::string& text) {
    std::string inner = std::string(static_cast<std::size_t>(blanks), ' ') + text;
    inner.resize(62, ' ');
    return dots + '\xBA' + inner + '\xBA' + dots;
  };
  // Rows 7 to 18: the box fills rows 8 to 17 and columns 9 to 72, with one untouched row of dots
  // above and below it.
  const std::string kBox[] = {
      std::string(80, '.'),
      edge('\xC9', '\xBB'),
      line(22, "Unhandled Error #9"),
      line(0, ""),
      line(20, "Subscript out of range"),
      line(27, "SECDRAW"),
      line(0, ""),
      line(26, "Continue?"),
      line(0, ""),
      line(21, "[Y]es          [N]o"),
      edge('\xC8', '\xBC'),
      std::string(80, '.'),
  };
  for (int row = 7; row <= 18; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(Row(screen, row), kBox[row - 7]);
  }
  // Bright white on red, the edges and the texts alike.
  for (const auto& [row, column] : {std::pair{8, 9}, {17, 72}, {9, 32}, {12, 40}})
    EXPECT_EQ(screen.At(row, column), (Cell{screen.At(row, column).glyph, 15, 4}));
  // The cell just left of the top corner keeps its old glyph and colours.
  EXPECT_EQ(screen.At(8, 8), (Cell{'.', 7, 0}));
}

// Counting every 'x' on the screen shows that wrapping keeps all 150 characters. Their positions
// are not checked.
TEST(ErrorBox, LongStepsWrapInsideTheBox) {
  Screen screen;
  const Text step(150, 'x');
  DrawErrorBox(screen, 5, "Illegal function call", step);
  int xs = 0;
  for (int row = 1; row <= kRows; ++row)
    for (int column = 1; column <= kColumns; ++column) xs += screen.At(row, column).glyph == 'x';
  EXPECT_EQ(xs, 150);
}

// Keys other than Y, N, Enter and Esc give no answer; that includes the extended key with scan
// 0x3b.
TEST(ErrorBox, AnswersByKey) {
  struct {
    Text key;
    std::optional<bool> answer;
  } const kCases[] = {
      {"Y", true},  {"y", true},     {"\r", true},        {"N", false},
      {"n", false}, {"\x1b", false}, {"x", std::nullopt}, {Text("\0\x3b", 2), std::nullopt},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(ErrorBoxAnswer(c.key), c.answer);
  }
}

// The notice overwrites the whole of row 25, padding the text with spaces to 80 columns.
TEST(Notice, FillsRow25) {
  Screen screen;
  screen.cells[24].fill({'#', 7, 0});
  DrawNotice(screen, "No shell");
  EXPECT_EQ(Row(screen, 25), "No shell" + std::string(72, ' '));
}

}  // namespace

}  // namespace zarv
