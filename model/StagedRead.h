// Reading a whole top-level record as one step: the content is read into a copy of the record,
// which replaces the record only when the file was whole (bytes after the content are damage as
// well). A damaged file leaves the record as it was, and parts that the file does not hold start
// from the record's current content.
#pragma once

#include <cstdio>
#include <utility>

#include "foundation/Record.h"

template <class T>
void ReadStaged(T& record, FILE* f, void (T::*readContent)(FILE*)) {
  T staged(record);
  (staged.*readContent)(f);
  if (!DataFileFailed(f) && DataFileBytesLeft(f) != 0) MarkDataFileDamaged(f, "bytes after the content");
  if (!DataFileFailed(f)) record = std::move(staged);
}
