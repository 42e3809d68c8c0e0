// A data file with one field of one record holding a value no save writes: the file is written
// twice, as it is and with the field one step away (up, or down where up leaves its range, which
// the record's validation would undo); the first byte where the two differ is the field's first
// (little-endian), and there the value is put in the field's width.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace test {

// `write(step)`: the file's bytes with the field moved by `step` (0: as it is). `skip`: bytes
// between the first that differs and the field (a field found through the one before it). Empty
// when no step changes the file.
inline std::vector<uint8_t> BytesWithField(const std::function<std::vector<uint8_t>(int step)>& write, size_t width,
                                           int64_t value, size_t skip = 0) {
  std::vector<uint8_t> bytes = write(0);
  for (const int step : {1, -1}) {
    const std::vector<uint8_t> other = write(step);
    size_t at = 0;
    while (at < bytes.size() && at < other.size() && bytes[at] == other[at]) ++at;
    at += skip;
    if (at >= bytes.size() || at + width > bytes.size()) continue;
    for (size_t i = 0; i < width; ++i) bytes[at + i] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
    return bytes;
  }
  return {};
}

}  // namespace test
