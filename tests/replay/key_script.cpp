/*
 * Turns a key script into front-end calls line by line, and returns an error naming the first line
 * it cannot read. Plain characters gather into a pending run. Each angle-bracket token first sends
 * that run with Type, then sends its own key, scan code or pause, so the keys keep their script
 * order. The run left at the line's end, Enter included, is typed ahead whole when it fits the
 * buffer.
 */
#include "key_script.h"

#include <cctype>
#include <cstdlib>
#include <optional>
#include <sstream>

namespace {

constexpr int kScanF1 = 59;
constexpr std::size_t kBufferedKeys = 15;

struct Token {
  // The kind picks the one field the caller reads: keys, scanCode or seconds.
  enum class Kind { Keys, Extended, Pass } kind = Kind::Keys;
  std::string keys;
  int scanCode = 0;
  double seconds = 0.0;
};

std::optional<Token> ParseToken(const std::string& name) {
  if (name == "F1") return Token{Token::Kind::Extended, {}, kScanF1, 0.0};
  if (name == "TAB") return Token{Token::Kind::Keys, "\t", 0, 0.0};
  if (name == "ESC") return Token{Token::Kind::Keys, "\x1b", 0, 0.0};
  if (name == "BS") return Token{Token::Kind::Keys, "\b", 0, 0.0};
  if (name == "ENTER") return Token{Token::Kind::Keys, "\r", 0, 0.0};
  if (name.size() == 6 && name.starts_with("CTRL-") && std::isupper(name[5])) {
    // Maps the capital letter to its control code: <CTRL-N> gives 'N' - 'A' + 1 = 14.
    return Token{Token::Kind::Keys, std::string(1, static_cast<char>(name[5] - 'A' + 1)), 0, 0.0};
  }
  if (name.starts_with("PASS ")) {
    char* end = nullptr;
    const double seconds = std::strtod(name.c_str() + 5, &end);
    // The number must use every remaining character and must not be negative: "PASS 2.5" is
    // accepted, while "PASS 2s" and "PASS -1" are rejected.
    if (end != name.c_str() + 5 && *end == '\0' && seconds >= 0.0) {
      return Token{Token::Kind::Pass, {}, 0, seconds};
    }
  }
  return std::nullopt;
}

}  // namespace

std::string LoadKeyScript(std::string_view script, zarv::HeadlessFrontEnd& fe) {
  std::istringstream in{std::string(script)};
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with("#")) continue;
    bool typed = false;
    std::string keys;
    std::size_t i = 0;
    while (i < line.size()) {
      if (line[i] == '<') {
        fe.Type(keys);
        keys.clear();
        const std::size_t close = line.find('>', i);
        const auto token = close == std::string::npos
                               ? std::nullopt
                               : ParseToken(line.substr(i + 1, close - i - 1));
        if (!token) return "line " + std::to_string(number) + ": unknown key token";
        switch (token->kind) {
          case Token::Kind::Keys:
            fe.Type(token->keys);
            break;
          case Token::Kind::Extended:
            fe.Key(token->scanCode);
            break;
          case Token::Kind::Pass:
            fe.Pass(token->seconds);
            break;
        }
        i = close + 1;
      } else {
        keys += line[i];
        typed = true;
        ++i;
      }
    }
    // Only a line with a plain character, or an empty line, ends in Enter; comment lines never
    // reach this point.
    if (typed || line.empty()) keys += '\r';
    // A line that fits the keyboard buffer arrives at one key wait, so a
    // replay shows one screen for it, not one for every echoed key.
    if (keys.empty()) {
      continue;
    } else if (keys.size() <= kBufferedKeys) {
      fe.TypeAhead(keys);
    } else {
      fe.Type(keys);
    }
  }
  return {};
}
