#include "game/model/GameOption.h"

#include <algorithm>

#include "foundation/ReportLog.h"
#include "model/StagedRead.h"

cGameOption::cGameOption() {
  RegisterFields(kRecordVersion);
  SetDefault();
}

void cGameOption::SetDefault() {
  Clear();
  m_bBgm = 1;
  m_nSeVolume = 7;
  m_strName = "aaa";
}

void cGameOption::RegisterFields(int) {
  ClearFieldList();
  RegInt(&m_nColor);
  RegInt(&m_bBgm);
  RegInt(&m_nSeVolume);
  RegInt(&m_nRankingMode);
  RegString(&m_strName);
}

void cGameOption::Read(FILE* f) { ReadStaged(*this, f, &cGameOption::ReadContent); }

void cGameOption::ReadContent(FILE* f) {
  cRecord::Read(f);
  if (!DataFileFailed(f)) Validate();
}

void cGameOption::Validate() {
  const int32_t kept[] = {m_nColor, m_bBgm, m_nSeVolume, m_nRankingMode};
  m_nColor = std::clamp<int32_t>(m_nColor, 0, kColourVariations - 1);
  m_bBgm = m_bBgm ? 1 : 0;
  m_nSeVolume = std::clamp<int32_t>(m_nSeVolume, 0, kSeVolumeLevels - 1);
  m_nRankingMode = std::clamp<int32_t>(m_nRankingMode, 0, kRankingModes - 1);
  if (kept[0] != m_nColor || kept[1] != m_bBgm || kept[2] != m_nSeVolume || kept[3] != m_nRankingMode)
    ReportLog("Options out of range (%d, %d, %d, %d), brought into range", kept[0], kept[1], kept[2], kept[3]);
}

int SeVolumeAttenuation(int level) {
  static const int kAttenuation[kSeVolumeLevels] = {-10000, -3000, -2000, -1300, -800, -500, -300, -150, -80, -30, 0};
  return kAttenuation[std::clamp(level, 0, kSeVolumeLevels - 1)];
}
