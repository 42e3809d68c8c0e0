// Label tables: program-wide arrays of strings that name the values of a field. Each ends with
// an empty string (the terminator is not a choice); a stored value is the position of its label.
#pragma once

#include <type_traits>

// Signed 8-bit record fields are kept in char (the registration takes char).
static_assert(std::is_signed<char>::value, "the records keep signed 8-bit fields in char");

// Number of labels of a table (the entries before its empty terminator).
inline int CountLabels(const char* const* table) {
  int n = 0;
  while (table[n][0] != '\0') ++n;
  return n;
}

// True when `index` (taken unsigned) is a position of `list`.
template <class List>
bool IsListIndex(const List& list, int index) {
  return index >= 0 && static_cast<size_t>(index) < list.size();
}
