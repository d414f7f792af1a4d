// The headless front end: a scripted player and a virtual clock.
#include "console/headless.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace zarv {

HeadlessFrontEnd& HeadlessFrontEnd::Type(const Text& keys) {
  // Each byte becomes its own script item, so Wait hands out one byte per key wait with an empty
  // buffer.
  for (const char c : keys) script_.push_back(Item{Item::Kind::Keys, {Text(1, c)}, 0.0});
  return *this;
}

HeadlessFrontEnd& HeadlessFrontEnd::TypeAhead(const Text& keys) {
  // One item for all bytes: Wait queues them together, and Pump takes only what the key buffer has
  // room for, leaving the rest pending.
  Item item{Item::Kind::Keys, {}, 0.0};
  for (const char c : keys) item.keys.emplace_back(1, c);
  script_.push_back(std::move(item));
  return *this;
}

HeadlessFrontEnd& HeadlessFrontEnd::Key(int scanCode) {
  // Byte 0 then the scan code; kScanF1 (59) reaches AcceptKey as key event 1.
  script_.push_back(Item{Item::Kind::Keys, {Text{'\0', static_cast<char>(scanCode)}}, 0.0});
  return *this;
}

HeadlessFrontEnd& HeadlessFrontEnd::Pass(double seconds) {
  script_.push_back(Item{Item::Kind::Pass, {}, seconds});
  return *this;
}

HeadlessFrontEnd& HeadlessFrontEnd::Close() {
  script_.push_back(Item{Item::Kind::Close, {}, 0.0});
  return *this;
}

HeadlessFrontEnd& HeadlessFrontEnd::Answer(bool yes) {
  answers_.push_back(yes);
  return *this;
}

// Resetting elapsed_ makes Now() count from the new start.
void HeadlessFrontEnd::SetTime(double secondsOfDay, int year, int month, int day) {
  start_ = LocalTime{year, month, day, secondsOfDay};
  elapsed_ = 0.0;
}

LocalTime HeadlessFrontEnd::Now() {
  using namespace std::chrono;
  // Example: start 86000 s plus 1000 elapsed gives total 87000, so days 1, the next date, and 600
  // seconds of day.
  const double total = start_.secondsOfDay + elapsed_;
  const double days = std::floor(total / 86400.0);
  const sys_days start{year{start_.year} / month{static_cast<unsigned>(start_.month)} /
                       day{static_cast<unsigned>(start_.day)}};
  const year_month_day date{start + std::chrono::days{static_cast<int>(days)}};
  return LocalTime{static_cast<int>(date.year()), static_cast<int>(unsigned{date.month()}),
                   static_cast<int>(unsigned{date.day()}), total - days * 86400.0};
}

std::optional<Input> HeadlessFrontEnd::NextInput() {
  if (pending_.empty()) return std::nullopt;
  Input input = pending_.front();
  // The stop stays at the front, so every later call returns it again.
  if (input.kind != Input::Kind::Stop) pending_.pop_front();  // a closed window stays closed
  return input;
}

// Scans the whole queue, since a stop may stand behind keys the full buffer cannot take.
bool HeadlessFrontEnd::StopRequested() {
  return std::any_of(pending_.begin(), pending_.end(),
                     [](const Input& input) { return input.kind == Input::Kind::Stop; });
}

void HeadlessFrontEnd::Advance(double seconds) {
  if (seconds > 0.0) elapsed_ += seconds;
}

void HeadlessFrontEnd::Wait(double seconds, bool keyWanted) {
  // Even an infinite wait moves the clock by at most one step.
  const double step = std::min(seconds, step_);
  if (script_.empty()) {
    // A key wanted with no script left closes the window, ending the run.
    if (keyWanted) {
      pending_.push_back(Input{Input::Kind::Stop, {}});
    } else {
      Advance(step);
    }
    return;
  }
  Item& item = script_.front();
  switch (item.kind) {
    case Item::Kind::Close:
      pending_.push_back(Input{Input::Kind::Stop, {}});
      script_.pop_front();
      break;
    case Item::Kind::Keys:
      // Keys arrive only at a key wait; other waits just let time pass so ticks fall due.
      if (keyWanted) {
        for (Text& key : item.keys) pending_.push_back(Input{Input::Kind::Key, std::move(key)});
        script_.pop_front();
      } else {
        Advance(step);
      }
      break;
    case Item::Kind::Pass: {
      const double d = std::min(step, item.seconds);
      Advance(d);
      item.seconds -= d;
      // Example: Pass(25) at 1/18.2 s steps takes about 455 waits; the tolerance absorbs
      // floating-point remainders.
      if (item.seconds <= 1e-9) script_.pop_front();
      break;
    }
  }
}

bool HeadlessFrontEnd::AskToContinue(int code, const Text& message, const Text& step) {
  errors_.push_back(ErrorBox{code, message, step});
  // With no answers left, every box is answered Yes.
  if (answers_.empty()) return true;
  const bool yes = answers_.front();
  answers_.pop_front();
  return yes;
}

std::vector<std::string> HeadlessFrontEnd::Lines() const {
  std::vector<std::string> lines;
  for (int row = 1; row <= kRows; ++row) lines.push_back(ScreenLine(screen_, row));
  return lines;
}

std::string HeadlessFrontEnd::Row(int row) const { return ScreenLine(screen_, row); }

std::string ScreenLine(const Screen& screen, int row) {
  std::string line;
  for (int column = 1; column <= kColumns; ++column) {
    const std::uint8_t glyph = screen.At(row, column).glyph;
    line.push_back(glyph == 0 ? ' ' : static_cast<char>(glyph));
  }
  return line;
}

}  // namespace zarv
