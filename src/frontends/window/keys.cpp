/*
 * Turns GLUT keyboard callbacks into the byte strings PollKey returns: a character key gives one
 * byte, and a special key gives a zero byte followed by its PC scan code.
 */
#include "frontends/window/keys.h"

#include <GL/freeglut.h>

#include <utility>

#include "frontends/common/cp437.h"

namespace zarv {

namespace {

Text Extended(int scanCode) { return Text{'\0', static_cast<char>(scanCode)}; }

// GLUT's special keys besides F1..F10, with their PC scan codes.
constexpr std::pair<int, int> kSpecialKeys[] = {
    {GLUT_KEY_UP, 72},     {GLUT_KEY_LEFT, 75},  {GLUT_KEY_RIGHT, 77},   {GLUT_KEY_DOWN, 80},
    {GLUT_KEY_HOME, 71},   {GLUT_KEY_END, 79},   {GLUT_KEY_PAGE_UP, 73}, {GLUT_KEY_PAGE_DOWN, 81},
    {GLUT_KEY_INSERT, 82}, {GLUT_KEY_DELETE, 83}};

}  // namespace

std::optional<Text> CharacterKeyBytes(unsigned char key) {
  // Byte 127 comes in as a character key but is sent as the extended Delete code, the same bytes
  // as GLUT_KEY_DELETE.
  if (key == 127) return Extended(83);  // the Delete key
  if (key < 128) return Text(1, static_cast<char>(key));
  // A Latin-1 byte is also its Unicode code point, so it can go straight to the CP437 lookup.
  const std::optional<std::uint8_t> code = UnicodeToCp437(key);
  if (!code) return std::nullopt;
  return Text(1, static_cast<char>(*code));
}

std::optional<Text> SpecialKeyBytes(int key) {
  // F1 to F10 take consecutive scan codes from 59, so F3 gives 61.
  if (key >= GLUT_KEY_F1 && key <= GLUT_KEY_F10) return Extended(59 + key - GLUT_KEY_F1);
  for (const auto& [glutKey, scanCode] : kSpecialKeys)
    if (key == glutKey) return Extended(scanCode);
  return std::nullopt;
}

}  // namespace zarv
