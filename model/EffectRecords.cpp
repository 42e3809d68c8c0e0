/*
 * Reads and writes an animated effect as its registered fields followed by its frame list, and
 * gives both record types their defaults. Read and Write must keep that same order.
 */
#include "model/EffectRecords.h"

#include "model/MediaRecords.h"

cEdEffectFrame::cEdEffectFrame() {
  RegisterFields(kRecordVersion);
  SetDefault();
}

void cEdEffectFrame::SetDefault() {
  Clear();
  m_nTime = 1;
}

void cEdEffectFrame::RegisterFields(int) {
  ClearFieldList();
  RegInt(&m_nCell);
  RegInt(&m_nTime);
}

// ---------------------------------------------------------------------------------------------

cEdEffect::cEdEffect() {
  RegisterFields(kRecordVersion);
  SetDefault();
}

void cEdEffect::SetDefault() {
  Clear();
  m_nCellWidth = 32;
  m_nCellHeight = 32;
  m_bEnlarge = 0;
}

void cEdEffect::RegisterFields(int version) {
  ClearFieldList();
  RegString(&m_strName);
  // Layouts before version 151 go straight from the name to the sheet file.
  if (version >= 151) RegInt(&m_bNameIsFile);
  RegString(&m_strFile);
  RegInt(&m_nCellWidth);
  RegInt(&m_nCellHeight);
  RegInt(&m_bEnlarge);
}

void cEdEffect::Read(FILE* f) {
  cRecord::Read(f);
  ReadRecords(f, m_vFrames);
  // Older files get the flag cleared, whatever the read left in it.
  if (g_nFileVersion < kNameFollowsFileVersion) m_bNameIsFile = 0;
}

void cEdEffect::Write(FILE* f) {
  cRecord::Write(f);
  WriteRecords(f, m_vFrames);
}
