/*
 * Checks that PSF1 console fonts parse from bytes and load from files, with each failure named in
 * the error string, and that CP437 bytes map to Unicode characters and, for printable codes, back
 * again.
 */
#include "frontends/common/font.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "frontends/common/cp437.h"

namespace zarv {

namespace {

// Builds a PSF1 image: the magic bytes, mode 0 (256 glyphs), the glyph height, then glyphBytes
// bytes that count up from 0 and wrap at 256, so each byte shows its own offset.
std::vector<std::uint8_t> Psf1(int height, std::size_t glyphBytes) {
  std::vector<std::uint8_t> data = {0x36, 0x04, 0x00, static_cast<std::uint8_t>(height)};
  for (std::size_t i = 0; i < glyphBytes; ++i) data.push_back(static_cast<std::uint8_t>(i));
  return data;
}

TEST(Font, ParsesPsf1AndRefusesWhatIsNotOne) {
  std::string error;
  const std::optional<Font> font = ParsePsf(Psf1(8, 256 * 8), error);
  ASSERT_TRUE(font) << error;
  EXPECT_EQ(font->height, 8);
  EXPECT_EQ(font->Row(1, 0), 8);  // glyph 1 starts at byte 8 of the glyphs
  // Byte 255 * 8 + 7 = 2047 of the glyphs, which wraps to 255.
  EXPECT_EQ(font->Row(255, 7), static_cast<std::uint8_t>(255 * 8 + 7));

  struct {
    std::vector<std::uint8_t> data;
    const char* error;
  } const kBad[] = {
      {{0x72, 0xB5, 0x4A, 0x86}, "not a PSF1 font"},  // a PSF2 header
      {Psf1(16, 100), "PSF1 font cut short"},
      {Psf1(0, 0), "PSF1 font with glyphs of height 0"},
  };
  // One error string serves every case, so each parse must leave exactly its own message in it.
  for (const auto& bad : kBad) {
    SCOPED_TRACE(bad.error);
    EXPECT_FALSE(ParsePsf(bad.data, error));
    EXPECT_EQ(error, bad.error);
  }
}

TEST(Font, LoadsTheSystemConsoleFontAndNamesAMissingFile) {
  std::string error;
  EXPECT_FALSE(LoadFont("/nonexistent/font.psf.gz", error));
  EXPECT_NE(error.find("/nonexistent/font.psf.gz"), std::string::npos);

  // The missing-file check above runs whether or not the real font is installed.
  if (!std::filesystem::exists(kFontPath)) GTEST_SKIP() << kFontPackage << " is not installed";
  const std::optional<Font> font = LoadFont(kFontPath, error);
  ASSERT_TRUE(font) << error;
  EXPECT_EQ(font->height, 16);
  int lit = 0;
  // The blank adds its row bytes, which should all be zero, and 'A' adds one for each row with any
  // ink.
  for (int y = 0; y < font->height; ++y) lit += font->Row(' ', y) + (font->Row('A', y) ? 1 : 0);
  EXPECT_GT(lit, 4);  // 'A' has ink on several rows, the blank none
}

TEST(Cp437, MapsBothWays) {
  struct {
    std::uint8_t code;
    char32_t character;
  } const kCases[] = {
      {0, U' '},         {15, U'\u263C'},   {21, U'\u00A7'},   {'A', U'A'},       {127, U'\u2302'},
      {0x82, U'\u00E9'}, {0xB0, U'\u2591'}, {0xDB, U'\u2588'}, {0xFF, U'\u00A0'},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.code));
    EXPECT_EQ(Cp437ToUnicode(c.code), c.character);
    // Bytes below 32 and 127 show symbols that are not mapped back: 0 shows a space, which maps to
    // 32.
    if (c.code >= 32 && c.code != 127) {
      EXPECT_EQ(UnicodeToCp437(c.character), c.code);
    }
  }
  EXPECT_EQ(UnicodeToCp437(U'\u20AC'), std::nullopt);  // the euro sign has no glyph
  // Byte 127 is never a typed character: keyboards send it for Backspace.
  EXPECT_EQ(UnicodeToCp437(U'\u2302'), std::nullopt);
  // Every printable byte except 127 survives the round trip.
  for (int code = 32; code < 256; ++code) {
    if (code == 127) continue;
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<std::uint8_t>(code))), code);
  }
}

}  // namespace

}  // namespace zarv
