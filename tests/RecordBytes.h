// The bytes a record writes into a data file of its own, as the programs write their files
// (the version word first): two records compare as their files would.
#pragma once

#include <cstdint>
#include <vector>

#include "TestSupport.h"
#include "foundation/Record.h"

namespace test {

// Through "record.bin" in the current folder; empty when it cannot be written.
template <class T>
std::vector<uint8_t> RecordBytes(const T& record) {
  T copy = record;
  FILE* f = OpenDataFileWrite("record.bin");
  if (!f) return {};
  copy.Write(f);
  if (!CloseDataFile(f)) return {};
  return ReadFileBytes("record.bin");
}

}  // namespace test
