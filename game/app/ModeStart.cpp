/*
 * Sets up the play state at the start of a mode, with the shared reset and lives rule at the top
 * and the two mode starts built on them.
 */
#include "game/app/ModeStart.h"

#include "foundation/CheckedAt.h"
#include "game/app/GameObjects.h"

void SetModeLives(cSaveData& state, int kind) {
  if (CheckedAt(g_SystemData.m_nnUnlimitedLives, kind)) {
    state.m_nStartLives = state.m_nLives = kUnlimitedLives;
  } else {
    state.m_nStartLives = CheckedAt(g_SystemData.m_nnLives, kind);
    // With 3 initial lives, m_nStartLives is 3 and m_nLives 2.
    state.m_nLives = state.m_nStartLives - 1;
  }
}

void ResetPlayState(cSaveData& state) {
  state.Reset();
  state.m_strName = g_GameOption.m_strName;
}

void StartNewStory() {
  cSaveData& state = g_PlayState;
  ResetPlayState(state);
  state.m_nMapX = g_WorldMap.m_nStartX;
  state.m_nMapY = g_WorldMap.m_nStartY;
  state.m_nLap = 0;
  SetModeLives(state, kGameStory);
}

void StartChallenge() {
  cSaveData& state = g_PlayState;
  if (state.LoadChallenge()) return;
  ResetPlayState(state);
  // A negative world count becomes 0 here, as the cast to size_t would turn it into a huge size.
  const int worlds = g_SystemData.m_nChallengeWorlds > 0 ? g_SystemData.m_nChallengeWorlds : 0;
  state.m_vStageResult.assign(static_cast<size_t>(worlds), cStageResult());
}
