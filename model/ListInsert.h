// Insertions into lists of a fixed length, as the upgrades of older files make them: the list is
// grown to its full length, the elements from the index move one place towards the end (the last
// one is lost) and the new element takes the index.
#pragma once

#include <vector>

#include "foundation/CheckedAt.h"

// From the last element down to i + 1 each element takes its predecessor's value: the last
// element's old value is lost and element i keeps its value.
template <class T>
void ShiftUp(std::vector<T>& v, int i) {
  for (int k = static_cast<int>(v.size()) - 1; k > i; --k) CheckedAt(v, k) = CheckedAt(v, k - 1);
}

// Grows (or cuts) the list to `count` new elements, shifts up from i and sets element i.
template <class T>
void InsertAt(std::vector<T>& v, int count, int i, const T& value) {
  v.resize(static_cast<size_t>(count));
  ShiftUp(v, i);
  CheckedAt(v, i) = value;
}
