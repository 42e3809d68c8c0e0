// Record files of the editor: a record loaded from the newest version-numbered file of a base
// path, and files that hold one list of records (u32 count, then the records).
#pragma once

#include <string>
#include <vector>

#include "foundation/Record.h"

// Finds "<base>_999" down to "<base>_000" (base: basePath with its extension replaced by `stem`)
// and loads the first that exists into the record. 0, the record untouched, when there is none;
// 0 as well when that file cannot be read whole.
int LoadNewest(cRecord& record, const char* basePath, const char* stem);
int LoadNewest(cRecord& record, const std::string& basePath, const char* stem);

// Reads a list file: version word, u32 count, the records. 1 when the whole file was read; 0,
// the list untouched, when it cannot be opened or is damaged.
template <class T>
int LoadListFile(std::vector<T>& list, const char* path) {
  FILE* f = OpenDataFileRead(path);
  if (!f) return 0;
  std::vector<T> items;
  ReadRecords(f, items);
  if (!CloseDataFile(f)) return 0;
  list.swap(items);
  return 1;
}

// Writes a list file (version word 677, u32 count, every record). 1 when the file was written
// whole and replaced the old one; 0, the old file untouched, otherwise.
template <class T>
int SaveRecordsFile(std::vector<T>& list, const char* path) {
  FILE* f = OpenDataFileWrite(path);
  if (!f) return 0;
  WriteRecords(f, list);
  return CloseDataFile(f);
}
