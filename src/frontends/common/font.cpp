/*
 * Turns PSF1 bytes into a Font, reading through zlib so that gzip-compressed and plain files both
 * work. LoadFont reads the whole file and prefixes any error with its path, and ParsePsf checks
 * the header and copies the first 256 glyph bitmaps.
 */
#include "frontends/common/font.h"

#include <zlib.h>

namespace zarv {

std::optional<Font> ParsePsf(std::span<const std::uint8_t> data, std::string& error) {
  constexpr std::size_t kHeader = 4;
  if (data.size() < kHeader || data[0] != 0x36 || data[1] != 0x04) {
    error = "not a PSF1 font";
    return std::nullopt;
  }
  Font font;
  font.height = data[3];
  if (font.height == 0) {
    error = "PSF1 font with glyphs of height 0";
    return std::nullopt;
  }
  // Mode bit 0 means 512 glyphs; only the first 256 are the code page.
  const std::size_t glyphBytes = static_cast<std::size_t>(256 * font.height);
  // Height 16 needs 4096 glyph bytes, so the data must hold at least 4100 bytes; any bytes after
  // those are ignored.
  if (data.size() < kHeader + glyphBytes) {
    error = "PSF1 font cut short";
    return std::nullopt;
  }
  font.rows.assign(data.begin() + kHeader, data.begin() + kHeader + glyphBytes);
  return font;
}

std::optional<Font> LoadFont(const std::string& path, std::string& error) {
  // gzread reads uncompressed files as they are.
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) {
    error = "cannot open " + path;
    return std::nullopt;
  }
  std::vector<std::uint8_t> data;
  std::uint8_t buffer[8192];
  int got = 0;
  while ((got = gzread(file, buffer, sizeof buffer)) > 0)
    data.insert(data.end(), buffer, buffer + got);
  // gzread returns 0 at the end of the file and a negative count on error.
  const bool failed = got < 0;
  gzclose(file);
  if (failed) {
    error = "cannot read " + path;
    return std::nullopt;
  }
  std::optional<Font> font = ParsePsf(data, error);
  if (!font) error = path + ": " + error;
  return font;
}

}  // namespace zarv
