#include "foundation/FileState.h"

#include <windows.h>

#include <cstring>

#include "foundation/DataFileShared.h"
#include "foundation/ReportLog.h"

using namespace data_file_shared;

namespace {

// A damaged file put aside: "<target>.~bad" and eight hex digits.
const char kDamagedMark[] = ".~bad";

}  // namespace

int cFileState::Load(cRecord& record, const std::string& path) {
  const int loaded = record.Load(path);
  m_Outcome = loaded ? ReadOutcome::Read : LastReadOutcome();
  // A file "read" that was not read whole is damaged (the record layer says how).
  if (!loaded && m_Outcome == ReadOutcome::Read) m_Outcome = ReadOutcome::Damaged;
  m_strPath = path;
  switch (m_Outcome) {
    case ReadOutcome::Read:
    case ReadOutcome::Missing:
      m_bHolds = true;
      break;
    case ReadOutcome::Unreadable:
      m_bHolds = false;
      ReportLog("Data file %s could not be read: it is not saved over until it is read", path.c_str());
      break;
    case ReadOutcome::Damaged:
      m_bHolds = false;
      break;
  }
  return loaded;
}

bool cFileState::CopyDamaged(std::string& kept) {
  kept.clear();
  const DWORD attributes = GetFileAttributesA(m_strPath.c_str());
  // Nothing there any more, or what a save never replaces (its own failure says so).
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
    return true;
  if (ReserveTemporary(m_strPath, kept, kDamagedMark)) {
    if (CopyFileA(m_strPath.c_str(), kept.c_str(), FALSE)) return true;
    DeleteFileA(kept.c_str());
    kept.clear();
  }
  ReportLog("Damaged data file %s could not be kept aside: it is not saved over", m_strPath.c_str());
  return false;
}

int cFileState::Save(cRecord& record, const std::string& path) {
  std::string kept;  // the copy of a damaged file that the save replaces
  if (path == m_strPath) {
    if (Unread()) {
      NoteUnreadTarget(path);
      ReportLog("Write failed %s : it could not be read, and is not written over", path.c_str());
      return 0;
    }
    if (m_Outcome == ReadOutcome::Damaged && !CopyDamaged(kept)) {
      NoteUnreadTarget(path);
      return 0;
    }
  }
  if (!record.Save(path)) {
    // The damaged file is still in its place, whole: its copy goes, and the next save keeps it.
    if (!kept.empty()) {
      SetFileAttributesA(kept.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileA(kept.c_str());
    }
    return 0;
  }
  if (!kept.empty()) ReportLog("Damaged data file %s kept as %s", path.c_str(), kept.c_str());
  m_strPath = path;
  m_Outcome = ReadOutcome::Read;
  m_bHolds = true;
  return 1;
}

void cFileState::Reset() { *this = cFileState(); }

void TakeChangedFields(cRecord& into, cRecord& changed, cRecord& base) {
  into.RegisterFields(kRecordVersion);
  changed.RegisterFields(kRecordVersion);
  base.RegisterFields(kRecordVersion);
  const int fields = into.FieldCount();
  for (int i = 0; i < fields && i < changed.FieldCount() && i < base.FieldCount(); ++i) {
    const RECFIELD& now = changed.FieldAt(i);
    const size_t bytes = static_cast<size_t>(now.size) * now.count;
    if (std::memcmp(now.member, base.FieldAt(i).member, bytes) != 0) std::memcpy(into.FieldAt(i).member, now.member, bytes);
  }
  const int strings = into.StringCount();
  for (int i = 0; i < strings && i < changed.StringCount() && i < base.StringCount(); ++i) {
    const std::string& now = *changed.StringAt(i).member;
    if (now != *base.StringAt(i).member) *into.StringAt(i).member = now;
  }
  into.ReleaseFieldList();
  changed.ReleaseFieldList();
  base.ReleaseFieldList();
}
