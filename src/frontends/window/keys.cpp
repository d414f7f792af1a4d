#include "frontends/window/keys.h"

#include <GL/freeglut.h>

#include "frontends/common/cp437.h"

namespace zarv {

namespace {

Text Extended(int scanCode) { return Text{'\0', static_cast<char>(scanCode)}; }

}  // namespace

std::optional<Text> CharacterKeyBytes(unsigned char key) {
  if (key == 127) return Extended(83);  // the Delete key
  if (key < 128) return Text(1, static_cast<char>(key));
  const std::optional<std::uint8_t> code = UnicodeToCp437(key);
  if (!code) return std::nullopt;
  return Text(1, static_cast<char>(*code));
}

std::optional<Text> SpecialKeyBytes(int key) {
  if (key >= GLUT_KEY_F1 && key <= GLUT_KEY_F10) return Extended(59 + key - GLUT_KEY_F1);
  switch (key) {
    case GLUT_KEY_UP:
      return Extended(72);
    case GLUT_KEY_LEFT:
      return Extended(75);
    case GLUT_KEY_RIGHT:
      return Extended(77);
    case GLUT_KEY_DOWN:
      return Extended(80);
    case GLUT_KEY_HOME:
      return Extended(71);
    case GLUT_KEY_END:
      return Extended(79);
    case GLUT_KEY_PAGE_UP:
      return Extended(73);
    case GLUT_KEY_PAGE_DOWN:
      return Extended(81);
    case GLUT_KEY_INSERT:
      return Extended(82);
    case GLUT_KEY_DELETE:
      return Extended(83);
    default:
      return std::nullopt;
  }
}

}  // namespace zarv
