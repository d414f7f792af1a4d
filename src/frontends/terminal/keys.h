// Turns what a terminal sends into the bytes PollKey returns. The time comes
// from the caller, so a lone Esc is told from the start of a sequence without
// a clock of its own.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"

namespace zarv {

class KeyDecoder {
 public:
  // An Esc with nothing after it for this long is the Esc key. A terminal
  // sends a key's sequence in one write, but over a slow link it can arrive
  // cut in two, the second part a retransmission later (at least 200 ms on
  // Linux, plus the round trip); half a second covers that and still answers
  // a lone Esc without a noticeable delay.
  static constexpr double kEscTimeout = 0.5;

  // Takes bytes read from the terminal at time `now` (seconds).
  void Feed(std::string_view bytes, double now);
  // The next decoded key, if one is complete at time `now`.
  std::optional<Text> Next(double now);
  // When an unfinished Esc sequence will be taken as it stands, if one waits.
  // A UTF-8 character cut between reads has no deadline: it waits for the
  // rest however long that takes.
  std::optional<double> Deadline() const;
  // Forgets what is pending and what was decoded.
  void Clear();
  // Forgets only an unfinished key, whose rest will not come.
  void DropUnfinished() { pending_.clear(); }
  // Keys decoded and not taken yet.
  std::size_t Ready() const { return keys_.size(); }

 private:
  // Decodes what `pending_` holds; `expired` takes an unfinished sequence as is.
  void Decode(bool expired);

  std::string pending_;
  double pendingSince_ = 0;
  std::deque<Text> keys_;
};

}  // namespace zarv
