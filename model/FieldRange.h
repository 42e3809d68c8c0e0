// The ranges of the record fields that index a table or scale a size: the values the editor's
// pages and dialogs write. A damaged or hand-made file can hold any value of a field's width; a
// record's Validate (at the end of every read and the start of every write) brings each such
// value into its range, so that neither program meets a value it has no table entry or size for.
// A value that decides what a record is, or which variable it reads or writes, has no value in
// range that keeps its meaning: the record's Read refuses the file for it instead
// (CheckDataFileRange), and the stage loaders show their one box.
#pragma once

#include <cstdint>
#include <string>

// Counts a value brought into range on this thread (for the tally of the file being read).
void NoteBroughtIntoRange(const char* field, int64_t value, int64_t low, int64_t high);
// True while a cScopedValuesAsRead lives on this thread.
bool KeepsValuesAsRead();

// Brings `value` into low..high, to its nearest end; true when it had to.
template <class T>
bool KeepInRange(T& value, int64_t low, int64_t high, const char* field) {
  const int64_t v = static_cast<int64_t>(value);
  if ((v >= low && v <= high) || KeepsValuesAsRead()) return false;
  NoteBroughtIntoRange(field, v, low, high);
  value = static_cast<T>(v < low ? low : high);
  return true;
}

// The same with `fallback` in place of a value outside low..high (a choice whose nearest end
// would mean something the file did not say).
template <class T>
bool KeepInRangeOr(T& value, int64_t low, int64_t high, T fallback, const char* field) {
  const int64_t v = static_cast<int64_t>(value);
  if ((v >= low && v <= high) || KeepsValuesAsRead()) return false;
  NoteBroughtIntoRange(field, v, low, high);
  value = fallback;
  return true;
}

// The values brought into range on this thread while the outermost tally lives (the read of one
// file). Tallies nest; an inner one reads the outermost one's count.
class cRangeTally {
 public:
  cRangeTally();
  ~cRangeTally();
  cRangeTally(const cRangeTally&) = delete;
  cRangeTally& operator=(const cRangeTally&) = delete;

  int Count() const;
  // The first value brought into range: "character faction 8 (0..7)"; empty when none was.
  std::string First() const;
  // One report-log line when a value was brought into range: "<what>: N values out of range
  // brought into range (first: ...)".
  void Report(const char* what) const;

 private:
  bool m_bOuter;
};

// Tests only: while it lives, the records of this thread keep every value of these fields as they
// hold it (the record layout's tests read and write a distinct value in every field). The shipped
// programs never install one.
class cScopedValuesAsRead {
 public:
  cScopedValuesAsRead();
  ~cScopedValuesAsRead();
  cScopedValuesAsRead(const cScopedValuesAsRead&) = delete;
  cScopedValuesAsRead& operator=(const cScopedValuesAsRead&) = delete;
};
