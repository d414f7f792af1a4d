// Game tables: fixed index ranges from 0, indexed by floats.
//
// An index is the float rounded to the nearest whole number, an exact half to
// the even neighbour. An index outside the range raises run-time error 9; the
// access then goes to the first element for a read, and a store does not take
// place (it lands in a scratch copy that nobody reads).
#pragma once

#include <array>
#include <cmath>

#include "console/console.h"

namespace zarv {

namespace table_detail {
// The rounded index, or -1 when `index` lies outside 0..last (NaN included).
inline int CheckIndex(float index, int last) {
  const float rounded = std::nearbyint(index);  // ties to even in the default mode
  if (!(rounded >= 0.0f && rounded <= static_cast<float>(last))) {
    RaiseError(9, "CheckIndex");
    return -1;
  }
  return static_cast<int>(rounded);
}
}  // namespace table_detail

// Elements 0..Last.
template <typename T, int Last>
class Table {
 public:
  // Not constexpr: a compiler would otherwise try to evaluate the game
  // state's many tables of texts as one constant (clang 14 crashes on it).
  Table() {}
  // The last index, for loops over the whole table.
  static constexpr float LastIndex() { return static_cast<float>(Last); }
  T& operator()(float x) {
    const int i = table_detail::CheckIndex(x, Last);
    if (i < 0) return Stray();
    return cells_[static_cast<std::size_t>(i)];
  }
  const T& operator()(float x) const {
    const int i = table_detail::CheckIndex(x, Last);
    return cells_[static_cast<std::size_t>(i < 0 ? 0 : i)];
  }
  void Clear() { cells_.fill(T{}); }

 private:
  T& Stray() {
    stray_ = cells_[0];
    return stray_;
  }
  std::array<T, Last + 1> cells_{};
  T stray_{};
};

// Elements 0..LastX x 0..LastY, indexed x first.
template <typename T, int LastX, int LastY>
class Table2 {
 public:
  Table2() {}  // not constexpr, as Table
  T& operator()(float x, float y) {
    const int i = table_detail::CheckIndex(x, LastX);
    const int j = table_detail::CheckIndex(y, LastY);
    if (i < 0 || j < 0) return Stray();
    return cells_[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
  }
  const T& operator()(float x, float y) const {
    const int i = table_detail::CheckIndex(x, LastX);
    const int j = table_detail::CheckIndex(y, LastY);
    if (i < 0 || j < 0) return cells_[0][0];
    return cells_[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
  }
  void Clear() {
    for (auto& column : cells_) column.fill(T{});
  }

 private:
  T& Stray() {
    stray_ = cells_[0][0];
    return stray_;
  }
  std::array<std::array<T, LastY + 1>, LastX + 1> cells_{};
  T stray_{};
};

}  // namespace zarv

using zarv::Table;
using zarv::Table2;
