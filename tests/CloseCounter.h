// Counts the close requests of bad indices while it lives (the program's close sink is put back
// afterwards): tests of damaged files make sure that no file asks the program to close.
#pragma once

#include "foundation/CheckedAt.h"

class cCloseCounter {
 public:
  cCloseCounter() : m_Previous(SetBadIndexCloseSink([](BadIndexClose) { ++s_nCloses; })) { s_nCloses = 0; }
  ~cCloseCounter() { SetBadIndexCloseSink(m_Previous); }
  cCloseCounter(const cCloseCounter&) = delete;
  cCloseCounter& operator=(const cCloseCounter&) = delete;
  int Closes() const { return s_nCloses; }

 private:
  static inline int s_nCloses = 0;
  BadIndexCloseSink m_Previous;
};
