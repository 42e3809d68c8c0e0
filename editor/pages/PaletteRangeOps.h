// The range operations of the data move dialog over one palette list: entries from ... to moved
// in front of another entry, copied in front of it, or deleted. Entry 0 is never part of a
// range. No reference to palette entries is renumbered: a reference keeps its number and means
// whatever entry now holds it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

enum DataMoveOperation { kDataMove = 0, kDataCopyInsert = 1, kDataDelete = 2 };

// The range of a list of `count` entries: 1 ... count - 1; empty (0) when the list holds entry
// 0 alone.
inline int DataMoveMaxEntry(int count) { return count > 1 ? count - 1 : 0; }

// The current palette entry after a list changed to `size` entries: one not below the size
// (compared unsigned, so that -1 for none counts as not below) becomes the last entry.
inline int PullBackEntry(int current, int size) {
  return static_cast<unsigned>(current) >= static_cast<unsigned>(size) ? size - 1 : current;
}

// Runs `operation` on `list`. A range that is empty, starts at entry 0 or reaches past the end
// changes nothing; a move onto itself (from <= target <= to + 1) changes nothing; a target at
// or past the end appends. 1 when the list changed.
template <class T>
int RunRangeOperation(std::vector<T>& list, int operation, int from, int to, int target) {
  const int count = static_cast<int>(list.size());
  const int n = to - from + 1;
  if (n <= 0 || from < 1 || to > count - 1) return 0;
  const auto at = [&list](int position) {
    return list.begin() + std::min<std::ptrdiff_t>(position, static_cast<std::ptrdiff_t>(list.size()));
  };
  if (operation == kDataDelete) {
    list.erase(at(from), at(from + n));
    return 1;
  }
  if (target < 1) return 0;
  std::vector<T> copies(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) copies[static_cast<size_t>(k)] = list[static_cast<size_t>(from + k)];
  if (operation == kDataCopyInsert) {
    for (int k = 0; k < n; ++k) list.insert(at(target + k), copies[static_cast<size_t>(k)]);
    return 1;
  }
  if (operation != kDataMove || (from <= target && target <= to + 1)) return 0;
  list.erase(at(from), at(from + n));
  const int base = target < from ? target : target - n;
  for (int k = 0; k < n; ++k) list.insert(at(base + k), copies[static_cast<size_t>(k)]);
  return 1;
}
