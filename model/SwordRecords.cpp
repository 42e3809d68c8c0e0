/*
 * Describes sword types and their positions as versioned records. The field list of a type covers
 * only its plain members; the positions are a vector stored behind them, so Read and Write both
 * take the fields first and the vector second.
 */
#include "model/SwordRecords.h"

#include "model/MediaRecords.h"

const char* const SwordDirectionNames[] = {"前", "後", "上", "下", ""};

cEdSwordPos::cEdSwordPos() {
  RegisterFields(kRecordVersion);
  SetDefault();
}

void cEdSwordPos::SetDefault() {
  Clear();
  m_bMirrorX = 1;
}

void cEdSwordPos::RegisterFields(int version) {
  ClearFieldList();
  RegInt(&m_nOffsetX);
  RegInt(&m_nOffsetY);
  // A position is eight integers before 138 and ten from then on.
  if (version >= 138) {
    RegInt(&m_bMirrorX);
    RegInt(&m_bMirrorY);
  }
  RegInt(&m_nDirection);
  RegInt(&m_nSrcX);
  RegInt(&m_nSrcY);
  RegInt(&m_nWidth);
  RegInt(&m_nHeight);
  RegInt(&m_nTime);
}

// ---------------------------------------------------------------------------------------------

cEdSwordType::cEdSwordType() {
  RegisterFields(kRecordVersion);
  SetDefault();
}

void cEdSwordType::SetDefault() {
  Clear();
  // The positions are not registered, so Clear does not reach them; emptying the vector first
  // makes the one position a fresh one.
  m_vPositions.clear();
  m_vPositions.resize(1);
  CheckedAt(m_vPositions, 0).m_nTime = 1;
}

void cEdSwordType::RegisterFields(int version) {
  ClearFieldList();
  RegString(&m_strName);
  if (version >= 151) RegInt(&m_bNameIsFile);
  RegString(&m_strLeftBmp);
  RegString(&m_strRightBmp);
}

void cEdSwordType::Read(FILE* f) {
  cRecord::Read(f);
  ReadRecords(f, m_vPositions);
  // Done after the read, so it overrides whatever the switch held.
  if (g_nFileVersion < kNameFollowsFileVersion) m_bNameIsFile = 0;
}

void cEdSwordType::Write(FILE* f) {
  cRecord::Write(f);
  WriteRecords(f, m_vPositions);
}
