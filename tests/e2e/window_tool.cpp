// Helpers for the window's end-to-end test.
//   window_tool expect WIDTH HEIGHT KEYS SHOT.xwd EXPECTED.ppm
//     Runs the game headless on KEYS ('|' stands for Enter) until it waits for
//     another key, renders that screen as the window draws it at WIDTH x
//     HEIGHT, writes the picture to EXPECTED.ppm and compares it with the
//     screenshot SHOT.xwd pixel by pixel. Exit 0 when they match in either
//     blink phase.
//   window_tool text SHOT.xwd
//     Reads the text screen back from a screenshot of the window: 25 lines,
//     glyphs outside printable ASCII as '?'.
//   window_tool png SHOT.xwd OUT.png
//     Writes the screenshot as a PNG.
//   window_tool close WINDOW-ID
//     Asks the window to close, as a window manager's close button does.
//   window_tool destroy WINDOW-ID
//     Destroys the window from outside, as a crashing window manager might.
#include <X11/Xlib.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "console/headless.h"
#include "frontends/common/font.h"
#include "frontends/window/render.h"
#include "game/procedures.h"

namespace {

using zarv::Frame;

int CloseWindow(unsigned long window) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "window_tool: cannot open the display\n");
    return 2;
  }
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XCloseDisplay(display);
  return 0;
}

std::uint32_t BigEndian32(const std::vector<std::uint8_t>& data, std::size_t at) {
  return static_cast<std::uint32_t>(data[at]) << 24 |
         static_cast<std::uint32_t>(data[at + 1]) << 16 |
         static_cast<std::uint32_t>(data[at + 2]) << 8 | data[at + 3];
}

// The 8-bit channel that `mask` selects from `pixel`.
std::uint8_t Channel(std::uint32_t pixel, std::uint32_t mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  const std::uint32_t value = (pixel & mask) >> shift;
  const std::uint32_t top = mask >> shift;
  return static_cast<std::uint8_t>(value * 255 / top);
}

// An xwd dump of a TrueColor window, 24 or 32 bits per pixel.
bool ReadXwd(const char* path, Frame& frame, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<std::uint8_t> data{std::istreambuf_iterator<char>(file), {}};
  if (data.size() < 100) {
    error = "not an xwd file";
    return false;
  }
  const std::uint32_t headerSize = BigEndian32(data, 0);
  const std::uint32_t format = BigEndian32(data, 8);
  frame.width = static_cast<int>(BigEndian32(data, 16));
  frame.height = static_cast<int>(BigEndian32(data, 20));
  const std::uint32_t byteOrder = BigEndian32(data, 28);
  const std::uint32_t bitsPerPixel = BigEndian32(data, 44);
  const std::uint32_t bytesPerLine = BigEndian32(data, 48);
  const std::uint32_t masks[3] = {BigEndian32(data, 56), BigEndian32(data, 60),
                                  BigEndian32(data, 64)};
  const std::uint32_t colours = BigEndian32(data, 76);
  if (format != 2 || (bitsPerPixel != 24 && bitsPerPixel != 32)) {
    error = "xwd file not in a TrueColor ZPixmap format";
    return false;
  }
  const std::size_t start = headerSize + colours * 12;
  const std::size_t bytes = bitsPerPixel / 8;
  if (data.size() < start + bytesPerLine * static_cast<std::size_t>(frame.height)) {
    error = "xwd file cut short";
    return false;
  }
  frame.rgb.resize(static_cast<std::size_t>(frame.width * frame.height * 3));
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      const std::size_t at =
          start + static_cast<std::size_t>(y) * bytesPerLine + static_cast<std::size_t>(x) * bytes;
      std::uint32_t pixel = 0;
      for (std::size_t i = 0; i < bytes; ++i) {
        const std::size_t index = byteOrder == 0 ? bytes - 1 - i : i;  // 0: LSB first
        pixel = pixel << 8 | data[at + index];
      }
      for (int c = 0; c < 3; ++c)
        frame.rgb[static_cast<std::size_t>((y * frame.width + x) * 3 + c)] =
            Channel(pixel, masks[c]);
    }
  }
  return true;
}

// The window pixel where font pixel `source` of a `natural`-wide span starts
// when it is drawn over `size` pixels.
int FirstPixel(int source, int natural, int size) {
  return (source * size + natural - 1) / natural;
}

// The glyph a cell of the screenshot shows: its pixels in two colours must be
// exactly one glyph's ink and paper, either way round. Printable ASCII is
// tried first, so a blank reads as a space; the cursor's underline is
// forgiven when nothing matches with it.
char ReadCell(const Frame& shot, const zarv::Font& font, const zarv::Layout& layout, int row,
              int column) {
  const int naturalWidth = zarv::kColumns * font.width;
  const int naturalHeight = zarv::kRows * font.height;
  std::vector<zarv::Rgb> pixels;
  for (int y = 0; y < font.height; ++y)
    for (int x = 0; x < font.width; ++x)
      pixels.push_back(shot.At(
          layout.x + FirstPixel((column - 1) * font.width + x, naturalWidth, layout.width),
          layout.y + FirstPixel((row - 1) * font.height + y, naturalHeight, layout.height)));
  const zarv::Rgb first = pixels.front();
  std::optional<zarv::Rgb> second;
  for (const zarv::Rgb& pixel : pixels) {
    if (pixel == first || pixel == second) continue;
    if (second) return '?';  // more than two colours: not a cell of text
    second = pixel;
  }
  if (!second) return ' ';
  std::vector<int> order;
  for (int glyph = 0x20; glyph < 0x7F; ++glyph) order.push_back(glyph);
  for (int glyph = 0; glyph < 256; ++glyph)
    if (glyph < 0x20 || glyph >= 0x7F) order.push_back(glyph);
  for (const bool forgiveCursor : {false, true}) {
    for (const int glyph : order) {
      for (const zarv::Rgb ink : {first, *second}) {
        bool match = true;
        for (int y = 0; y < font.height && match; ++y) {
          if (forgiveCursor && (y == font.height - 3 || y == font.height - 2)) continue;
          for (int x = 0; x < font.width && match; ++x) {
            const bool on = ((font.Row(static_cast<std::uint8_t>(glyph), y) << x) & 0x80) != 0;
            match = (pixels[static_cast<std::size_t>(y * font.width + x)] == ink) == on;
          }
        }
        if (match) return glyph >= 0x20 && glyph < 0x7F ? static_cast<char>(glyph) : '?';
      }
    }
  }
  return '?';
}

int ReadText(const char* shotPath) {
  std::string error;
  const std::optional<zarv::Font> font = zarv::LoadFont(zarv::kFontPath, error);
  Frame shot;
  if (!font || !ReadXwd(shotPath, shot, error)) {
    std::fprintf(stderr, "window_tool: %s\n", error.c_str());
    return 2;
  }
  const zarv::Layout layout = zarv::FitScreen(shot.width, shot.height, *font);
  if (layout.width < zarv::kColumns * font->width) {
    std::fprintf(stderr, "window_tool: the window is too small to read\n");
    return 2;
  }
  for (int row = 1; row <= zarv::kRows; ++row) {
    std::string line;
    for (int column = 1; column <= zarv::kColumns; ++column)
      line += ReadCell(shot, *font, layout, row, column);
    std::printf("%s\n", line.c_str());
  }
  return 0;
}

void PngChunk(std::string& png, const char* type, const std::string& data) {
  const auto put32 = [&png](std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>(value >> shift & 0xFF);
  };
  put32(static_cast<std::uint32_t>(data.size()));
  const std::string body = type + data;
  png += body;
  put32(static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

// An 8-bit RGB PNG, every row unfiltered.
int Png(const char* shotPath, const char* outPath) {
  std::string error;
  Frame shot;
  if (!ReadXwd(shotPath, shot, error)) {
    std::fprintf(stderr, "window_tool: %s: %s\n", shotPath, error.c_str());
    return 2;
  }
  std::string raw;
  const std::size_t rowBytes = static_cast<std::size_t>(shot.width) * 3;
  for (int y = 0; y < shot.height; ++y) {
    raw += '\0';
    raw.append(reinterpret_cast<const char*>(&shot.rgb[static_cast<std::size_t>(y) * rowBytes]),
               rowBytes);
  }
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packedSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                Z_BEST_COMPRESSION) != Z_OK) {
    std::fprintf(stderr, "window_tool: compression failed\n");
    return 2;
  }
  packed.resize(packedSize);

  std::string header;
  for (const int value : {shot.width, shot.height})
    for (int shift = 24; shift >= 0; shift -= 8) header += static_cast<char>(value >> shift & 0xFF);
  header +=
      std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter, no interlace
  std::string png = "\x89PNG\r\n\x1a\n";
  PngChunk(png, "IHDR", header);
  PngChunk(png, "IDAT", packed);
  PngChunk(png, "IEND", "");
  std::ofstream out(outPath, std::ios::binary);
  out.write(png.data(), static_cast<std::streamsize>(png.size()));
  if (!out) {
    std::fprintf(stderr, "window_tool: cannot write %s\n", outPath);
    return 2;
  }
  return 0;
}

int DestroyWindow(unsigned long window) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "window_tool: cannot open the display\n");
    return 2;
  }
  XDestroyWindow(display, window);
  XSync(display, False);
  XCloseDisplay(display);
  return 0;
}

int Expect(int width, int height, std::string keys, const char* shotPath, const char* outPath) {
  std::string error;
  const std::optional<zarv::Font> font = zarv::LoadFont(zarv::kFontPath, error);
  if (!font) {
    std::fprintf(stderr, "window_tool: %s\n", error.c_str());
    return 2;
  }
  for (char& c : keys)
    if (c == '|') c = '\r';
  zarv::HeadlessFrontEnd frontEnd;
  frontEnd.Type(keys);
  zarv::RunGame(frontEnd, &PLAYGAME);

  // The cursor blinks: a screenshot of either phase is the picture.
  Frame expected, hidden;
  zarv::RenderFrame(frontEnd.LastScreen(), *font, true, width, height, expected);
  zarv::RenderFrame(frontEnd.LastScreen(), *font, false, width, height, hidden);
  if (FILE* out = std::fopen(outPath, "wb")) {
    std::fprintf(out, "P6\n%d %d\n255\n", expected.width, expected.height);
    std::fwrite(expected.rgb.data(), 1, expected.rgb.size(), out);
    std::fclose(out);
  }

  Frame shot;
  if (!ReadXwd(shotPath, shot, error)) {
    std::fprintf(stderr, "window_tool: %s: %s\n", shotPath, error.c_str());
    return 2;
  }
  if (shot.width != expected.width || shot.height != expected.height) {
    std::fprintf(stderr, "window_tool: screenshot is %d x %d, expected %d x %d\n", shot.width,
                 shot.height, expected.width, expected.height);
    return 1;
  }
  long differing = 0;
  for (const Frame* phase : {&expected, &hidden}) {
    differing = 0;
    for (int y = 0; y < shot.height; ++y)
      for (int x = 0; x < shot.width; ++x)
        if (!(shot.At(x, y) == phase->At(x, y))) ++differing;
    if (differing == 0) break;
  }
  std::printf("%ld of %d pixels differ\n", differing, shot.width * shot.height);
  return differing == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 7 && std::strcmp(argv[1], "expect") == 0) {
    return Expect(std::atoi(argv[2]), std::atoi(argv[3]), argv[4], argv[5], argv[6]);
  }
  if (argc == 3 && std::strcmp(argv[1], "text") == 0) return ReadText(argv[2]);
  if (argc == 4 && std::strcmp(argv[1], "png") == 0) return Png(argv[2], argv[3]);
  if (argc == 3 && std::strcmp(argv[1], "close") == 0) {
    return CloseWindow(std::strtoul(argv[2], nullptr, 0));
  }
  if (argc == 3 && std::strcmp(argv[1], "destroy") == 0) {
    return DestroyWindow(std::strtoul(argv[2], nullptr, 0));
  }
  std::fprintf(stderr,
               "usage: window_tool expect WIDTH HEIGHT KEYS SHOT.xwd EXPECTED.ppm\n"
               "       window_tool text SHOT.xwd\n"
               "       window_tool png SHOT.xwd OUT.png\n"
               "       window_tool close WINDOW-ID\n"
               "       window_tool destroy WINDOW-ID\n");
  return 2;
}
