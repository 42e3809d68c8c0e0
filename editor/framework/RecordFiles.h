// Record files of the editor that hold one list of records (u32 count, then the records). A
// record loaded from the newest version-numbered file of a base path: cRecord::LoadNewest.
#pragma once

#include <vector>

#include "foundation/Record.h"

// Reads a list file: version word, u32 count, the records. 1 when the whole file was read; 0,
// the list untouched, when it cannot be opened or is damaged.
template <class T>
int LoadListFile(std::vector<T>& list, const char* path) {
  cDataFile file(OpenDataFileRead(path));
  if (!file) return 0;
  std::vector<T> items;
  ReadRecords(file.Get(), items);
  if (!file.Close()) return 0;
  list.swap(items);
  return 1;
}

// Writes a list file (version word 677, u32 count, every record). 1 when the file was written
// whole and replaced the old one; 0, the old file untouched, otherwise (it cannot be created,
// or a write failed).
template <class T>
int SaveListFile(std::vector<T>& list, const char* path) {
  cDataFile file(OpenDataFileWrite(path));
  if (!file) return 0;
  WriteRecords(file.Get(), list);
  return file.Close();
}
