// What the saves of single data files (Record.cpp) and of sets of files saved as one
// (DataFileSet.cpp, with the set's files, record, lock and start: SetFiles.cpp, SetRecord.cpp,
// SetLock.cpp, SetStart.cpp) share: the temporaries of a save, and the hash of bytes. Not for use
// outside foundation/.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "foundation/Record.h"

class cDataFileSet;

namespace data_file_shared {

// The temporaries of a save: "<target>.~tvx" and eight hex digits.
extern const char kTempMark[];
constexpr size_t kTempDigits = 8;
// A copy of an old content that a set could not put back: "<target>.~old" and eight hex digits.
extern const char kOldMark[];

// A name of the save pattern: "<name>.~tvx" and eight hex digits, with a name before it.
bool IsTemporaryName(const char* name);
// Reserves a new name beside `target` (`mark` and eight hex digits; the file is created empty, so
// that two saves never share one); its path goes to `temp`.
bool ReserveTemporary(const std::string& target, std::string& temp, const char* mark = kTempMark);
// Renames `temp` over `target`, written through to the disk.
bool ReplaceTarget(const std::string& temp, const std::string& target);
bool Exists(const std::string& path);
// Removes what stands at `path` itself, never the file a link there leads to: Wine shows a link of
// the host as a plain file, and its DeleteFile removes the file the link leads to, wherever that
// is. A new empty temporary beside it is renamed over it first (a rename replaces the link, not
// what it leads to), and then removed. False when nothing was removed: a program holds the file
// open without letting it go, a folder stands there, or (on Windows) the file is read-only.
bool RemoveName(const std::string& path);
// Removes the temporaries of the save pattern beside `target` that no save holds open (each
// removal one report-log line); the number removed.
int RemoveTemporariesBeside(const std::string& target);

// FNV-1a of 64 bits, continued from `h` over `n` bytes (kHashStart to begin).
constexpr uint64_t kHashStart = 14695981039346656037ull;
uint64_t HashBytes(uint64_t h, const void* p, size_t n);

// Opens the temporary of one file of `set` (its place `member`); the temporary's path goes to
// `temp`. Null when it cannot be created.
FILE* OpenSetSave(const char* path, cDataFileSet* set, size_t member, std::string& temp);
// A file of the set still open when the set commits or ends is refused: its close removes its
// temporary and replaces nothing.
void DetachSetFiles(const cDataFileSet* set);

}  // namespace data_file_shared
