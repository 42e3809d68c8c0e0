// What the save, the start and the lock of a set of files saved as one (foundation/DataFileSet.h)
// tell of the files at the set's names: which file a name leads to (its identity), the size and
// hash of a content, what stands at a path, whether a file can be moved or replaced now, and the
// temporaries of the save pattern beside a target. Not for use outside foundation/.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace data_file_set {

// Which file of the disk a name leads to: the volume's serial number and the file's index on it.
struct FileIdentity {
  uint32_t volume = 0;
  uint64_t index = 0;
  bool operator==(const FileIdentity& other) const { return volume == other.volume && index == other.index; }
  bool operator!=(const FileIdentity& other) const { return !(*this == other); }
};

bool IdentityOfHandle(HANDLE h, FileIdentity& identity);

// The identity of the file a name leads to (through a link, the file the link leads to: the one a
// read or a rename of the name would reach).
bool IdentityOf(const std::string& path, FileIdentity& identity);

// Writes into a file (replacing what it holds) the bytes `make` gives for that file's identity,
// and flushes them to the disk; the identity goes to `identity`.
bool WriteFlushed(const std::string& path, const std::function<std::vector<uint8_t>(const FileIdentity&)>& make,
                  FileIdentity* identity = nullptr);

// The size and hash of a file's bytes, by which a start tells the contents of a set's files apart.
struct Content {
  uint64_t size = 0;
  uint64_t hash = 0;
  bool operator==(const Content& other) const { return size == other.size && hash == other.hash; }
};

Content ContentOfBytes(const std::vector<uint8_t>& bytes);

// Whether nothing stands at a name of a set (its record, a target), or an empty file: what a
// removal cut short between its two steps leaves there (RemoveName: an empty file renamed over
// the name, then removed). No save writes an empty record or an empty file of a set.
bool NothingAt(const std::string& path);

// The kind of a path that a record names or that stands in a record's place.
enum class PathKind {
  Missing,  // nothing there
  Plain,    // a regular file of the disk
  Other     // a folder, a link, a device or anything else that is not a regular file
};

PathKind KindOf(const std::string& path);

// Whether a file that is there could be renamed away now (the temporary or copy a replace moves
// in): it is not read-only and no program holds it open without letting it be removed. True when
// nothing is there.
bool CanBeMoved(const std::string& path);

// Whether a target that is there could be replaced now (a rename over it): it can be moved, and no
// other program holds it open at all. The system refuses a rename over a file open elsewhere even
// when its holder shares delete, so the target is opened sharing nothing. True when nothing is there.
bool CanBeReplaced(const std::string& path);

// Whether `path` is a temporary of the save pattern beside `target`.
bool IsTemporaryOf(const std::string& path, const std::string& target);

// The temporaries of the save pattern beside `target` (paths).
void AddTemporariesBeside(const std::string& target, std::vector<std::string>& paths);

}  // namespace data_file_set
