// The bitmap font the window draws the text screen with, read at run time
// from the system's console fonts.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zarv {

inline constexpr const char* kFontPath = "/usr/share/consolefonts/default8x16.psf.gz";
inline constexpr const char* kFontPackage = "console-data";

struct Font {
  int width = 8;
  int height = 16;
  // 256 glyphs in code page 437 order, `height` rows each; bit 7 is the
  // leftmost pixel.
  std::vector<std::uint8_t> rows;

  std::uint8_t Row(std::uint8_t glyph, int y) const {
    return rows[static_cast<std::size_t>(glyph * height + y)];
  }
};

// Reads a PSF1 font image (not compressed); nullopt and `error` when it is not one.
std::optional<Font> ParsePsf(std::span<const std::uint8_t> data, std::string& error);
// Reads a PSF1 font, gzip-compressed or not; `error` says what went wrong.
std::optional<Font> LoadFont(const std::string& path, std::string& error);

}  // namespace zarv
