/*
 * Fills two static name tables with the default slots and hands them to the shared music manager,
 * gated by the music option.
 */
#include "game/app/GameMusic.h"

#include "foundation/BgmManager.h"
#include "game/app/GameObjects.h"

namespace {

BgmOggName s_OggNames[kGameBgmSlots];
BgmMidiName s_MidiNames[kGameBgmSlots];

}  // namespace

void StartGameMusic() {
  if (!g_GameOption.m_bBgm) return;
  SetDefaultGameBgmNames(s_OggNames, s_MidiNames);
  g_Bgm.Init(1, s_OggNames, s_MidiNames, kGameBgmSlots);
}

void RestartMusic() {
  g_Bgm.UnInit();
  StartGameMusic();
}
