// Reading a file whole into memory, bounded by a size the caller names: the data files, a set's
// record and the contents a start compares, MIDI files and bitmaps are all read here.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

// The most any whole read takes: what one read call of the system can hand over.
constexpr uint64_t kMostWholeFileBytes = 0x7FFFFFFE;

// The whole content of the file at `path`. False when it cannot be opened or read, or when it is
// larger than `most` bytes (it is not read then: its size is asked before a byte is read).
bool ReadWholeFile(const char* path, std::vector<uint8_t>& bytes, uint64_t most = kMostWholeFileBytes);
// The same for a file just opened with fopen (nothing read from it yet).
bool ReadWholeFile(FILE* file, std::vector<uint8_t>& bytes, uint64_t most = kMostWholeFileBytes);
