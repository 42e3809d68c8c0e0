// Element operations of the editor's vectors by index. Insertion and removal never fail on a
// bad index: a position past the end appends, or makes the removal report 0.
// (model/ListInsert.h holds the insertion into lists of a fixed length, another
// operation.)
#pragma once

#include <vector>

// Inserts a copy of the value before element `index`; an index at or past the end, or a
// negative one, appends.
template <class T>
void InsertAt(std::vector<T>& v, int index, const T& value) {
  const auto at = static_cast<unsigned int>(index);
  if (at < v.size())
    v.insert(v.begin() + at, value);
  else
    v.push_back(value);
}

// 1 when element `index` was erased; 0, nothing changed, when the index is not below the size.
template <class T>
int EraseAt(std::vector<T>& v, int index) {
  const auto at = static_cast<unsigned int>(index);
  if (at >= v.size()) return 0;
  v.erase(v.begin() + at);
  return 1;
}

// Erases `count` elements from `index`, one at a time: 0 when the range ran past the end (what
// was erased so far stays erased), else 1. A count of 0 or less returns 1.
template <class T>
int EraseRangeAt(std::vector<T>& v, int index, int count) {
  for (int i = 0; i < count; ++i)
    if (!EraseAt(v, index)) return 0;
  return 1;
}

// The position of element n (the first for n <= 0); n may be the size, never more.
template <class T>
typename std::vector<T>::iterator AdvanceIter(std::vector<T>& v, int n) {
  return n <= 0 ? v.begin() : v.begin() + n;
}

// Deletes the object (a window or dialog) and clears the pointer; nothing for null.
template <class T>
void SafeDelete(T*& object) {
  if (!object) return;
  delete object;
  object = nullptr;
}
