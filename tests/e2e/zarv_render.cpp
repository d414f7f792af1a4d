// Prints, as a binary PPM, the window's picture of the screen the game shows
// once it has been typed the given keys and waits for the next one.
// Usage: zarv_render WIDTH HEIGHT KEYS   (in KEYS, '|' stands for Enter)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/font.h"
#include "console/headless.h"
#include "console/window_render.h"
#include "game/procedures.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: zarv_render WIDTH HEIGHT KEYS\n");
    return 2;
  }
  std::string error;
  const std::optional<Font> font = LoadFont(kFontPath, error);
  if (!font) {
    std::fprintf(stderr, "zarv_render: %s\n", error.c_str());
    return 1;
  }
  std::string keys = argv[3];
  for (char& c : keys)
    if (c == '|') c = '\r';

  HeadlessFrontEnd frontEnd;
  frontEnd.Type(keys);
  RunGame(frontEnd, &PLAYGAME);

  Frame frame;
  RenderFrame(frontEnd.LastScreen(), *font, true, std::atoi(argv[1]), std::atoi(argv[2]), frame);
  std::printf("P6\n%d %d\n255\n", frame.width, frame.height);
  std::fwrite(frame.rgb.data(), 1, frame.rgb.size(), stdout);
  return 0;
}
