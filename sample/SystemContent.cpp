// The sample's system data: the defaults of a new project, with the game's title, replay keys,
// an extra life per 1000 points at a stage clear, the seventeen system sounds, the menu music
// and three challenge worlds.
#include "sample/SampleContent.h"
#include "sample/SampleRecords.h"

namespace sample {

void FillSystemData(cEdSystemData& system) {
  system.SetDefault();
  system.m_strGameTitle = "Tarvix サンプルゲーム";
  system.m_bReplaySaveKeys = 1;
  system.m_bClear1Up = 1;
  system.m_nScorePer1Up = 1000;
  system.m_nChallengeWorlds = kStages;
  for (int i = 0; i < kSystemSounds; ++i) system.m_vSoundFiles[static_cast<size_t>(i)] = kSystemSoundFiles[i];
  for (int i = 0; i < kMenuBgms; ++i) {
    system.m_nnBgm[static_cast<size_t>(i)] = kBgmTitle;
    system.m_bbBgmLoop[static_cast<size_t>(i)] = 1;
  }
}

}  // namespace sample
