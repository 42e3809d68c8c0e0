/*
 * Keeps the player's options as a record that is read and written through its registered field
 * list. Loading goes through ReadStaged, so the range checks in ReadContent run on a copy before
 * the live options change. Saving after an unreadable load first reads the file again and merges
 * the player's changes into it.
 */
#include "game/model/GameOption.h"

#include <algorithm>

#include "model/ProjectPaths.h"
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
  if (DataFileFailed(f)) return;
  // Only a damaged file holds a value no save of this program writes (the first one is logged).
  CheckDataFileRange(f, "colour", m_nColor, 0, kColourVariations - 1);
  CheckDataFileRange(f, "music", m_bBgm, 0, 1);
  CheckDataFileRange(f, "sound volume", m_nSeVolume, 0, kSeVolumeLevels - 1);
  CheckDataFileRange(f, "ranking registration", m_nRankingMode, 0, kRankingModes - 1);
}

int SeVolumeAttenuation(int level) {
  static const int kAttenuation[kSeVolumeLevels] = {-10000, -3000, -2000, -1300, -800, -500, -300, -150, -80, -30, 0};
  // Level 12 gives index 10 and so 0; level -1 gives index 0 and so -10000.
  return kAttenuation[std::clamp(level, 0, kSeVolumeLevels - 1)];
}

int LoadGameOptions() { return g_OptionFile.Load(g_GameOption, g_PathTable[kPathOption]); }

int SaveGameOptions(bool& merged) {
  merged = false;
  const char* path = g_PathTable[kPathOption];
  if (g_OptionFile.Unread()) {
    cGameOption saved;
    if (g_OptionFile.Load(saved, path)) {
      cGameOption defaults;
      // The defaults are the base of the comparison: they separate what the player changed from
      // what was merely never loaded.
      TakeChangedFields(saved, g_GameOption, defaults);
      g_GameOption = saved;
      merged = true;
    }
  }
  return g_OptionFile.Save(g_GameOption, path);
}
