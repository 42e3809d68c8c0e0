/*
 * Implements the database entries that name a media file, with field lists that depend on the file
 * version. Fields an older version lacked are not registered for it, which keeps the later fields
 * aligned with the stored data.
 */
#include "model/MediaRecords.h"

// Each label is the square of the size: size 2 is position 0, "×4", and size 10 is position 8,
// "×100".
const char* const GiantSizeNames[] = {"×4", "×9", "×16", "×25", "×36", "×49", "×64", "×81", "×100", ""};

cEdCharaExcBmp::cEdCharaExcBmp() {
  RegisterFields(kRecordVersion);
  SetDefault();
}

void cEdCharaExcBmp::SetDefault() {
  Clear();
  m_bGiant = 0;
  m_nGiantSize = 2;
}

void cEdCharaExcBmp::RegisterFields(int version) {
  ClearFieldList();
  RegString(&m_strName);
  if (version >= 152) RegInt(&m_bNameIsFile);
  RegString(&m_strFile);
  if (version >= 172) {
    RegInt(&m_bGiant);
    RegInt(&m_nGiantSize);
  }
}

void cEdCharaExcBmp::Read(FILE* f) {
  cRecord::Read(f);
  // A version 152 file does store the flag, so it has to be read and then dropped.
  if (g_nFileVersion < kNameFollowsFileVersion) m_bNameIsFile = 0;
}

// ---------------------------------------------------------------------------------------------

void cEdFileEntry::SetDefault() {
  Clear();
  m_bNameIsFile = 0;
}

void cEdFileEntry::RegisterFields(int version) {
  ClearFieldList();
  RegString(&m_strName);
  if (version >= 151) RegInt(&m_bNameIsFile);
  RegString(&m_strFile);
}

void cEdFileEntry::Read(FILE* f) {
  cRecord::Read(f);
  if (g_nFileVersion < kNameFollowsFileVersion) m_bNameIsFile = 0;
}

cEdPicture::cEdPicture() {
  RegisterFields(kRecordVersion);
  SetDefault();
}

cEdSound::cEdSound() {
  RegisterFields(kRecordVersion);
  SetDefault();
}

cEdBgm::cEdBgm() {
  RegisterFields(kRecordVersion);
  SetDefault();
}

int cEdCharaExcBmp::CellScale() const {
  // The stored size is ignored for a normal entry and never altered here: a giant entry storing 40
  // gives 10, one storing 0 gives 2.
  if (!m_bGiant) return 1;
  if (m_nGiantSize < kGiantSizeMin) return kGiantSizeMin;
  return m_nGiantSize > kGiantSizeMax ? kGiantSizeMax : m_nGiantSize;
}
