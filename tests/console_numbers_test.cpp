// Number texts, masks, rounding and the arithmetic helpers' errors.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "console/console.h"
#include "console/headless.h"
#include "game_fixture.h"

namespace {

// A non-negative value gets a leading blank and a negative one a minus, and the zero before the
// point is dropped. When seven digits cannot show the value in fixed form, the exponent form is
// used. For example, 0.01234567 needs eight decimals, so it prints as 1.234567E-02, while
// 0.0000001 still fits in seven.
TEST(NumberToText, SevenDigitsNoLeadingZeroExponentWhenNeeded) {
  const struct {
    float value;
    const char* text;
  } kCases[] = {
      {0.0f, " 0"},
      {-0.0f, " 0"},
      {5.0f, " 5"},
      {-5.0f, "-5"},
      {0.5f, " .5"},
      {-0.25f, "-.25"},
      {1.0f / 3.0f, " .3333333"},
      {0.1f, " .1"},
      {123.456f, " 123.456"},
      {100000.0f, " 100000"},
      {9999999.0f, " 9999999"},
      {10000000.0f, " 1E+07"},
      {12345678.0f, " 1.234568E+07"},
      {-12345678.0f, "-1.234568E+07"},
      {1234567.5f, " 1234568"},  // an exact half goes away from zero
      {0.000001f, " .000001"},
      {0.0000001f, " .0000001"},  // seven decimals still fixed
      {0.0000001234f, " 1.234E-07"},
      {0.01234567f, " 1.234567E-02"},  // eight decimals needed
      {1e20f, " 1E+20"},
      {3.4028235e38f, " 3.402823E+38"},
      {1e-30f, " 1E-30"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(NumberToText(c.value), c.text);
  }
}

// Each # is a digit place. A value too wide for its field gets a % in front and is printed whole.
// With more values than fields, the mask repeats for each value, as the "##" and "<##>" rows show.
// Rounding works on the float's exact value, so 61.725f, stored as 61.7249985, gives 61.72.
TEST(FormatWithMask, FieldsRoundHalfAwayOnTheExactValue) {
  const struct {
    const char* mask;
    std::initializer_list<float> values;
    const char* text;
  } kCases[] = {
      {"##", {0.125f}, " 0"},
      {"#.#######", {0.125f}, "0.1250000"},
      {" #.#######", {0.125f}, " 0.1250000"},
      {" #.#####", {0.125f}, " 0.12500"},
      {"####.##        ####.##", {0.125f, 0.125f / 20.0f}, "   0.13           0.01"},
      {"####.##        ####.##", {1234.5f, 61.725f}, "1234.50          61.72"},  // 61.7249985
      {"##", {2.5f}, " 3"},
      {"##", {-5.0f}, "-5"},
      {"##", {123.0f}, "%123"},
      {"##", {-10.0f}, "%-10"},
      {"##", {99.5f}, "%100"},
      {"#.##", {-0.5f}, "-.50"},  // the sign takes the zero's place
      {"####.##        ####.##", {12345.0f, 1.0f}, "%12345.00           1.00"},
      {"##", {1.0f, 2.0f, 3.0f}, " 1 2 3"},
      {"<##>", {1.0f, 2.0f}, "< 1>< 2>"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.mask);
    EXPECT_EQ(FormatWithMask(c.mask, c.values), c.text);
  }
}

// A field with more decimals than the exact digits printed read past their end.
TEST(FormatWithMask, LongMasksPadWithZerosWithinTheirLength) {
  // For each width, 0.125 fills the first three decimals, and all of the remaining decimals - 3
  // places must be zeros. With 300 places, the text is 302 bytes long.
  for (const std::size_t decimals : {159u, 160u, 161u, 300u}) {
    SCOPED_TRACE(decimals);
    const Text text = FormatWithMask("#." + Text(decimals, '#'), {0.125f});
    EXPECT_EQ(text, "0.125" + Text(decimals - 3, '0'));
  }
  // A 300-place integer field right-aligns -7, with its sign in the place before the digit, so 298
  // blanks lead.
  const Text wide = FormatWithMask(Text(300, '#'), {-7.0f});
  EXPECT_EQ(wide, Text(298, ' ') + "-7");
}

// RoundToInteger and RoundToShort take a half to the even neighbour, so 0.5 and -0.5 both give 0.
// This differs from NumberToText, which takes a half away from zero. FloorValue goes down instead,
// giving -1 for -0.5.
TEST(Rounding, HalfToEvenAndFloor) {
  const struct {
    float value, rounded, floor;
  } kCases[] = {
      {0.5f, 0.0f, 0.0f},   {1.5f, 2.0f, 1.0f},    {2.5f, 2.0f, 2.0f},
      {-0.5f, 0.0f, -1.0f}, {-1.5f, -2.0f, -2.0f}, {2.49f, 2.0f, 2.0f},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(RoundToInteger(c.value), c.rounded);
    EXPECT_EQ(RoundToShort(c.value), c.rounded);
    EXPECT_EQ(FloorValue(c.value), c.floor);
  }
  // Sign gives 0 for a zero argument, not 1.
  EXPECT_EQ(Sign(-3.0f), -1.0f);
  EXPECT_EQ(Sign(0.0f), 0.0f);
  EXPECT_EQ(AbsValue(-3.0f), 3.0f);
  EXPECT_EQ(Power(-2.0f, 3.0f), -8.0f);
  EXPECT_EQ(SquareRoot(16.0f), 4.0f);
}

// TextToNumber skips blanks even inside the number and stops at the first byte that cannot
// continue it. It gives 0 when no number starts the text. E or D marks the exponent, and an E with
// no digits after it, as in "2E", leaves the mantissa alone.
TEST(TextToNumber, LeadingNumberWithBlanksSkipped) {
  const struct {
    const char* text;
    float value;
  } kCases[] = {
      {"", 0.0f},     {"abc", 0.0f}, {"42", 42.0f},    {"  4 2 ", 42.0f},   {"-1.5", -1.5f},
      {"- 7", -7.0f}, {".5", 0.5f},  {"12abc", 12.0f}, {"1.2.3", 1.2f},     {"2E3", 2000.0f},
      {"2d-1", 0.2f}, {"2E", 2.0f},  {"+", 0.0f},      {"3 E + 2", 300.0f},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextToNumber(c.text), c.value);
  }
}

// Runs one step of game code headless and returns the error boxes it showed.
std::vector<HeadlessFrontEnd::ErrorBox> ErrorsOf(void (*step)()) {
  HeadlessFrontEnd fe;
  RunGame(fe, step);
  return fe.Errors();
}

// gResult carries each step's value out of its run, because the steps are capture-less lambdas
// used as plain function pointers.
float gResult;

// Each step runs in a run of its own, so a nonzero code expects exactly one error box and code 0
// expects none. A failing call yields 0 or an empty text of length 0. RoundToShort(32767.5) rounds
// to even, giving 32768, one past the short range, while -32768.5 rounds to -32768, just inside
// it.
TEST(Errors, ArgumentsOutOfRangeRaiseTheirCode) {
  const struct {
    const char* what;
    void (*step)();
    int code;
    float result;
  } kCases[] = {
      {"sqrt below 0", [] { gResult = SquareRoot(-1.0f); }, 5, 0.0f},
      {"fractional power of a negative", [] { gResult = Power(-8.0f, 1.0f / 3.0f); }, 5, 0.0f},
      {"short above range", [] { gResult = RoundToShort(40000.0f); }, 6, 0.0f},
      {"short tie to 32768", [] { gResult = RoundToShort(32767.5f); }, 6, 0.0f},
      {"short infinity", [] { gResult = RoundToShort(std::numeric_limits<float>::infinity()); }, 6,
       0.0f},
      {"short NaN", [] { gResult = RoundToShort(std::numeric_limits<float>::quiet_NaN()); }, 6,
       0.0f},
      {"short tie to -32768", [] { gResult = RoundToShort(-32768.5f); }, 0, -32768.0f},
      {"char above 255", [] { gResult = TextLength(CharText(256.0f)); }, 5, 0.0f},
      {"char of NaN", [] { gResult = TextLength(CharText(std::nanf(""))); }, 5, 0.0f},
      {"char code of nothing", [] { gResult = CharCode(""); }, 5, 0.0f},
      {"mid from 0", [] { gResult = TextLength(MidText("abc", 0.0f)); }, 5, 0.0f},
      {"mid count below 0", [] { gResult = TextLength(MidText("abc", 1.0f, -1.0f)); }, 5, 0.0f},
      {"mid past the end", [] { gResult = TextLength(MidText("abc", 9.0f)); }, 0, 0.0f},
      {"left below 0", [] { gResult = TextLength(LeftText("abc", -1.0f)); }, 0, 0.0f},
      {"right beyond", [] { gResult = TextLength(RightText("abc", 1e30f)); }, 0, 3.0f},
      {"repeat huge", [] { gResult = TextLength(RepeatChar(1e30f, "x")); }, 5, 0.0f},
      {"find from 0", [] { gResult = FindText(0.0f, "abc", "b"); }, 5, 0.0f},
      {"number too big", [] { gResult = TextToNumber("1E99"); }, 6, 0.0f},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    // Starting from -1 shows whether the step stored a result at all, since no expected result is
    // -1.
    gResult = -1.0f;
    const auto errors = ErrorsOf(c.step);
    if (c.code == 0) {
      EXPECT_TRUE(errors.empty());
    } else {
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_EQ(errors[0].code, c.code);
    }
    // Out-of-range arguments that raise no error are clamped instead: MidText past the end gives
    // nothing, and RightText wider than the text gives all 3 bytes.
    EXPECT_EQ(gResult, c.result);
  }
}

TEST(Texts, HelpersOnByteStrings) {
  // Text is a byte string, so an embedded NUL counts in the length, and FindText finds it at
  // position 2, counting from 1.
  const Text withNul("a\0b", 3);
  EXPECT_EQ(TextLength(withNul), 3.0f);
  EXPECT_EQ(RightText(withNul, 2.0f), Text("\0b", 2));
  EXPECT_EQ(LeftText("abcdef", 2.5f), "ab");  // 2.5 rounds to 2
  EXPECT_EQ(LeftText("abc", 0.0f), "");
  EXPECT_EQ(MidText("abcdef", 2.0f, 3.0f), "bcd");
  EXPECT_EQ(MidText("abcdef", 5.0f), "ef");
  EXPECT_EQ(MidText("abcdef", 5.0f, 9.0f), "ef");
  EXPECT_EQ(FindText("abcabc", "c"), 3.0f);
  // With a start position, FindText searches from that 1-based byte on: starting at 4, the "c" at
  // 3 is skipped and the one at 6 is found.
  EXPECT_EQ(FindText(4.0f, "abcabc", "c"), 6.0f);
  EXPECT_EQ(FindText("abc", "x"), 0.0f);
  EXPECT_EQ(FindText(withNul, Text("\0", 1)), 2.0f);
  EXPECT_EQ(CharText(0.0f), Text("\0", 1));
  EXPECT_EQ(CharCode("\xFF"), 255.0f);
  // RepeatChar repeats only the first byte of "xy".
  EXPECT_EQ(RepeatChar(3.0f, "xy"), "xxx");
  EXPECT_EQ(TrimLeft("  a b  "), "a b  ");
  EXPECT_EQ(TrimRight("\t a b  "), "\t a b");
  // UpperCase changes a, b and z but leaves "{" and the byte 0xE4 as they are.
  EXPECT_EQ(UpperCase("abz{\xE4}"), "ABZ{\xE4}");
}

}  // namespace
