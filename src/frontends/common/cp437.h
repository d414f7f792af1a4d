// Code page 437 and Unicode: what the terminal writes and what keyboards send.
#pragma once

#include <cstdint>
#include <optional>

namespace zarv {

// The character that glyph `code` shows (0 shows as a blank).
char32_t Cp437ToUnicode(std::uint8_t code);
// The code page 437 byte of a printable character, when it has one.
std::optional<std::uint8_t> UnicodeToCp437(char32_t character);

}  // namespace zarv
