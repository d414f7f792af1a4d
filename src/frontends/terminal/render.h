// The text screen as what a terminal must be sent to show it.
#pragma once

#include <string>

#include "console/screen.h"

namespace zarv {

// The escape sequences and UTF-8 text that turn a terminal showing `shown`
// (or anything, when it is null) into one showing `next`: only changed cells
// are written, then the cursor is placed and shown or hidden. Colours are SGR
// 30-37/90-97 on 40-47; blinking text adds SGR 5.
std::string RenderTerminal(const Screen* shown, const Screen& next);

// UTF-8 bytes of a character.
void AppendUtf8(std::string& out, char32_t character);

}  // namespace zarv
