#include "frontends/terminal/keys.h"

#include <algorithm>
#include <cstdlib>

#include "frontends/common/cp437.h"

namespace zarv {

namespace {

constexpr char kEsc = 27;

Text Extended(int scanCode) { return Text{'\0', static_cast<char>(scanCode)}; }

// Scan codes of "ESC [ n ~".
std::optional<Text> TildeKey(int number) {
  switch (number) {
    case 1:
    case 7:
      return Extended(71);  // Home
    case 2:
      return Extended(82);  // Insert
    case 3:
      return Extended(83);  // Delete
    case 4:
    case 8:
      return Extended(79);  // End
    case 5:
      return Extended(73);  // Page Up
    case 6:
      return Extended(81);  // Page Down
    default:
      break;
  }
  if (number >= 11 && number <= 15) return Extended(59 + number - 11);  // F1..F5
  if (number >= 17 && number <= 21) return Extended(64 + number - 17);  // F6..F10
  return std::nullopt;
}

// Scan codes of the final letter of "ESC [ A", "ESC O P" and the like.
std::optional<Text> LetterKey(char letter) {
  switch (letter) {
    case 'A':
      return Extended(72);
    case 'B':
      return Extended(80);
    case 'C':
      return Extended(77);
    case 'D':
      return Extended(75);
    case 'H':
      return Extended(71);
    case 'F':
      return Extended(79);
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return Extended(59 + letter - 'P');
    default:
      return std::nullopt;
  }
}

// A key's escape sequence at the start of `bytes`: its length, 0 while it is
// unfinished, and its key, if it is one the PC keyboard has.
struct Escape {
  std::size_t length = 0;
  std::optional<Text> key;
};

Escape ReadEscape(std::string_view bytes) {
  const std::size_t size = bytes.size();
  if (size < 2) return {};
  if (bytes[1] == 'O') {
    if (size < 3) return {};
    return {3, LetterKey(bytes[2])};
  }
  if (bytes[1] == '[') {
    // The Linux console's F1..F5: ESC [ [ A..E.
    if (size > 2 && bytes[2] == '[') {
      if (size < 4) return {};
      const char letter = bytes[3];
      if (letter >= 'A' && letter <= 'E') return {4, Extended(59 + letter - 'A')};
      return {4, std::nullopt};
    }
    // Parameters and intermediates, then a final byte from '@' to '~'.
    std::size_t end = 2;
    while (end < size && (bytes[end] < 0x40 || bytes[end] > 0x7E)) ++end;
    if (end >= size) return {};
    const char final = bytes[end];
    if (final == '~') {
      return {end + 1, TildeKey(std::atoi(std::string(bytes.substr(2, end - 2)).c_str()))};
    }
    return {end + 1, LetterKey(final)};  // modifiers ("1;5") are ignored
  }
  // Esc then another key (Alt held, or typed fast): both keys.
  return {1, Text(1, kEsc)};
}

// Bytes of a UTF-8 sequence by its lead byte; 0 for a byte that cannot lead.
std::size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 0;
  if (lead >= 0xC0) return 2;
  return 0;
}

}  // namespace

void KeyDecoder::Feed(std::string_view bytes, double now) {
  if (bytes.empty()) return;
  const std::size_t before = pending_.size();
  pending_.append(bytes);
  Decode(false);
  // What is left unfinished is the newest part unless it all waited before.
  if (before == 0 || pending_.size() < before + bytes.size()) pendingSince_ = now;
}

std::optional<Text> KeyDecoder::Next(double now) {
  if (const std::optional<double> deadline = Deadline(); deadline && now >= *deadline) {
    Decode(true);
  }
  if (keys_.empty()) return std::nullopt;
  Text key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

std::optional<double> KeyDecoder::Deadline() const {
  // Decoding stops at the first unfinished key, so that key leads pending_.
  if (pending_.empty() || pending_[0] != kEsc) return std::nullopt;
  return pendingSince_ + kEscTimeout;
}

void KeyDecoder::Clear() {
  pending_.clear();
  keys_.clear();
}

void KeyDecoder::Decode(bool expired) {
  std::size_t at = 0;
  const std::size_t size = pending_.size();
  while (at < size) {
    const auto byte = static_cast<unsigned char>(pending_[at]);
    if (byte == kEsc) {
      Escape escape = ReadEscape(std::string_view(pending_).substr(at));
      if (escape.length == 0) {
        if (!expired) break;
        escape = {1, Text(1, kEsc)};  // taken as it stands: the Esc key, then what follows
      }
      if (escape.key) keys_.push_back(*escape.key);
      at += escape.length;
      continue;
    }
    if (byte >= 0x80) {
      const std::size_t length = Utf8Length(byte);
      if (length == 0) {
        ++at;  // a stray continuation byte
        continue;
      }
      // A byte that cannot continue the character ends it unfinished: the
      // lead is dropped. Otherwise the rest may still be on its way.
      const std::size_t present = std::min(size, at + length);
      bool continues = true;
      for (std::size_t i = at + 1; i < present; ++i)
        continues = continues && (static_cast<unsigned char>(pending_[i]) & 0xC0) == 0x80;
      if (!continues) {
        ++at;
        continue;
      }
      if (present < at + length) break;
      char32_t character = byte & (0x7F >> length);
      for (std::size_t i = 1; i < length; ++i)
        character = (character << 6) | (static_cast<unsigned char>(pending_[at + i]) & 0x3F);
      if (auto code = UnicodeToCp437(character)) keys_.push_back(Text(1, static_cast<char>(*code)));
      at += length;
      continue;
    }
    keys_.push_back(Text(1, byte == 127 ? '\b' : static_cast<char>(byte)));
    ++at;
  }
  pending_.erase(0, at);
}

}  // namespace zarv
