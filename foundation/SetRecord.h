// The record of a set's save (its layout in foundation/DataFileSet.h), which the save and the start
// of a set share: the record's files, its reading from its bytes, its writing into its place
// (written whole and flushed beside it, then renamed in), and what stands in its place for a save
// to carry. Not for use outside foundation/.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/SetFiles.h"

namespace data_file_set {

// One file of a set as its record names it.
struct SetRecordFile {
  std::string target;
  std::string temp;
  std::string copy;      // the copy of the old content; empty when the target did not exist
  FileIdentity tempId;   // the temporary the save wrote
  FileIdentity copyId;   // the copy the save wrote (0 and 0 without one)
  Content next;          // the new content (the temporary's)
  Content old;           // the old content (the copy's)
};

// What a save found in its record's place and carries in its own record.
enum class KeptRecord : uint32_t {
  None = 0,     // nothing was there
  AsItWas = 1,  // bytes put back as they were (a record refused as damaged or of the earlier
                // layout, or one that does not hold its own file's identity)
  Own = 2       // a record of this layout that was the file it stood in: put back with the
                // identity of the file it goes into
};

struct SetRecord {
  FileIdentity self;  // the file the record was written into
  std::vector<SetRecordFile> files;
  KeptRecord kept = KeptRecord::None;
  std::vector<uint8_t> keptBytes;
};

// Why a record's bytes were not taken.
enum class RecordFault { None, Damaged, EarlierLayout };

// A set's record from its bytes: None when they are a whole record of the layout.
RecordFault ParseSetRecord(const std::vector<uint8_t>& bytes, SetRecord& record);

// Whether an empty file at the name of a set's record is nothing there: what a removal of a record
// cut short left (RemoveName), which no save writes and no later start needs. That holds only
// while no temporary of a save (but the caller's own, `own`) stands beside the targets: beside
// them it may be what a crash left of a record whose bytes never reached the disk, and the
// temporaries may be all that can still mend the set.
bool EmptyRecordIsNothing(const std::vector<std::string>& targets, const std::vector<std::string>& own = {});

bool WriteSetRecord(const std::string& path, SetRecord& record, bool ownRecordThere);

// Puts the record a save carries back in its place (over the save's own record, or the record
// that carried it, which a start found to be its own file).
bool PutBackKeptRecord(const std::string& path, const SetRecord& carrier);

// What stands in a record's place as a save finds it.
enum class InPlace {
  Nothing,  // nothing is there
  Carried,  // a record (or what is left of one) that the save carries inside its own
  Stuck     // what no save carries and no start removes: for the user to take away
};

// What stands in a record's place, for a save to carry inside its own record. Carried: a file
// that can be a record of a set (its bytes start with the tag of this layout or of the earlier
// one), no larger than a save carries, and, when it is read-only, one that holds its own file's
// identity (a record a save wrote: `ownRecord`, whose read-only attribute the save may clear); a
// record of this layout that holds its own file's identity is carried as Own, anything else as
// its bytes. Stuck, with nothing of it read past its first bytes: a folder, a link Windows shows,
// a larger file, a read-only one of another file, and any other file (under Wine a link of the
// host shows as a plain file, and the file it leads to may be anyone's). An empty file is Nothing
// when `emptyIsNothing` (EmptyRecordIsNothing), else it is carried as it is (no bytes).
InPlace TakeKeptRecord(const std::string& path, SetRecord& record, bool& ownRecord, bool emptyIsNothing);

}  // namespace data_file_set
